// The device state in the host's project: written in the current form, read in it and in the
// older one.
#include "console/api/terlaimemapi.h"

#include "console/api/terlaimemapiqobject.h"
#include "console/memory/synthmemory.h"
#include "console/state/savedstateform.h"
#include "platform/uuidguid.h"
#include "utilities/iprefsquery.h"
#include "utilities/streamblock.h"

#include <QDataStream>
#include <QIODevice>
#include <QMutexLocker>

#include <cstring>

// The parts go out in the order MAPI_loadFromStream expects: tag, version, length, data.
HRESULT TerlaIMemAPI::MAPI_saveToStream(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    HRESULT result = NS_Utilities::writeStreamBytes(stream, SavedStateForm::Tag, 4);
    if (result != S_OK)
        return result;
    result = NS_Utilities::writeStreamBytes(stream, SavedStateForm::Version, 4);
    if (result != S_OK)
        return result;
    // The state is built in memory first because its length has to stand in front of it in the
    // stream.
    QByteArray state;
    QDataStream data(&state, QIODevice::WriteOnly);
    // A fixed format version keeps the encoding of Qt types independent of the Qt release in use.
    // MAPI_loadFromStream must set the same one.
    data.setVersion(QDataStream::Qt_3_3);
    result = MAPI_saveState(&data);
    if (result != S_OK)
        return result;
    NS_Utilities::writeBigEndianLength(stream, uint32_t(state.size()));
    result = NS_Utilities::writeStreamBytes(stream, state.constData(), ULONG(state.size()));
    // Clean only once the whole state is in the host's stream.
    if (result == S_OK && companion())
        companion()->DSL_setDocumentDirty(false);
    return result;
}

// Preferences, memory maps and layout are written one after the other with nothing between them
// here, so MAPI_loadState has to read them in this same order. A failure leaves a partial buffer,
// which MAPI_saveToStream then does not write.
HRESULT TerlaIMemAPI::MAPI_saveState(QDataStream* stream)
{
    QMutexLocker lock(&apiLock());
    if (!prefs_ || !facade_ || !stream)
        return E_UNEXPECTED;
    const HRESULT saved = prefs_->PQ_save(*stream);
    if (FAILED(saved))
        return saved;
    if (!facade_->SaveViaStream(stream))
        return E_FAIL;
    prefs_->PQ_saveLayout(*stream);
    return S_OK;
}

// The first four bytes decide the form. After a matching tag, the version and length must follow
// before the data is read.
HRESULT TerlaIMemAPI::MAPI_loadFromStream(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    char tag[4];
    HRESULT result = NS_Utilities::readStreamBytes(stream, tag, 4);
    if (result != S_OK)
        return result;
    // The stream has moved past these four bytes, so they are passed on as the start of the older
    // header.
    if (std::memcmp(tag, SavedStateForm::Tag, 4) != 0)
        return loadOldForm(stream, tag);
    char version[4];
    if (NS_Utilities::readStreamBytes(stream, version, 4) != S_OK || std::memcmp(version, SavedStateForm::Version, 4))
        return E_FAIL;
    uint8_t length[4];
    result = NS_Utilities::readStreamBytes(stream, length, 4);
    if (result != S_OK)
        return result;
    QByteArray state;
    result = NS_Utilities::readStreamBlock(stream, NS_Utilities::bigEndianLength(length), state);
    if (result != S_OK)
        return result;
    QDataStream data(state);
    data.setVersion(QDataStream::Qt_3_3);
    return MAPI_loadState(&data);
}

// The whole fixed part is read and checked before anything is applied.
HRESULT TerlaIMemAPI::loadOldForm(IStream* stream, const char first[4])
{
    QMutexLocker lock(&apiLock());
    if (!prefs_)
        return E_UNEXPECTED;
    SavedStateForm::OldHeader header;
    const HRESULT read = SavedStateForm::readOldHeader(stream, first, &header);
    if (read != S_OK)
        return read;
    // The GUIDs are stored as text in QUuid's braced form; an all-zero GUID is stored as a string
    // of zeros, not as an empty one.
    prefs_->PQ_set(PrefMidiInGuid, uuidFromGuid(header.midiIn).toString());
    prefs_->PQ_set(PrefMidiOutGuid, uuidFromGuid(header.midiOut).toString());
    prefs_->PQ_set(PrefRemoteInGuid, uuidFromGuid(header.remoteIn).toString());
    prefs_->PQ_set(PrefRemoteOutGuid, uuidFromGuid(header.remoteOut).toString());
    prefs_->PQ_set(PrefConsoleId, int(header.deviceNumber));
    // The port and device choices take effect before the images are read from the stream.
    MAPI_applyPreferences();
    // The parser lets through only 0 and 1, so this is the 0 case: a state of preferences alone,
    // which is complete as it stands.
    if (header.imagesFollow != SavedStateForm::OldImagesFollow)
        return S_OK;
    // The stream now stands just behind the 324-byte header, where the images begin. Without a
    // facade the images cannot be taken, and the load fails.
    return facade_ && facade_->LoadViaComStream(stream) ? S_OK : E_FAIL;
}

// The reading order mirrors MAPI_saveState: preferences, memory maps, layout. Each step continues
// where the one before stopped in the stream, so none can be skipped or moved.
HRESULT TerlaIMemAPI::MAPI_loadState(QDataStream* stream)
{
    QMutexLocker lock(&apiLock());
    if (!prefs_ || !facade_ || !stream)
        return E_UNEXPECTED;
    // A map that did not load leaves the preferences as they were, and nothing is applied.
    const HRESULT loaded = prefs_->PQ_load(*stream);
    if (FAILED(loaded))
        return loaded;
    MAPI_applyPreferences();
    if (!facade_->LoadViaStream(stream))
        return E_FAIL;
    prefs_->PQ_loadLayout(*stream);
    // Observers are told last, when preferences, maps and layout are all in place, and not at all
    // after a failed load.
    if (companion())
        companion()->notifyAllObservers();
    return S_OK;
}
