// The mixer library's factory export.
#include "addons/mixer/layeraddon.h"

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* terla_rack_xdk_factory()
{
    return new LayerAddOn;
}
