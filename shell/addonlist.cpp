/*
 * Finds add-ons on disk and keeps them for the shell. A scan filters a folder tree down to
 * distinct libraries, opens each and stores a record when its factory answers a plugin. Attaching,
 * notifying and the lookups then walk those records in stored order, so they have nothing to work
 * on before a scan.
 */
#include "shell/addonlist.h"

#include "utilities/systemhelpers.h"

#include <QFileInfo>
#include <QLibrary>
#include <QSet>

void TAddOnList::scan(const QString& folder)
{
    QDir dir(folder, QString(), QDir::Name | QDir::IgnoreCase, QDir::AllEntries);
    QStringList files;
    NS_Utilities::enumDirectory(dir, files, true);
    QSet<QString> seen;
    for (const QString& path : files) {
        if (!QLibrary::isLibrary(path))
            continue;
        // Two links to one library share a canonical path, so the second is skipped; a dangling
        // link has an empty one and is skipped too.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen.insert(canonical);
        load(canonical);
    }
}

void TAddOnList::load(const QString& path)
{
    auto library = std::make_unique<TAddOnLibrary>(path);
    auto factory = reinterpret_cast<AddOnFactoryFunction>(library->resolve(AddOnFactoryExport));
    IGenericEditorPluginInterface* plugin = factory ? factory() : nullptr;
    // A library that is no add-on is closed again at once, with the object.
    if (!plugin)
        return;
    // The path is canonical, so for a linked library this is the folder of the link's target.
    QDir folder = QFileInfo(path).absoluteDir();
    m_records.push_back(std::make_unique<TAddOnDescriptor>(std::move(library), plugin, folder));
}

void TAddOnList::attach(IMemAPI* api, IClientServices* services)
{
    if (!api)
        return;
    for (const auto& record : m_records) {
        // A failed attach leaves the flag false, so the next call tries that add-on again.
        if (record->plugin && !record->attached)
            record->attached = record->plugin->AttachHost(api, services) == S_OK;
    }
}

void TAddOnList::notify(int code)
{
    for (const auto& record : m_records) {
        if (record->plugin)
            record->plugin->Notify(code);
    }
}

TAddOnDescriptor* TAddOnList::recordOf(IGenericEditorPluginInterface* plugin) const
{
    for (const auto& record : m_records) {
        if (plugin && record->plugin == plugin)
            return record.get();
    }
    return nullptr;
}

TAddOnDescriptor* TAddOnList::recordById(const QUuid& addOnId) const
{
    for (const auto& record : m_records) {
        if (!addOnId.isNull() && record->addOnId == addOnId)
            return record.get();
    }
    return nullptr;
}
