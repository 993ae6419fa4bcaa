// Bulk requests and sends of the device memory: the map is chosen and the receiver
// connected here; the engines of the maps do the work.
#include "console/memory/synthmemory.h"

#include <QMutexLocker>
#include <QObject>

namespace {

// The category whose edit blocks the multi transfers put into stored voice 0 before the engine
// starts.
constexpr int kEditCategory = 0;
// A receiver that starts several transfers is connected once, not once per transfer.
constexpr auto kOnce = Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection);

}  // namespace

// Null means there is no map or no engine, and callers turn it into false. A null receiver is
// allowed: the transfer then runs without progress reports. The sending map is left alone, so a
// request does not change what GetSendProgress reports.
IPrmBulkEngine* CSynthMemory::ConnectRequest(CPrmCtrl* map, QObject* receiver)
{
    IPrmBulkEngine* bulk = map ? map->BulkEngine() : nullptr;
    if (!bulk)
        return nullptr;
    if (receiver && bulk->Signals()) {
        // The receiver is known only as a QObject, so the slots are found by their text at run
        // time. A receiver must declare them with exactly these names and an int argument. The
        // direct connection runs them in the thread that emits the signal.
        QObject::connect(bulk->Signals(), SIGNAL(bulkRcvProgressChanged(int)), receiver,
                         SLOT(onRcvProgressChanged(int)), kOnce);
        QObject::connect(bulk->Signals(), SIGNAL(bulkRcvErrorOccurred(int)), receiver, SLOT(OnRcvErrorOccured(int)),
                         kOnce);
    }
    return bulk;
}

IPrmBulkEngine* CSynthMemory::ConnectSend(CPrmCtrl* map, QObject* receiver)
{
    IPrmBulkEngine* bulk = map ? map->BulkEngine() : nullptr;
    if (!bulk)
        return nullptr;
    // Set even without a receiver, and kept after the transfer ends, because GetSendProgress asks
    // the engine of this map.
    m_sendingMap = map;
    if (receiver && bulk->Signals())
        QObject::connect(bulk->Signals(), SIGNAL(bulkSendProgressChanged(int,int)), receiver,
                         SLOT(onSendProgressChanged(int,int)), kOnce);
    return bulk;
}

bool CSynthMemory::RequestPresetVoiceBulk(QObject* receiver)
{
    IPrmBulkEngine* bulk = ConnectRequest(m_voiceMap.get(), receiver);
    return bulk && bulk->RequestPreset(0);
}

bool CSynthMemory::RequestMultiBulk(QObject* receiver)
{
    IPrmBulkEngine* bulk = ConnectRequest(m_multiMap.get(), receiver);
    if (!bulk)
        return false;
    // Both steps come before the request and stay in effect even if the engine then refuses it:
    // the current edit goes into stored voice 0, then mute and solo are cleared.
    m_multiMap->StoreVoice(kEditCategory, 0);
    m_multiMap->ClearMuteSolo();
    return bulk->RequestMulti();
}

bool CSynthMemory::RequestCurrentVoiceBulk(QObject* receiver)
{
    IPrmBulkEngine* bulk = ConnectRequest(m_multiMap.get(), receiver);
    return bulk && bulk->RequestCurrentVoice();
}

bool CSynthMemory::RequestUserVoiceBulk(int i, QObject* receiver)
{
    IPrmBulkEngine* bulk = ConnectRequest(m_voiceMap.get(), receiver);
    return bulk && bulk->RequestUserBank(i);
}

bool CSynthMemory::SendMultiBulk(QObject* receiver)
{
    IPrmBulkEngine* bulk = ConnectSend(m_multiMap.get(), receiver);
    if (!bulk)
        return false;
    // The edit blocks are put into stored voice 0 before the engine starts the dump, as FileSave
    // does before it writes.
    m_multiMap->StoreVoice(kEditCategory, 0);
    return bulk->SendMulti();
}

bool CSynthMemory::SendUserVoiceBulk(int i, QObject* receiver)
{
    IPrmBulkEngine* bulk = ConnectSend(m_voiceMap.get(), receiver);
    return bulk && bulk->BuildUserBankDump(i);
}

bool CSynthMemory::SendCategoryBulk(QObject* receiver, int i)
{
    const VCEMEM_INFO* category = VoiceCategory(i);
    // An unknown category stops here, before ConnectSend, so the sending map and the receiver's
    // connections stay as they were.
    IPrmBulkEngine* bulk = category ? ConnectSend(m_voiceMap.get(), receiver) : nullptr;
    if (!bulk)
        return false;
    return bulk->BuildCategoryDump(category->templateIndex, 0, m_compareMode, i);
}

bool CSynthMemory::SendCurrentVoiceBulk(QObject* receiver)
{
    IPrmBulkEngine* bulk = m_voiceMap ? m_voiceMap->BulkEngine() : nullptr;
    if (!bulk)
        return false;
    // A negative template, meaning none is current, counts as template 0. This also keeps the
    // search below from matching the -1 that GetCategoryTemplate gives for a missing record.
    const int tmpl = bulk->CurrentTemplate() < 0 ? 0 : bulk->CurrentTemplate();
    int category = 0;
    // The first category with the template wins: with templates 0, 2, 2 and a current template of
    // 2, category 1 is sent.
    while (category < m_voiceMap->GetCategoryCount() && GetCategoryTemplate(category) != tmpl)
        ++category;
    return SendCategoryBulk(receiver, category);
}

bool CSynthMemory::SendBlockBulk(int a, int b, QObject* receiver)
{
    IPrmBulkEngine* bulk = ConnectSend(m_voiceMap.get(), receiver);
    return bulk && bulk->BuildBlockDump(a, b);
}

bool CSynthMemory::SendLibraryVoiceBulk(ILibraryDocument* library, int a, int b, QObject* receiver)
{
    IPrmBulkEngine* bulk = ConnectSend(m_voiceMap.get(), receiver);
    return bulk && bulk->BuildLibraryVoiceDump(library, a, b);
}

bool CSynthMemory::SendMultipleHeader()
{
    // No receiver is connected for the header, but the voice map already becomes the sending map.
    IPrmBulkEngine* bulk = ConnectSend(m_voiceMap.get(), nullptr);
    return bulk && bulk->SendMultipleHeader();
}

bool CSynthMemory::SendMultipleFooter(QObject* receiver)
{
    IPrmBulkEngine* bulk = ConnectSend(m_voiceMap.get(), receiver);
    return bulk && bulk->SendMultipleFooter();
}

bool CSynthMemory::SendNextBulkMessage()
{
    // Held over both engines, so StopBulk from another thread waits until the whole step is done.
    QMutexLocker lock(&m_bulkMutex);
    bool more = false;
    // Both engines get a step on each call, and the answer stays true while either has more: false
    // from the multi map and true from the voice map give true.
    for (CPrmCtrl* map : {m_multiMap.get(), m_voiceMap.get()}) {
        if (IPrmBulkEngine* bulk = map ? map->BulkEngine() : nullptr)
            more |= bulk->SendNextMessage();
    }
    return more;
}

void CSynthMemory::StopBulk()
{
    // A progress slot runs directly inside a send step, so it can call this in the same thread
    // without blocking, as the mutex is recursive.
    QMutexLocker lock(&m_bulkMutex);
    for (CPrmCtrl* map : {m_multiMap.get(), m_voiceMap.get()}) {
        if (IPrmBulkEngine* bulk = map ? map->BulkEngine() : nullptr)
            bulk->Stop();
    }
}

int CSynthMemory::GetSendProgress() const
{
    // Before the first send there is no sending map and the progress is 0.
    IPrmBulkEngine* bulk = m_sendingMap ? m_sendingMap->BulkEngine() : nullptr;
    return bulk ? bulk->GetSendProgress() : 0;
}

bool CSynthMemory::GetBulkReqName(int i, QString* text)
{
    IPrmBulkEngine* bulk = m_voiceMap ? m_voiceMap->BulkEngine() : nullptr;
    text->clear();
    // The name comes from the output entry, so the index must lie within both lists: with 5
    // requests and 3 outputs, index 3 is refused. The text is then already empty.
    if (!bulk || i < 0 || i >= bulk->BulkRequestCount() || i >= bulk->BulkOutCount())
        return false;
    *text = bulk->BulkOutName(i);
    return true;
}

bool CSynthMemory::GetBulkOutName(int i, QString* text)
{
    IPrmBulkEngine* bulk = m_voiceMap ? m_voiceMap->BulkEngine() : nullptr;
    text->clear();
    if (!bulk || i < 0 || i >= bulk->BulkOutCount())
        return false;
    *text = bulk->BulkOutName(i);
    return true;
}

bool CSynthMemory::ConnectOpenGuiWindow(QObject* receiver, const char* slot)
{
    IPrmSurface* surface = m_multiMap ? m_multiMap->Surface() : nullptr;
    if (!surface || !surface->Signals() || !receiver || !slot)
        return false;
    // Unlike the bulk connections this one is not unique: connecting the same slot twice makes it
    // run twice for each signal.
    return QObject::connect(surface->Signals(), SIGNAL(openGuiWindow(int,int,int)), receiver, slot);
}
