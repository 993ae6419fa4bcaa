// The companion's bulk commands: requests and sends through the facade's engines, and the
// host's input-mode property around them.
#include "console/api/terlaimemapiqobject.h"

#include "console/api/terlaimemapi.h"
#include "console/memory/synthmemory.h"
#include "host/hostinterfaces.h"
#include "utilities/iprefsquery.h"

#include <QMutexLocker>

void TerlaIMemAPIQObject::setHostProperty(bool on)
{
    TerlaIMemAPI* owner = owner_;
    if (!owner)
        return;
    QMutexLocker lock(&owner->apiMutex());
    CSynthMemory* facade = owner->synthMemory();
    IPrefsQuery* prefs = owner->MAPI_prefs();
    void* found = nullptr;
    if (!facade || !prefs || prefs->PQ_queryHost(&found) != S_OK || !found)
        return;
    auto* properties = static_cast<IHXPropertySet*>(found);
    facade->SetHostPropertySet(properties, on);
    properties->Release();
}

void TerlaIMemAPIQObject::requestPresetVoiceBulk()
{
    setHostProperty(true);
    withFacade([this](CSynthMemory& facade) { facade.RequestPresetVoiceBulk(this); });
}

void TerlaIMemAPIQObject::requestMultiBulk()
{
    setHostProperty(true);
    withFacade([this](CSynthMemory& facade) { facade.RequestMultiBulk(this); });
}

void TerlaIMemAPIQObject::requestUserVoiceBulk(int bank)
{
    setHostProperty(true);
    withFacade([this, bank](CSynthMemory& facade) { facade.RequestUserVoiceBulk(bank, this); });
}

void TerlaIMemAPIQObject::stopBulk()
{
    withFacade([](CSynthMemory& facade) { facade.StopBulk(); });
    setHostProperty(false);
}

void TerlaIMemAPIQObject::stopBulkRequest() { stopBulk(); }
void TerlaIMemAPIQObject::cancelBulkReceive() { stopBulk(); }

void TerlaIMemAPIQObject::OnRcvErrorOccured(int code) { emit bulkRcvErrorOccurred(code); }

void TerlaIMemAPIQObject::onRcvIdentityReply() {}
void TerlaIMemAPIQObject::identityReplyTimeOut() {}
void TerlaIMemAPIQObject::specialBulkRequestTimeOuted() {}
void TerlaIMemAPIQObject::onRcvBulk() {}

// Seams of the paced bulk sending and of the receive progress: the slots exist, so that
// dialogs connect to them by signature, and do nothing until the bulk engines come.
void TerlaIMemAPIQObject::sendMultiBulk() {}
void TerlaIMemAPIQObject::sendUserVoiceBulk(int) {}
void TerlaIMemAPIQObject::bulkTimer() {}
void TerlaIMemAPIQObject::onRcvProgressChanged(int) {}
void TerlaIMemAPIQObject::onSendProgressChanged(int, int) {}
