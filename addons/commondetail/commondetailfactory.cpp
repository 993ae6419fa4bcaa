// The common-detail library's factory export.
#include "addons/commondetail/commondetailaddon.h"

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* terla_rack_xdk_factory()
{
    return new CommonDetailAddOn;
}
