#pragma once
// The add-ons the shell found in its folder tree, in the order they were found.
#include "shell/taddondescriptor.h"

#include <memory>
#include <vector>

class IClientServices;
class IMemAPI;

class TAddOnList {
public:
    // Loads every shared library of the folder and its sub-folders once (by canonical path);
    // keeps those whose factory export answers an add-on and unloads the others.
    void scan(const QString& folder);

    // AttachHost on every add-on not yet attached; an add-on counts as attached only once
    // its AttachHost succeeded. Nothing without a memory API.
    void attach(IMemAPI* api, IClientServices* services);

    // Notify(code) on every add-on in list order.
    void notify(int code);

    const std::vector<std::unique_ptr<TAddOnDescriptor>>& records() const { return m_records; }
    TAddOnDescriptor* recordOf(IGenericEditorPluginInterface* plugin) const;
    TAddOnDescriptor* recordById(const QUuid& addOnId) const;

private:
    void load(const QString& path);

    std::vector<std::unique_ptr<TAddOnDescriptor>> m_records;
};
