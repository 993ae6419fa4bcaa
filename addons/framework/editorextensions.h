#pragma once
// The window interface of every view, dialog and command object an add-on creates.
#include "platform/hresult.h"

class IGenericEditorPluginInterface;
class IMemAPI;
class QVariant;

// The part of a window the shell saves in its layout record and hands back after a reopen.
class IPersistPrivateData {
public:
    virtual HRESULT SavePrivateData(QVariant* data) = 0;
    virtual HRESULT RestorePrivateData(const QVariant* data) = 0;

protected:
    ~IPersistPrivateData() = default;
};

class IEditorExtensionsBase : public IPersistPrivateData {
public:
    virtual HRESULT SetContext(IMemAPI* api) = 0;
    // Runs a command or modal dialog; windows that are neither keep this answer.
    virtual HRESULT Execute() { return E_NOTIMPL; }

protected:
    ~IEditorExtensionsBase() = default;
};

class IEditorExtensions : public IEditorExtensionsBase {
public:
    // The owning add-on, without a reference; E_FAIL for a null out or a window without owner.
    virtual HRESULT GetAddOn(IGenericEditorPluginInterface** out) = 0;

protected:
    ~IEditorExtensions() = default;
};
