#pragma once
// The one interface through which the shell drives an add-on, and the factory export that makes one.
#include "widgets/editorextensions.h"
#include "addons/framework/featuredescriptor.h"
#include "platform/unknown.h"

class IClientServices;
class IMemAPI;
class QWidget;

// {93F0A5C2-6D17-4E4B-B0D8-52C7E19A3F06}
constexpr IID IID_IGenericEditorPluginInterface
    = {0x93F0A5C2, 0x6D17, 0x4E4B, {0xB0, 0xD8, 0x52, 0xC7, 0xE1, 0x9A, 0x3F, 0x06}};

// The editor states an add-on is told of through Notify.
enum EditorState : int {
    EditorUIBuilt = 0,
    EditorUIRemoved = 1,
    EditorWindowsRestored = 2,
};

class TERLA_ADDON_INTERFACE IGenericEditorPluginInterfaceBase : public IUnknown {
public:
    virtual HRESULT AttachHost(IMemAPI* api, IClientServices* services) = 0;
    virtual HRESULT Reserved() = 0;
    virtual HRESULT Notify(int state) = 0;

protected:
    ~IGenericEditorPluginInterfaceBase() = default;
};

// "out", where an operation has one, optionally receives the result code.
class TERLA_ADDON_INTERFACE IGenericEditorPluginInterface : public IGenericEditorPluginInterfaceBase {
public:
    HRESULT Notify(int) override { return E_NOTIMPL; }
    virtual int GetFeatureCount(HRESULT* out) = 0;
    virtual FeatureDescriptor* GetFeatureDescriptor(int id, HRESULT* out) = 0;
    virtual FeatureDescriptor* GetAlternateFeatureDescriptor(int id, HRESULT* out)
    {
        return GetFeatureDescriptor(id, out);
    }
    virtual HRESULT ReleaseFeatureDescriptor(FeatureDescriptor* descriptor) = 0;
    virtual QWidget* CreateFeature(int windowIndex, HRESULT* out) = 0;
    virtual IEditorExtensions* QueryExtension(QWidget* widget, HRESULT* out) = 0;
    virtual HRESULT FeatureOpened(QWidget*, int) { return E_NOTIMPL; }
    // Called only through DeleteAddOn, by the add-on's last Release.
    virtual ~IGenericEditorPluginInterface() = default;
};

inline void DeleteAddOn(IGenericEditorPluginInterface* addOn)
{
    delete addOn;
}

// Every add-on library exports this factory; it answers a new add-on with one reference, or null.
inline const char* const AddOnFactoryExport = "terla_rack_xdk_factory";
using AddOnFactoryFunction = IGenericEditorPluginInterface* (*)();
