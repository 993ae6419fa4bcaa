#pragma once
// The toolbar window of the dialogs add-on: its buttons open features through the shell,
// and its label shows the document's name, marked while the document has unsaved changes.
#include "addons/dialogs/toolbar/xdktoolbar.h"
#include "widgets/editorextensions.h"

class DialogsAddOn;
class IClientServices;
class ITerlaVoiceData;
class QUuid;

class ToolbarIEditorExtensions : public CXDKToolbar, public IEditorExtensions {
    Q_OBJECT
public:
    ToolbarIEditorExtensions(DialogsAddOn* owner, IClientServices* services, QMainWindow* mainWindow);

    HRESULT SavePrivateData(QVariant*) override { return 0; }
    HRESULT RestorePrivateData(const QVariant*) override { return 0; }
    // Keeps the memory API and shows the document's name.
    HRESULT SetContext(IMemAPI* api) override;
    // A window, not a command: nothing to run.
    HRESULT Execute() override { return 0; }
    HRESULT GetAddOn(IGenericEditorPluginInterface** out) override;

    virtual IMemAPI* memAPI() const { return memAPI_; }

public slots:
    // The document's name from the companion, "Untitled" without one, "*" after it while it
    // has unsaved changes; the text passed in is not used. Unchanged without the memory API.
    void SetDisplayString(const QString& text) override;
    void OnDirty(bool dirty) override;

    void launchSetup();
    void launchSave();
    void launchOpen();
    void launchTransmit();
    void launchReceive();
    void launchMixer();
    void launchStore();
    void OnShowEditWindow();
    void OnMonitor();
    void OnImport();
    void OnStore();
    void OnCompare();
    void OnShowLibraryWindow();
    // Checks "CompareButton" and disables "StoreButton" while compare mode is on, where
    // they exist.
    void OnEnterCompareMode(bool on);

private:
    void open(const QUuid& kind, int id);
    ITerlaVoiceData* voiceData() const;

    IMemAPI* memAPI_ = nullptr;
    DialogsAddOn* owner_;
    IClientServices* services_;
};
