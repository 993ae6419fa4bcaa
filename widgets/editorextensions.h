#pragma once
// The window interface of every view, dialog and command object an add-on creates.
#include "platform/hresult.h"

// The shell and the add-ons cast these across libraries: one type information for all.
#define TERLA_ADDON_INTERFACE __attribute__((visibility("default")))

class IGenericEditorPluginInterface;
class IMemAPI;
class QVariant;

// The part of a window the shell saves in its layout record and hands back after a reopen.
class TERLA_ADDON_INTERFACE IPersistPrivateData {
public:
    virtual HRESULT SavePrivateData(QVariant* data) = 0;
    virtual HRESULT RestorePrivateData(const QVariant* data) = 0;

protected:
    ~IPersistPrivateData() = default;
};

class TERLA_ADDON_INTERFACE IEditorExtensionsBase : public IPersistPrivateData {
public:
    virtual HRESULT SetContext(IMemAPI* api) = 0;
    // Runs a command or modal dialog; windows that are neither keep this answer.
    virtual HRESULT Execute() { return E_NOTIMPL; }

protected:
    ~IEditorExtensionsBase() = default;
};

class TERLA_ADDON_INTERFACE IEditorExtensions : public IEditorExtensionsBase {
public:
    // The owning add-on, without a reference; E_FAIL for a null out or a window without owner.
    virtual HRESULT GetAddOn(IGenericEditorPluginInterface** out) = 0;

protected:
    ~IEditorExtensions() = default;
};
