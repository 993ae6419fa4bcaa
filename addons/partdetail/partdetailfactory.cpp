// The part-detail library's factory export.
#include "addons/partdetail/partdetailaddon.h"

#include <new>

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* terla_rack_xdk_factory()
{
    return new (std::nothrow) PartDetailAddOn;
}
