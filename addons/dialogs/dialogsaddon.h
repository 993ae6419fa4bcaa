#pragma once
// The dialogs add-on: attaching it applies the editor's preferences, which opens the MIDI
// ports; its dialogs, toolbar and file commands are features still to come.
#include "addons/framework/viewaddon.h"

class DialogsAddOn : public ViewAddOn {
public:
    // Keeps both pointers (no reference on either), sets the knobs' drag mode from the
    // settings and, with both present, refreshes the port lists and applies the preferences.
    HRESULT AttachHost(IMemAPI* api, IClientServices* services) override;
    // Seam: EditorUIBuilt opens the toolbar (feature 11) and EditorWindowsRestored the
    // preset-receive dialog (feature 9) once this add-on serves them; until then every
    // code is answered S_OK and opens nothing.
    HRESULT Notify(int) override { return S_OK; }

    // Seam: no feature is offered yet, so the shell puts nothing of this add-on in a menu.
    int GetFeatureCount(HRESULT* out) override;
    // The bare descriptor of any id: this add-on's identity, single instance, a command.
    FeatureDescriptor* GetFeatureDescriptor(int id, HRESULT* out) override;
    // No id has a window yet: null, S_OK.
    QWidget* CreateFeature(int windowIndex, HRESULT* out) override;
    // The window as editor extensions; null when it is none.
    IEditorExtensions* QueryExtension(QWidget* window, HRESULT* out) override;

    IMemAPI* memApi() const { return memApi_; }

private:
    IMemAPI* memApi_ = nullptr;
};
