/*
 * Gives tests a client services object with no shell behind it. Operations with an output pointer
 * of their own go through one helper that clears it, and the other HRESULT operations return the
 * failure directly, so code under test meets a missing service instead of a stale pointer.
 */
#pragma once
// The shell's client services as tests stand them in: every operation answers that it is
// not there (E_NOTIMPL, out pointers null); a test's own stand-in overrides what it needs.
#include "utilities/iclientservices.h"

class AbsentServices : public IClientServices {
public:
    HRESULT UI_workspace(QMdiArea** out) override { return absent(out); }
    // The string is left as the caller had it; just the failure code tells that there is no
    // folder.
    HRESULT UI_addOnFolder(IGenericEditorPluginInterface*, QString*) override { return E_NOTIMPL; }
    HRESULT UI_addOnByGuid(const QUuid*, IGenericEditorPluginInterface** out) override { return absent(out); }
    HRESULT UI_findWindow(const QUuid*, int, QWidget** out) override { return absent(out); }
    HRESULT UI_reparentWindow(QWidget*, QWidget*, const QPoint&, bool) override { return E_NOTIMPL; }
    HRESULT UI_openFeature(const QUuid*, int, QWidget** out, const RECT*, bool) override { return absent(out); }
    HRESULT UI_closeWindows(QWidget*) override { return E_NOTIMPL; }
    HRESULT UI_restoreWindows(bool) override { return E_NOTIMPL; }
    HRESULT UI_menuByName(QString, QMenu** out) override { return absent(out); }
    HRESULT UI_menuById(int, QMenu** out) override { return absent(out); }
    HRESULT UI_activeWindow(QWidget** out) override { return absent(out); }
    HRESULT UI_refreshMidiPorts() override { return E_NOTIMPL; }
    HRESULT UI_closeTopLevel() override { return E_NOTIMPL; }
    HRESULT UI_showHelp(const QString&) override { return E_NOTIMPL; }
    HRESULT UI_saveLayout(QDataStream&) override { return E_NOTIMPL; }
    HRESULT UI_loadLayout(QDataStream&) override { return E_NOTIMPL; }
    // There is no HRESULT here, so null alone says that the framework is absent.
    CompIHXInitialise* UI_framework() override { return nullptr; }

private:
    template <typename T>
    static HRESULT absent(T** out)
    {
        // A null out is accepted, so a caller that passes no destination still gets the failure
        // code.
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
};
