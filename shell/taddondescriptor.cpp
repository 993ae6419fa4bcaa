#include "shell/taddondescriptor.h"

#include "shell/libraryuses.h"

TAddOnDescriptor::TAddOnDescriptor(std::unique_ptr<QLibrary> library, IGenericEditorPluginInterface* plugin,
                                   const QDir& folder)
    : plugin(plugin)
    , folder(folder)
    , m_library(std::move(library))
{
}

TAddOnDescriptor::~TAddOnDescriptor()
{
    if (plugin)
        plugin->Release();
    plugin = nullptr;
    // QLibrary's destructor keeps the library loaded; the add-on's library goes with it.
    if (m_library)
        LibraryUses::release(*m_library);
}
