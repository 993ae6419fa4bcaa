// The dialogs add-on object.
#include "addons/dialogs/dialogsaddon.h"

#include "utilities/windowkinds.h"
#include "memapi/imemapi.h"
#include "platform/uuidguid.h"
#include "utilities/configkeys.h"
#include "utilities/iclientservices.h"
#include "utilities/settings.h"
#include "widgets/knob.h"

#include <QSettings>

#include <new>

HRESULT DialogsAddOn::AttachHost(IMemAPI* api, IClientServices* services)
{
    ViewAddOn::AttachHost(api, services);
    memApi_ = api;
    const std::unique_ptr<QSettings> settings = NS_Utilities::openSettings();
    CDial::setVerticalMode(settings->value(ConfigKeys::key(ConfigKeys::VerticalDials), 0).toInt() == 1);
    // Applying the preferences opens the MIDI ports the settings name.
    if (api && services) {
        services->UI_refreshMidiPorts();
        api->MAPI_applyPreferences();
    }
    return S_OK;
}

int DialogsAddOn::GetFeatureCount(HRESULT* out)
{
    if (out)
        *out = S_OK;
    return 0;
}

FeatureDescriptor* DialogsAddOn::GetFeatureDescriptor(int, HRESULT* out)
{
    auto* descriptor = new (std::nothrow) FeatureDescriptor;
    if (descriptor) {
        descriptor->addOnId = guidFromUuid(DialogsWindowKind);
        descriptor->flags = FD_SingleInstance | FD_Command;
    }
    if (out)
        *out = descriptor ? S_OK : E_FAIL;
    return descriptor;
}

QWidget* DialogsAddOn::CreateFeature(int, HRESULT* out)
{
    if (out)
        *out = S_OK;
    return nullptr;
}

IEditorExtensions* DialogsAddOn::QueryExtension(QWidget* window, HRESULT* out)
{
    if (out)
        *out = S_OK;
    return dynamic_cast<IEditorExtensions*>(window);
}
