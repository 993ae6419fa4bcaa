/*
 * Owns an add-on's plug-in reference and its library, and gives up the first while the library is
 * still loaded.
 */
#include "shell/taddondescriptor.h"

TAddOnDescriptor::TAddOnDescriptor(std::unique_ptr<TAddOnLibrary> library, IGenericEditorPluginInterface* plugin,
                                   const QDir& folder)
    : plugin(plugin), folder(folder), m_library(std::move(library))
{
}

TAddOnDescriptor::~TAddOnDescriptor()
{
    if (plugin)
        plugin->Release();
    plugin = nullptr;
    m_library.reset();
}
