#pragma once
// The window of every dialog of the dialogs add-on: a dialog form T with the editor's window
// interface, the memory API it was given, its owning add-on and the add-on's client services.
//
// A form T is a QDialog with the constructor T(QWidget* parent, const QString& name, bool
// modal, Qt::WindowFlags flags), a virtual `IMemAPI* memAPI()` that answers null in the bare
// form and a public slot `execute()` that runs it modally. The form reaches the memory API
// only through memAPI(), so a bare form talks to nobody.
#include "addons/dialogs/dialogsaddon.h"
#include "utilities/dialogfeatures.h"
#include "utilities/iclientservices.h"
#include "utilities/windowkinds.h"
#include "widgets/editorextensions.h"

#include <QString>
#include <QWidget>

// A dialog with a title bar, a system menu and a dialog border; no minimise, maximise or
// context-help button.
inline constexpr Qt::WindowFlags DialogWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

template <class T>
class DialogsIEditorExtensions : public T, public IEditorExtensions {
public:
    // Modal, with the dialog flags above; an empty name leaves the object name empty.
    DialogsIEditorExtensions(DialogsAddOn* owner, IClientServices* services, QWidget* parent,
                             const QString& name = QString(), bool modal = true,
                             Qt::WindowFlags flags = DialogWindowFlags)
        : T(parent, name, modal, flags)
        , owner_(owner)
        , services_(services)
    {
    }

    HRESULT SavePrivateData(QVariant*) override { return 0; }
    HRESULT RestorePrivateData(const QVariant*) override { return 0; }
    HRESULT SetContext(IMemAPI* api) override
    {
        if (api != memAPI_)
            memAPI_ = api;
        return 0;
    }
    // Runs the dialog modally; returns once it is closed.
    HRESULT Execute() override
    {
        this->execute();
        return 0;
    }
    HRESULT GetAddOn(IGenericEditorPluginInterface** out) override
    {
        if (!out || !owner_)
            return E_FAIL;
        *out = owner_;
        return S_OK;
    }

    IMemAPI* memAPI() override { return memAPI_; }

    // Opens the setup dialog; the preset-receive form's "Setup" button reaches it (the other
    // forms do not declare it and never call it).
    virtual void setupDialog()
    {
        if (!services_)
            return;
        QWidget* window = nullptr;
        services_->UI_openFeature(&DialogsWindowKind, DF_Setup, &window, nullptr, true);
    }

    DialogsAddOn* owner() const { return owner_; }
    IClientServices* clientServices() const { return services_; }

private:
    IMemAPI* memAPI_ = nullptr;
    DialogsAddOn* owner_;
    IClientServices* services_;
};
