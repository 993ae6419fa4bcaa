#pragma once
// The client services the mixer's tests hand it: every feature request is recorded and
// answered as missing, and the active window is the test's to choose.
#include "utilities/iclientservices.h"

#include <QUuid>

#include <vector>

class RecordingServices : public IClientServices {
public:
    struct Request {
        QUuid kind;
        int feature;
    };
    std::vector<Request> requests;
    QWidget* active = nullptr;

    HRESULT UI_openFeature(const QUuid* addOnId, int featureId, QWidget** out, const RECT*, bool) override
    {
        requests.push_back({addOnId ? *addOnId : QUuid(), featureId});
        if (out)
            *out = nullptr;
        return E_FAIL;
    }
    HRESULT UI_activeWindow(QWidget** out) override
    {
        *out = active;
        return active ? S_OK : E_FAIL;
    }
    HRESULT UI_workspace(QMdiArea**) override { return E_NOTIMPL; }
    HRESULT UI_addOnFolder(IGenericEditorPluginInterface*, QString*) override { return E_NOTIMPL; }
    HRESULT UI_addOnByGuid(const QUuid*, IGenericEditorPluginInterface**) override { return E_NOTIMPL; }
    HRESULT UI_findWindow(const QUuid*, int, QWidget**) override { return E_NOTIMPL; }
    HRESULT UI_reparentWindow(QWidget*, QWidget*, const QPoint&, bool) override { return E_NOTIMPL; }
    HRESULT UI_closeWindows(QWidget*) override { return E_NOTIMPL; }
    HRESULT UI_restoreWindows(bool) override { return E_NOTIMPL; }
    HRESULT UI_menuByName(QString, QMenu**) override { return E_NOTIMPL; }
    HRESULT UI_menuById(int, QMenu**) override { return E_NOTIMPL; }
    HRESULT UI_refreshMidiPorts() override { return E_NOTIMPL; }
    HRESULT UI_closeTopLevel() override { return E_NOTIMPL; }
    HRESULT UI_showHelp(const QString&) override { return E_NOTIMPL; }
    HRESULT UI_saveLayout(QDataStream&) override { return E_NOTIMPL; }
    HRESULT UI_loadLayout(QDataStream&) override { return E_NOTIMPL; }
    CompIHXInitialise* UI_framework() override { return nullptr; }
};
