#pragma once
// The user-interface server: opens the add-ons' features as windows of the workspace, keys
// them by add-on and window index, hides and reuses them, keeps the geometry of closed
// windows, saves and restores the window layout, builds the "&Windows" menu and keeps the
// menu bar's popups by name. It is the IClientServices of the add-ons and the device model.
#include "utilities/iclientservices.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QVariant>

#include <atomic>

class CompIHXInitialise;
class IEditorExtensions;
class IGenericEditorPluginInterface;
class IMemAPI;
class QAction;
class QMenuBar;
class TAddOnDescriptor;
class TModalDialogObserver;
struct FeatureDescriptor;

// A popup of the menu bar, kept by name.
struct PopupRecord {
    QPointer<QMenu> popup;
    int id = -1;
    bool inserted = false;
};

bool isHiddenWindow(const QWidget* window);
// Deletes the window with its workspace frame.
void deleteWindow(QWidget* window);

class CUserInterfaceServer : public QObject, public IClientServices {
    Q_OBJECT
public:
    explicit CUserInterfaceServer(CompIHXInitialise* root);
    ~CUserInterfaceServer() override;

    // IClientServices
    HRESULT UI_workspace(QMdiArea** out) override;
    HRESULT UI_addOnFolder(IGenericEditorPluginInterface* addOn, QString* out) override;
    HRESULT UI_addOnByGuid(const QUuid* addOnId, IGenericEditorPluginInterface** out) override;
    HRESULT UI_findWindow(const QUuid* addOnId, int windowIndex, QWidget** out) override;
    HRESULT UI_reparentWindow(QWidget* window, QWidget* parent, const QPoint& position, bool show) override;
    HRESULT UI_openFeature(const QUuid* addOnId, int featureId, QWidget** out, const RECT* geometry,
                           bool activate) override;
    HRESULT UI_closeWindows(QWidget* window) override;
    HRESULT UI_restoreWindows(bool fromBuffer) override;
    HRESULT UI_menuByName(QString name, QMenu** out) override;
    HRESULT UI_menuById(int id, QMenu** out) override;
    HRESULT UI_activeWindow(QWidget** out) override;
    HRESULT UI_refreshMidiPorts() override;
    HRESULT UI_closeTopLevel() override;
    HRESULT UI_showHelp(const QString& baseName) override;
    HRESULT UI_saveLayout(QDataStream& stream) override;
    HRESULT UI_loadLayout(QDataStream& stream) override;
    CompIHXInitialise* UI_framework() override;

    virtual HRESULT persistLayout(bool load, QDataStream& stream);
    virtual void saveLayoutToBuffer();
    virtual void restoreLayoutFromBuffer();
    virtual bool postReopenSavedEditorWindows(bool force);

    // The windows are read and changed on the GUI thread only. A layout saved on another
    // thread is the one gathered there beforehand; the records of a load made on another
    // thread are handed to the GUI thread and taken when it gets to them.

    // The layout's records and its end marker, on the GUI thread.
    QByteArray gatherLayout();
    // The records become the reopen list and the device ports are selected again; on the GUI
    // thread, and not while a reopen runs.
    void takeLayoutRecords(const QList<QVariant>& records);
    // Off the GUI thread, before the state is saved: gathers the layout there for this
    // thread's layout saves until forgetLayoutForSave. Waits at most LayoutWaitMs, so it must
    // not be called holding the memory API's lock; false when nothing was gathered.
    bool prepareLayoutForSave();
    void forgetLayoutForSave();
    virtual void setMenuBarAndWorkspace(QMenuBar* menuBar, QMdiArea* workspace);
    virtual void buildWindowsMenu();
    virtual PopupRecord* popupByName(const QString& name);
    virtual PopupRecord* popupByName(const QString& name, int id);

    void openFeature(bool activate, int featureId, TAddOnDescriptor* record, QWidget** out, const RECT* geometry,
                     int modifierFlags);
    QWidget* openEditorByKey(const QString& key, const QRect* geometry, int modifierFlags);
    void closeWindow(QWidget* window);
    QWidget* hiddenParentWidget(bool create);
    QMenuBar* menuBar() const;
    TModalDialogObserver* modalDialogObserver() const { return m_modalObserver; }

    // An action that carries a numeric menu id, for the menu builder and UI_menuById.
    void registerMenuId(int id, QAction* action);
    QAction* actionById(int id) const;

    // "%1;%2": the window index and the add-on's GUID text.
    static QString windowKey(int windowIndex, const QUuid& addOnId);

    // Records read from a layout beyond this many are not ours.
    static constexpr int MaxLayoutRecords = 1024;
    // How long a save on another thread waits for the GUI thread to gather the layout.
    static constexpr int LayoutWaitMs = 10000;

public slots:
    void editor_helper(quint32 id, TAddOnDescriptor* desc, quint32 modifierFlags);
    void doCloseWindow();
    void window_close(int);
    void doCloseAllWindows();
    void window_closeAll(int);
    void layerMenuAboutToShow();
    void createdEditorsDestroyedHandler(QObject* window);
    bool UI_reopenSavedEditorWindows();
    void windowsMenuAboutToShow();
    void destroyHiddenWindows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OpenFlags;

    IMemAPI* memoryApi() const;
    void lockApi(bool take) const;
    void processPendingEvents();
    FeatureDescriptor* descriptorOf(IGenericEditorPluginInterface* provider, int id, bool alternate);
    QWidget* createWindow(IGenericEditorPluginInterface* provider, int windowIndex, const QString& caption);
    void purgeHiddenEditorWindows();
    void closeExclusiveWindows(IGenericEditorPluginInterface* provider, int featureId, bool alternate);
    void enterWindow(QWidget* window, const QString& key, int windowIndex, const OpenFlags& flags, bool isNew);
    bool placeWindow(QWidget* window, const RECT* geometry);
    void showWindow(QWidget* window, const QString& key);
    void writeWindowRecord(QDataStream& stream, QWidget* window);
    void readLayoutRecords(QDataStream& stream, QList<QVariant>& records);
    void reselectDevicePorts();
    void deletePopupRecords();
    static IEditorExtensions* extensionsOf(QWidget* window);

    CompIHXInitialise* m_root;
    QPointer<QMdiArea> m_workspace;
    QPointer<QMenuBar> m_menuBar;
    QPointer<QWidget> m_hiddenParent;
    QList<QVariant> m_reopenList;
    QByteArray m_layoutBuffer;
    bool m_hasLayoutBuffer = false;
    QMap<QString, QPointer<QWidget>> m_windows;
    QMap<QString, QRect> m_closedGeometry;
    QMap<QObject*, int> m_windowIndex;
    // Windows whose deferred deletion took the memory API's lock.
    QSet<QObject*> m_lockedForDeletion;
    QMap<QString, PopupRecord*> m_popups;
    QMap<int, QPointer<QAction>> m_menuIds;
    bool m_reopening = false;
    // Layouts gathered for saves on other threads, by the saving thread.
    QMutex m_preparedLock;
    QHash<Qt::HANDLE, QByteArray> m_preparedLayouts;
    TModalDialogObserver* m_modalObserver;
    std::atomic<int> m_pendingReopen {0};
};
