#pragma once
// One loaded add-on: its library, its plug-in object and the folder it came from.
#include "addons/framework/plugininterface.h"

#include "shell/addonlibrary.h"

#include <QDir>
#include <QUuid>

#include <memory>

class TAddOnDescriptor {
public:
    // Takes the library and the plug-in's one reference.
    TAddOnDescriptor(std::unique_ptr<TAddOnLibrary> library, IGenericEditorPluginInterface* plugin, const QDir& folder);
    // Releases the plug-in, then unloads its library.
    ~TAddOnDescriptor();

    TAddOnDescriptor(const TAddOnDescriptor&) = delete;
    TAddOnDescriptor& operator=(const TAddOnDescriptor&) = delete;

    // Null until the menus were first built: every descriptor of the add-on carries it.
    QUuid addOnId;
    IGenericEditorPluginInterface* plugin = nullptr;
    QDir folder;
    // Set once AttachHost succeeded.
    bool attached = false;

private:
    std::unique_ptr<TAddOnLibrary> m_library;
};
