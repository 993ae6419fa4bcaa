#pragma once
// The add-on object that the view add-ons share: reference count, interface query, the
// client services that AttachHost hands over, and the answers every view gives alike; the
// single-window add-on; and a view's way back to its add-on.
#include "addons/framework/plugininterface.h"
#include "addons/framework/terlascrollview.h"

#include <atomic>

class ViewAddOn : public IGenericEditorPluginInterface {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // The views keep only the client services.
    HRESULT AttachHost(IMemAPI* api, IClientServices* services) override;
    HRESULT Reserved() override { return S_OK; }
    HRESULT Notify(int) override { return S_OK; }
    HRESULT ReleaseFeatureDescriptor(FeatureDescriptor* descriptor) override;

    IClientServices* clientServices() const { return services_; }
    ULONG referenceCount() const { return count_; }

private:
    std::atomic<ULONG> count_ {1};
    IClientServices* services_ = nullptr;
};

// The add-on object of a view add-on with one window, whose view V has forgetOwner() and
// tells the add-on viewDestroyed() when it goes. A second create only focuses the window.
// The add-on's constructor and destructor stand where V's class is complete.
template <class View>
class SingleViewAddOn : public ViewAddOn {
public:
    ~SingleViewAddOn() override
    {
        // A window that outlives its add-on no longer points back to it.
        if (view_)
            view_->forgetOwner();
    }

    int GetFeatureCount(HRESULT* out) override
    {
        if (out)
            *out = S_OK;
        return 1;
    }
    QWidget* CreateFeature(int, HRESULT* out) override
    {
        if (out)
            *out = S_OK;
        if (view_) {
            window_->setFocus();
            return nullptr;
        }
        window_ = newWindow(view_);
        return window_;
    }
    IEditorExtensions* QueryExtension(QWidget* widget, HRESULT* out) override
    {
        if (out)
            *out = S_OK;
        return viewOfScrollView<View>(widget);
    }

    // The view's destructor clears it.
    void viewDestroyed()
    {
        view_ = nullptr;
        window_ = nullptr;
    }
    QWidget* window() const { return window_; }

protected:
    // The window around a new view, which it hands back in `view`.
    virtual QWidget* newWindow(View*& view) = 0;

private:
    View* view_ = nullptr;
    QWidget* window_ = nullptr;
};

// The window interface of a view that an add-on made: no private data, and the add-on that
// owns it, which the add-on clears when it goes first.
template <class AddOn>
class ViewExtensions : public IEditorExtensions {
public:
    HRESULT SavePrivateData(QVariant*) override { return 0; }
    HRESULT RestorePrivateData(const QVariant*) override { return 0; }
    HRESULT GetAddOn(IGenericEditorPluginInterface** out) override
    {
        if (!out || !owner_)
            return E_FAIL;
        *out = owner_;
        return S_OK;
    }

    // The add-on went first.
    void forgetOwner() { owner_ = nullptr; }

protected:
    explicit ViewExtensions(AddOn* owner) : owner_(owner) {}
    ~ViewExtensions() = default;

    AddOn* owner() const { return owner_; }

private:
    AddOn* owner_;
};
