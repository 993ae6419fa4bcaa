#pragma once
// The shell's services for the add-ons, the widgets and the device model: opening add-on
// features, finding, docking and closing windows, menus by name, port refresh, help and
// the window layout. Reached through the memory API (MAPI_cs) or handed to add-ons.
#include "rack_xdk21_utilities_export.h"

#include "platform/hresult.h"
#include "platform/windowtypes.h"

#include <QString>

class CompIHXInitialise;
class IGenericEditorPluginInterface;
class QDataStream;
class QMdiArea;
class QMenu;
class QPoint;
class QUuid;
class QWidget;

// Exported so that its type information is one across the libraries that cast it.
class RACK_XDK21_UTILITIES_EXPORT IClientServices {
public:
    virtual HRESULT UI_workspace(QMdiArea** out) = 0;
    virtual HRESULT UI_addOnFolder(IGenericEditorPluginInterface* addOn, QString* out) = 0;
    // No reference is added to the add-on handed out.
    virtual HRESULT UI_addOnByGuid(const QUuid* addOnId, IGenericEditorPluginInterface** out) = 0;
    virtual HRESULT UI_findWindow(const QUuid* addOnId, int windowIndex, QWidget** out) = 0;
    virtual HRESULT UI_reparentWindow(QWidget* window, QWidget* parent, const QPoint& position, bool show) = 0;
    // S_OK only when out received a window; a null add-on id opens the automatic features
    // of every add-on.
    virtual HRESULT UI_openFeature(const QUuid* addOnId, int featureId, QWidget** out, const RECT* geometry,
                                   bool activate)
        = 0;
    // Null closes every window.
    virtual HRESULT UI_closeWindows(QWidget* window) = 0;
    virtual HRESULT UI_restoreWindows(bool fromBuffer) = 0;
    virtual HRESULT UI_menuByName(QString name, QMenu** out) = 0;
    virtual HRESULT UI_menuById(int id, QMenu** out) = 0;
    virtual HRESULT UI_activeWindow(QWidget** out) = 0;
    virtual HRESULT UI_refreshMidiPorts() = 0;
    virtual HRESULT UI_closeTopLevel() = 0;
    virtual HRESULT UI_showHelp(const QString& baseName) = 0;
    virtual HRESULT UI_saveLayout(QDataStream& stream) = 0;
    virtual HRESULT UI_loadLayout(QDataStream& stream) = 0;
    virtual CompIHXInitialise* UI_framework() = 0;

protected:
    // Owned by the shell, never deleted through this interface. Defined in the library so
    // that the type information lives there.
    virtual ~IClientServices();
};
