#pragma once
// The dialogs add-on: the toolbar, the commands of the "&File", "&Setup" and "&Help" menus
// and every dialog of the editor, offered to the shell as 50 numbered features.
#include "addons/framework/viewaddon.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class DialogsAddOn;
class QTimer;

// The wait after the editor restored its windows before the preset-receive dialog opens.
constexpr int PresetReceiveDelayMs = 250;

// Opens the preset-receive dialog once, PresetReceiveDelayMs after it is made, and then
// deletes itself.
class DialogsAddOnHelper : public QObject {
    Q_OBJECT
public:
    explicit DialogsAddOnHelper(DialogsAddOn* addOn);

    // The single-shot timer, named "presetReceiveDelay".
    QTimer* timer() const { return timer_; }

public slots:
    void performAction();

private:
    DialogsAddOn* addOn_;
    QTimer* timer_;
};

class DialogsAddOn : public ViewAddOn {
public:
    // A helper still waiting goes with the add-on, before its library is unloaded.
    ~DialogsAddOn() override;

    // Keeps both pointers (no reference on either), sets the knobs' drag mode from the
    // settings and, with both present, refreshes the port lists and applies the preferences.
    HRESULT AttachHost(IMemAPI* api, IClientServices* services) override;
    // EditorUIBuilt opens the toolbar, EditorUIRemoved takes its event filter off the main
    // window, EditorWindowsRestored opens the preset-receive dialog a little later; S_OK.
    HRESULT Notify(int code) override;

    int GetFeatureCount(HRESULT* out) override;
    // A new descriptor for any id; null with E_FAIL only when memory runs out.
    FeatureDescriptor* GetFeatureDescriptor(int id, HRESULT* out) override;
    // The dialog of the id, the toolbar, or null (commands, ids without a window, a second
    // toolbar); out is always S_OK.
    QWidget* CreateFeature(int windowIndex, HRESULT* out) override;
    // The window as editor extensions; null when it is none.
    IEditorExtensions* QueryExtension(QWidget* window, HRESULT* out) override;

    IMemAPI* memApi() const { return memApi_; }
    QWidget* toolbar() const { return toolbar_; }
    // The helper of the last EditorWindowsRestored until it fired.
    DialogsAddOnHelper* pendingHelper() const { return helper_; }

    // Opens one of this add-on's features through the client services; nothing without them.
    void openOwnFeature(int id);

private:
    // The editor's main window: the parent of the memory API's workspace; null without one.
    QWidget* mainWindow() const;
    // Setup, bulk receive and transmit, preset receive and the monitor sends.
    QWidget* createTransferFeature(int id, QWidget* parent);
    // Voice lists, arpeggio, phrase and wave selection and the store dialog.
    QWidget* createVoiceFeature(int id, QWidget* parent);

    QPointer<QWidget> toolbar_;
    QPointer<DialogsAddOnHelper> helper_;
    IMemAPI* memApi_ = nullptr;
};
