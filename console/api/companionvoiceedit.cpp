// The voice data interface's voice editing: names, initialising, loading a stored voice
// into the edit buffer and storing it back, moving stored voices, and the monitor and
// voice-stored flags.
#include "console/api/terlaimemapiqobject.h"

#include "console/api/editbufferlinks.h"
#include "console/memory/synthmemory.h"
#include "utilities/iclientservices.h"
#include "utilities/windowkinds.h"

#include <QMutexLocker>
#include <QPointer>

namespace {

// The tone desk's feature that asks the device for its voice.
constexpr int kAskDeviceFeature = 3;

} // namespace

void TerlaIMemAPIQObject::setVoiceName(short category, short voice, const QString& name)
{
    withFacade([&](CSynthMemory& facade) { facade.SetVoiceName(category, voice, name); });
}

bool TerlaIMemAPIQObject::initVoice(int category, int voice)
{
    bool done = false;
    withFacade([&](CSynthMemory& facade) { done = facade.InitVoice(category, voice); });
    return done;
}

// The windows opened here may end the editor, and this object with it.
bool TerlaIMemAPIQObject::loadVoice(int category, int voice, bool askDevice)
{
    IClientServices* services = clientServices();
    if (!services)
        return false;
    bool loaded = false;
    withFacade([&](CSynthMemory& facade) { loaded = facade.LoadVoice(category, voice); });
    if (!loaded)
        return false;
    const QPointer<TerlaIMemAPIQObject> self(this);
    if (askDevice) {
        setPendingSelection(-1, 0, 0, true);
        QWidget* window = nullptr;
        services->UI_openFeature(&ToneDeskWindowKind, kAskDeviceFeature, &window, nullptr, true);
        if (!self)
            return true;
    }
    dirty(false);
    withFacade([](CSynthMemory& facade) { facade.SetCompareMode(false); });
    closeBoardEditors();
    withFacade([](CSynthMemory& facade) { ApplyEditBufferLinks(facade); });
    transmitEditBuffer(false);
    emit editBufferLoaded(short(category), short(voice));
    emit enterCompareMode(false);
    notifyAllObservers();
    return true;
}

bool TerlaIMemAPIQObject::storeVoice(int category, int voice)
{
    bool stored = false;
    withFacade([&](CSynthMemory& facade) { stored = facade.StoreVoice(category, voice); });
    if (!stored)
        return false;
    notifyAllObservers();
    {
        QMutexLocker lock(&mutex_);
        documentDirty_ = false;
    }
    voiceStored_ = true;
    emit voiceStored(category, voice);
    return true;
}

bool TerlaIMemAPIQObject::moveVoices(int category, int first, int last, int to)
{
    bool moved = false;
    withFacade([&](CSynthMemory& facade) { moved = facade.MoveVoices(category, first, last, to); });
    if (moved)
        notifyAllObservers();
    return moved;
}

void TerlaIMemAPIQObject::setMonitor(bool on)
{
    monitor_ = on;
}

bool TerlaIMemAPIQObject::monitor()
{
    return monitor_;
}

bool TerlaIMemAPIQObject::voiceStored()
{
    return voiceStored_;
}

void TerlaIMemAPIQObject::setVoiceStored(bool stored)
{
    voiceStored_ = stored;
}
