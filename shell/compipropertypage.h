#pragma once
// The property page through which the host shows the editor in a window of its own: it places
// the editor's main window, workspace and menus into the host's window and takes them out
// again, performing every window operation on the GUI thread.
#include "platform/propertypage.h"

#include <QPointer>

#include <atomic>

class CAppServer;
class CForeignWindowWrapper;
class CompIHXInitialise;
class QObject;

class CompIPropertyPage : public IPropertyPage {
public:
    CompIPropertyPage();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    // The last release tears the page down and deletes it.
    ULONG Release() override;

    HRESULT SetPageSite(IPropertyPageSite* site) override;
    HRESULT Activate(HWND parent, LPCRECT rect, BOOL modal) override;
    // The teardown; a teardown the GUI thread did not finish in time answers its failure.
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(PROPPAGEINFO* info) override;
    // One object that is the editor component; anything else is ignored.
    HRESULT SetObjects(ULONG count, IUnknown** objects) override;
    HRESULT Show(UINT command) override;
    HRESULT Move(LPCRECT rect) override;
    HRESULT IsPageDirty() override;
    HRESULT Apply() override;
    HRESULT Help(LPCOLESTR directory) override;
    HRESULT TranslateAccelerator(MSG* message) override;

    CForeignWindowWrapper* wrapper() const;
    CompIHXInitialise* root() const { return m_root; }

    // Whether a page object is alive; the GUI thread asks before it performs a posted call.
    static bool isLivePage(const IUnknown* page);

    // The page's title in the host.
    static constexpr const char16_t* Title = u"TERLA-RACK (Multi)";

private:
    friend void IPropertyPage_removeUI_dispatch(QObject*);
    virtual ~CompIPropertyPage();

    HRESULT removeUI();
    void releaseEditorUI();
    void dispose();

    std::atomic<ULONG> m_count {1};
    QPointer<CForeignWindowWrapper> m_wrapper;
    CompIHXInitialise* m_root = nullptr;
    bool m_busy = false;
    CAppServer* m_server;
};

// The wrapper's activation callback: restores the keyboard focus on the GUI thread.
void onHostWindowActivation(QObject* wrapper, int active);
void restoreFocusOnActivation(QObject* wrapper, int active);
