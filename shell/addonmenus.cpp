// The editor root's work with its add-ons: attaching them, building their menus, telling
// them the editor's state, the workspace, and opening features by add-on identifier.
#include "shell/compihxinitialise.h"

#include "memapi/imemapi.h"
#include "platform/uuidguid.h"
#include "shell/addonlist.h"
#include "shell/cuserinterfaceserver.h"
#include "utilities/modifierstate.h"
#include "utilities/systemhelpers.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

const char* const WorkspaceName = "TERLA-RACK (Multi)";

// The descriptor is on loan from the add-on until it goes back through ReleaseFeatureDescriptor,
// which is why the record travels with it.
struct MenuEntry {
    FeatureDescriptor* descriptor;
    TAddOnDescriptor* record;
    int featureId;
};

// Orders by menu, then item, then path: (1, 9) comes before (2, 0) whatever the paths are. It
// dereferences menuPath, so only descriptors that have one may be sorted with it.
bool menuEntryLess(const MenuEntry& a, const MenuEntry& b)
{
    if (a.descriptor->menuOrder != b.descriptor->menuOrder)
        return a.descriptor->menuOrder < b.descriptor->menuOrder;
    if (a.descriptor->itemOrder != b.descriptor->itemOrder)
        return a.descriptor->itemOrder < b.descriptor->itemOrder;
    return QString::compare(*a.descriptor->menuPath, *b.descriptor->menuPath) < 0;
}

QString windowControlName(const FeatureDescriptor& descriptor)
{
    const char16_t* name = descriptor.windowControlName;
    qsizetype length = 0;
    // The name may fill the whole array without a terminator, so the scan also stops at the
    // array's size.
    while (length < qsizetype(std::size(descriptor.windowControlName)) && name[length])
        ++length;
    return QString::fromUtf16(name, length);
}

} // namespace

// Routes one add-on menu item to the server with the keyboard state of the click.
class TSlotRouter : public QObject {
    Q_OBJECT
public:
    // The server is the QObject parent, so the router lives until the server goes. It keeps a bare
    // record pointer, so the record must outlive it.
    TSlotRouter(CUserInterfaceServer* server, TAddOnDescriptor* record, int featureId)
        : QObject(server), m_record(record), m_featureId(featureId)
    {
        connect(this, &TSlotRouter::trigger_editor_helper, server, &CUserInterfaceServer::editor_helper);
    }

public slots:
    void menuActionRouter()
    {
        // The modifier keys are read here, when the item is triggered, not when the menu is built.
        emit trigger_editor_helper(quint32(m_featureId), m_record, NS_Utilities::modifierState());
    }

signals:
    void trigger_editor_helper(quint32 id, TAddOnDescriptor* desc, quint32 modifierFlags);

private:
    TAddOnDescriptor* m_record;
    int m_featureId;
};

void CompIHXInitialise::attachAddOns()
{
    // buildAddOnMenus calls this with m_lock already held, so the lock has to stay recursive;
    // broadcastState is called the same way.
    QMutexLocker locker(&m_lock);
    if (m_addOns)
        m_addOns->attach(m_api.load(), m_server.data());
}

void CompIHXInitialise::broadcastState(int code)
{
    // Add-ons hear the code before the memory API does, and the lock is held through both.
    QMutexLocker locker(&m_lock);
    if (m_addOns)
        m_addOns->notify(code);
    if (IMemAPI* api = m_api.load())
        api->MAPI_broadcastState(code);
}

// Works in two passes: the first collects the descriptors of all add-ons, the second builds the
// menus once they are sorted. Add-ons are attached before they are asked for features.
void CompIHXInitialise::buildAddOnMenus()
{
    QMutexLocker locker(&m_lock);
    CUserInterfaceServer* server = m_server;
    if (!server || !m_addOns)
        return;
    attachAddOns();
    std::vector<MenuEntry> entries;
    for (const auto& record : m_addOns->records()) {
        const int count = record->plugin->GetFeatureCount(nullptr);
        // Feature ids start at 1, so a count of 3 asks for 1, 2 and 3; ids without a descriptor
        // are skipped.
        for (int id = 1; id <= count; ++id) {
            FeatureDescriptor* descriptor = record->plugin->GetAlternateFeatureDescriptor(id, nullptr);
            if (!descriptor)
                continue;
            const QString controlName = windowControlName(*descriptor);
            if (!controlName.isEmpty() && m_api.load())
                m_api.load()->MAPI_registerWindowControl(controlName, uuidFromGuid(descriptor->addOnId),
                                                         descriptor->windowControlId);
            // A feature with a menu path keeps its descriptor until its item exists; one without
            // is released at once, after its id is copied to the record.
            if (descriptor->menuPath) {
                entries.push_back({descriptor, record.get(), id});
                continue;
            }
            record->addOnId = uuidFromGuid(descriptor->addOnId);
            record->plugin->ReleaseFeatureDescriptor(descriptor);
        }
    }
    // Menus and items are appended in the order they are processed, so the sort must come before
    // any of them is made.
    std::sort(entries.begin(), entries.end(), menuEntryLess);
    for (const MenuEntry& entry : entries) {
        const QStringList parts
            = entry.descriptor->menuPath->split(QString::fromLatin1(FeatureMenuPathSeparator), Qt::SkipEmptyParts);
        // The last part is the item and those before it are nested menus: A, B, C puts menu B into
        // menu A and item C into B. A single part makes no item, but its descriptor is still
        // released below.
        if (parts.size() >= 2) {
            QMenuBar* bar = server->menuBar();
            QMenu* parentMenu = nullptr;
            PopupRecord* popup = nullptr;
            for (int i = 0; i + 1 < parts.size(); ++i) {
                popup = server->popupByName(parts.at(i), entry.descriptor->menuId);
                // Features can share a popup, so it is inserted and registered only the first
                // time; later features just descend into it.
                if (!popup->inserted && (parentMenu || bar)) {
                    QAction* inserted = parentMenu ? parentMenu->addMenu(popup->popup) : bar->addMenu(popup->popup);
                    server->registerMenuId(popup->id, inserted);
                    popup->inserted = true;
                }
                parentMenu = popup->popup;
            }
            if (parentMenu) {
                // The separator is left out in an empty menu, where it would have nothing above
                // it.
                if ((entry.descriptor->flags & FD_SeparatorBefore) && !parentMenu->actions().isEmpty())
                    parentMenu->addSeparator();
                auto* router = new TSlotRouter(server, entry.record, entry.featureId);
                QAction* item = parentMenu->addAction(parts.last());
                item->setShortcut(entry.descriptor->accelerator ? *entry.descriptor->accelerator : QKeySequence());
                QObject::connect(item, &QAction::triggered, router, &TSlotRouter::menuActionRouter);
                server->registerMenuId(entry.descriptor->itemId, item);
            }
        }
        // The id is copied before the release, since the descriptor must not be read afterwards.
        // openFeatureByGuid matches records by this id.
        entry.record->addOnId = uuidFromGuid(entry.descriptor->addOnId);
        entry.record->plugin->ReleaseFeatureDescriptor(entry.descriptor);
    }
    server->buildWindowsMenu();
    // Sent last, so add-ons hear it only when their menus and the windows menu are in place.
    broadcastState(EditorUIBuilt);
}

// Answers the one workspace, made on the first call and moved to the given parent on later ones.
// Off the main thread it only answers what exists, which may be null, since widgets may be touched
// on the GUI thread alone.
QMdiArea* CompIHXInitialise::createWorkspace(QWidget* parent)
{
    if (!NS_Utilities::mainThreadRunning())
        return m_workspace;
    if (m_workspace) {
        IMemAPI* api = m_api.load();
        const bool closingDown = api && api->MAPI_closingDown(false) == S_OK;
        // Without a parent the workspace would become a top-level window, so it is parked under
        // the server's hidden widget, except while closing down.
        if (!parent && !closingDown && m_server)
            parent = m_server->hiddenParentWidget(true);
        m_workspace->setParent(parent);
        m_workspace->move(0, 0);
        m_workspace->hide();
        return m_workspace;
    }
    auto* workspace = new QMdiArea(parent);
    workspace->setObjectName(QString::fromLatin1(WorkspaceName));
    workspace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    workspace->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Stored before the API is told, so a nested call finds this workspace instead of making a
    // second.
    m_workspace = workspace;
    if (IMemAPI* api = m_api.load())
        api->MAPI_setWorkspace(workspace);
    return workspace;
}

void CompIHXInitialise::openFeatureByGuid(int modifierFlags, bool activate, const QUuid& addOnId, int featureId,
                                          QWidget** out, QObject* guard, const RECT* geometry)
{
    if (!m_addOns || !m_server)
        return;
    // A null id addresses every add-on, and a feature number has meaning only within one add-on,
    // so it is reset to 0.
    if (addOnId.isNull())
        featureId = 0;
    // Opening a feature can run code that destroys the guard or the server. The tracked pointer
    // then turns null and the loop stops; a guard passed as null never stops it.
    QPointer<QObject> guarded(guard);
    if (out)
        *out = nullptr;
    for (const auto& record : m_addOns->records()) {
        if (!addOnId.isNull() && record->addOnId != addOnId)
            continue;
        // A later add-on that opens nothing does not hide the window an earlier one opened.
        QWidget* opened = nullptr;
        m_server->openFeature(activate, featureId, record.get(), out ? &opened : nullptr, geometry, modifierFlags);
        if (out && opened)
            *out = opened;
        if ((guard && !guarded) || !m_server)
            return;
    }
}

#include "addonmenus.moc"
