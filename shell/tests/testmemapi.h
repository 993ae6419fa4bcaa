#pragma once
// A memory API of the shell tests: two port channels, and a record of the input and the port
// bindings it receives.
#include "console/state/savedstateform.h"
#include "memapi/stdimemapi.h"
#include "utilities/iprefsquery.h"
#include "utilities/streamblock.h"
#include "utilities/docusaveload.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QMutex>
#include <QObject>

#include <cstring>
#include <functional>
#include <vector>

struct ReceivedInput {
    int channel;
    QByteArray bytes;
    bool sysEx;
    bool channelMessage;
};

// The memory API's document, whose dirty flag the shell reads and clears.
class TestDocument : public QObject, public NS_Utilities::TDocuSaveLoad {
public:
    QString DSL_applicationCaption() override { return QString(); }
    int DSL_closeDocument() override { return 0; }
    HRESULT DSL_write(QDataStream&, int) override { return S_OK; }
    HRESULT DSL_read(QDataStream&, int) override { return S_OK; }
    void DSL_aboutToLoad(int) override { }
    void DSL_documentFileChanged(const QString&) override { }
    const char* DSL_applicationName() override { return ""; }
};

class TestMemAPI : public StdIMemAPI {
public:
    explicit TestMemAPI(bool currentForm = false) : currentForm(currentForm) { qself_ = &document; }

    int32_t MAPI_portChannelCount() override { return 2; }

    HRESULT MAPI_portInput(int32_t channel, const void* data, int32_t length, bool sysEx, bool channelMessage) override
    {
        QMutexLocker locker(&m_record);
        inputs.push_back({channel, QByteArray(static_cast<const char*>(data), length), sysEx, channelMessage});
        return S_OK;
    }

    HRESULT MAPI_setPortAccessor(TMIDIProxyInOut* port, IPrefsQuery* prefs, int32_t channel,
                                 IClientServices* services) override
    {
        if (channel == 0 || channel == 1)
            ports[channel] = port;
        boundPrefs = prefs;
        boundServices = services;
        return channel == 0 || channel == 1 ? S_OK : E_INVALIDARG;
    }

    // The state as the shell frames it: stateToSave written raw, with withLayout followed by
    // the window layout under the API lock as the console's memory API saves it; whatever is
    // read kept.
    HRESULT MAPI_saveState(QDataStream* stream) override
    {
        QMutexLocker lock(&apiLock());
        stream->writeRawData(stateToSave.constData(), int(stateToSave.size()));
        if (withLayout && boundPrefs)
            boundPrefs->PQ_saveLayout(*stream);
        return S_OK;
    }
    // With currentForm the stream holds the current form: its header, then the state.
    HRESULT MAPI_loadFromStream(IStream* stream) override
    {
        if (!currentForm)
            return E_NOTIMPL;
        uint8_t header[SavedStateForm::HeaderSize];
        QByteArray state;
        if (NS_Utilities::readStreamBytes(stream, header, sizeof(header)) != S_OK
            || std::memcmp(header, SavedStateForm::Tag, sizeof(SavedStateForm::Tag)) != 0
            || NS_Utilities::readStreamBlock(stream, NS_Utilities::bigEndianLength(header + 8), state) != S_OK)
            return E_FAIL;
        loadedStates.push_back(state);
        return S_OK;
    }
    HRESULT MAPI_loadState(QDataStream* stream) override
    {
        QByteArray rest(int(stream->device()->bytesAvailable()), 0);
        stream->readRawData(rest.data(), int(rest.size()));
        loadedStates.push_back(rest);
        return S_OK;
    }

    std::vector<ReceivedInput> received()
    {
        QMutexLocker locker(&m_record);
        return inputs;
    }

    void forgetReceived()
    {
        QMutexLocker locker(&m_record);
        inputs.clear();
    }

    TMIDIProxyInOut* ports[2] = {nullptr, nullptr};
    const bool currentForm;
    TestDocument document;
    QByteArray stateToSave;
    bool withLayout = false;
    std::vector<QByteArray> loadedStates;
    IPrefsQuery* boundPrefs = nullptr;
    IClientServices* boundServices = nullptr;

protected:
    ~TestMemAPI() override { stopTask(); }

private:
    QMutex m_record;
    std::vector<ReceivedInput> inputs;
};

// The memory-API factory as the console exports it: every query for IMemAPI makes a model.
class TestMemAPIFactory : public IUnknown {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IMemAPI) {
            if (whileMaking)
                whileMaking();
            last = new TestMemAPI(currentForm);
            *object = static_cast<IMemAPI*>(last);
            return S_OK;
        }
        if (iid == IID_IUnknown) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }

    TestMemAPI* last = nullptr;
    bool currentForm = false; // of the models it makes
    // Runs inside the query that makes a model, before it is made.
    std::function<void()> whileMaking;
    std::atomic<ULONG> references {1};

private:
    virtual ~TestMemAPIFactory() = default;
};
