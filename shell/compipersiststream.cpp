/*
 * Writes the editor's state into a stream of the host and reads it back. The memory API is first
 * offered the stream itself; when it answers E_NOTIMPL, the state goes as a four-byte big-endian
 * length followed by that many bytes of QDataStream data, and Save and loadFramed must agree on
 * both. A load from another thread that comes before the memory API exists is copied and kept by
 * the root, and postLoad later sends the copy through Load again on the GUI thread.
 */
#include "shell/compipersiststream.h"

#include "appserver/appserver.h"
#include "appserver/marshallevent.h"
#include "console/state/savedstateform.h"
#include "memapi/imemapi.h"
#include "platform/memorystream.h"
#include "shell/compihxinitialise.h"
#include "shell/cuserinterfaceserver.h"
#include "shell/editorclsid.h"
#include "utilities/streamblock.h"
#include "utilities/systemhelpers.h"

#include <QDataStream>

namespace {

// Holds a deferred load until the GUI thread runs it: the persist object (through a
// reference on the root) and a copy of what the host's stream held.
class DeferredLoad : public QObject {
public:
    // Takes over the caller's reference on the copy, which the destructor gives back; only the
    // root gets a reference of its own here.
    DeferredLoad(CompIHXInitialise* root, IPersistStream* persist, IStream* copy)
        : root(root), persist(persist), copy(copy)
    {
        root->AddRef();
    }
    ~DeferredLoad() override
    {
        copy->Release();
        root->Release();
    }
    CompIHXInitialise* root;
    IPersistStream* persist;
    IStream* copy;
};

// For the length of a save on a host thread: the window layout in the state, gathered on the
// GUI thread before the memory API takes its lock for the save.
class LayoutForSave {
public:
    // On the GUI thread the server is stored as null, so neither the constructor nor the
    // destructor does anything there.
    explicit LayoutForSave(CUserInterfaceServer* server)
        : m_server(NS_Utilities::mainThreadRunning() ? nullptr : server)
    {
        if (m_server && !m_server->prepareLayoutForSave())
            qWarning("CompIPersistStream: the window layout could not be gathered; the state is saved without it");
    }
    ~LayoutForSave()
    {
        // Runs even when the gathering failed, and on every way out of Save.
        if (m_server)
            m_server->forgetLayoutForSave();
    }
    LayoutForSave(const LayoutForSave&) = delete;
    LayoutForSave& operator=(const LayoutForSave&) = delete;

private:
    CUserInterfaceServer* const m_server;
};

// Everything from the stream's position on, up to the most a state may hold.
HRESULT readRest(IStream* stream, QByteArray& bytes)
{
    bytes.clear();
    char step[NS_Utilities::StreamReadStep];
    for (;;) {
        // A read shorter than the buffer counts as the end. A stream of exactly two buffers
        // therefore takes three reads, the last of which brings 0 bytes.
        ULONG done = 0;
        const HRESULT result = stream->Read(step, sizeof(step), &done);
        if (FAILED(result))
            return result;
        // Checked in 64 bits and before the append, so the array never grows past the limit.
        if (uint64_t(bytes.size()) + done > SavedStateForm::MaxStreamBytes)
            return E_FAIL;
        bytes.append(step, qsizetype(done));
        if (done < sizeof(step))
            return S_OK;
    }
}

} // namespace

CompIPersistStream::CompIPersistStream(IUnknown* outer) : TAggregatedObject(outer, IID_IPersistStream)
{
}

CompIPersistStream::~CompIPersistStream() = default;

// Null when the outer object is not the editor component, which is why the host's calls test it
// before they use it.
CompIHXInitialise* CompIPersistStream::root() const
{
    return dynamic_cast<CompIHXInitialise*>(outer());
}

HRESULT CompIPersistStream::GetClassID(CLSID* id)
{
    if (!root() || !id)
        return E_FAIL;
    *id = CLSID_EditorComponent;
    return S_OK;
}

HRESULT CompIPersistStream::IsDirty()
{
    if (!root())
        return E_FAIL;
    // S_FALSE is a success code too, so a caller must compare with S_OK and not use SUCCEEDED.
    return root()->documentDirty() ? S_OK : S_FALSE;
}

HRESULT CompIPersistStream::GetSizeMax(ULARGE_INTEGER* size)
{
    if (!size)
        return E_FAIL;
    // A fixed upper bound; the state is not measured for this.
    size->QuadPart = NS_Utilities::MaxStreamBlock;
    return S_OK;
}

HRESULT CompIPersistStream::Save(IStream* stream, BOOL clearDirty)
{
    CompIHXInitialise* owner = root();
    if (!owner || !stream || !owner->clientServices())
        return E_FAIL;
    IMemAPI* api = owner->memoryApi();
    if (!api)
        return E_FAIL;
    // Must stand before both ways of saving, as either may need the window layout, and must live
    // until the function returns.
    const LayoutForSave layout(owner->userInterfaceServer());
    const HRESULT own = api->MAPI_saveToStream(stream);
    // Only E_NOTIMPL leads on to the framed form; any other answer, success or failure, is final.
    if (own != E_NOTIMPL)
        return own;
    QByteArray state;
    QDataStream data(&state, QIODevice::WriteOnly);
    // Must be the version loadFramed sets, or the bytes are read back differently.
    data.setVersion(QDataStream::Qt_3_3);
    const HRESULT saved = api->MAPI_saveState(&data);
    if (saved != S_OK)
        return saved;
    // A state of 300 bytes is preceded by 00 00 01 2C.
    NS_Utilities::writeBigEndianLength(stream, uint32_t(state.size()));
    const HRESULT written = NS_Utilities::writeStreamBytes(stream, state.constData(), ULONG(state.size()));
    // A state that was not written in full leaves the document marked as changed.
    if (written == S_OK && clearDirty)
        owner->setDocumentDirty(false);
    return written;
}

HRESULT CompIPersistStream::Load(IStream* stream)
{
    CompIHXInitialise* owner = root();
    if (!owner || !stream || !owner->clientServices())
        return E_FAIL;
    IMemAPI* api = owner->memoryApi();
    // Only a thread other than the GUI thread defers. The later load from postLoad runs on the GUI
    // thread, so it can fail here but cannot be deferred a second time.
    if (!api)
        return NS_Utilities::mainThreadRunning() ? E_FAIL : deferLoad(stream);
    const HRESULT own = api->MAPI_loadFromStream(stream);
    if (own != E_NOTIMPL)
        return own;
    return loadFramed(stream);
}

HRESULT CompIPersistStream::loadFramed(IStream* stream)
{
    uint8_t length[4];
    const HRESULT lengthRead = NS_Utilities::readStreamBytes(stream, length, 4);
    // Compared with S_OK and not through FAILED, so any other success code also ends the load
    // before the state is touched.
    if (lengthRead != S_OK)
        return lengthRead;
    QByteArray state;
    const HRESULT stateRead = NS_Utilities::readStreamBlock(stream, NS_Utilities::bigEndianLength(length), state);
    if (stateRead != S_OK)
        return stateRead;
    QDataStream data(state);
    data.setVersion(QDataStream::Qt_3_3);
    // Load has already checked the root and the memory API, so neither is tested again.
    return root()->memoryApi()->MAPI_loadState(&data);
}

HRESULT CompIPersistStream::deferLoad(IStream* stream)
{
    QByteArray bytes;
    const HRESULT read = readRest(stream, bytes);
    if (FAILED(read))
        return read;
    // S_OK tells the host only that the bytes were taken; whether they make a valid state shows
    // later, when nobody waits for the answer.
    root()->keepPendingState(bytes);
    return S_OK;
}

void CompIPersistStream::postLoad(const QByteArray& state)
{
    MemoryStream* copy = MemoryStream::Create(state.constData(), size_t(state.size()));
    if (!copy)
        return;
    auto* deferred = new DeferredLoad(root(), this, copy);
    // The object changes threads before it is posted, as it is the target of an event the GUI
    // thread handles.
    CAppServer::MoveToGuiThread(deferred);
    CAppServer::post(new TMarshallEvent(deferred, [](QObject* target) {
        auto* deferred = static_cast<DeferredLoad*>(target);
        if (!deferred)
            return;
        deferred->persist->Load(deferred->copy);
        // Releases the stream and the reference on the root, on the GUI thread.
        delete deferred;
    }));
}
