// The companion's file commands New, Open and Save of the multi document.
#include "console/api/terlaimemapiqobject.h"

#include "console/api/companionnotices.h"
#include "console/api/terlaimemapi.h"
#include "console/memory/synthmemory.h"
#include "utilities/dialogfeatures.h"
#include "utilities/dialogs.h"
#include "utilities/iclientservices.h"
#include "utilities/systemhelpers.h"
#include "utilities/windowkinds.h"

#include <QMutexLocker>
#include <QWidget>

#include <utility>

using companion::ShowError;
using companion::WaitCursor;

// Carries out New, Open and Save, with New and Open first passing through askToSave. When the user
// chooses to save, the command ends there: its action waits in pendingAction_ until fileSave runs
// it again or fileSaveDeclined drops it. Open and Save hold the API mutex only around the facade
// call, so messages and notifications come after it is released. Message boxes get the workspace's
// top-level window as parent, or none when the main thread is not running.
QWidget* TerlaIMemAPIQObject::messageParent() const
{
    TerlaIMemAPI* owner = owner_;
    if (!owner || !NS_Utilities::mainThreadRunning())
        return nullptr;
    QWidget* workspace = owner->MAPI_workspace();
    return workspace ? workspace->window() : nullptr;
}

// True means the caller may go on now: nothing was modified, or the user gave up the changes.
// Cancel and Yes both return false, but only Yes leaves an action pending.
bool TerlaIMemAPIQObject::askToSave(PendingAction reason)
{
    if (!documentDirty())
        return true;
    const QMessageBox::StandardButton answer = NS_Utilities::showMessageBox(
        NS_Utilities::DialogKind::Warning, messageParent(), QObject::tr("Save Layer Desk Information"),
        QObject::tr("Save the modified Multi-Part data?"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No) {
        // Needed before returning true, because fileNew and fileOpen test documentDirty() once
        // more and would stop.
        setModified(false);
        return true;
    }
    if (answer != QMessageBox::Yes)
        return false;
    IClientServices* services = clientServices();
    if (!services)
        return false;
    // The Save command runs from the event loop after this returns; its fileSave runs the
    // pending action, and a Save that ends without saving drops it (fileSaveDeclined), so
    // that it never runs at a later, unrelated save.
    pendingAction_ = reason;
    QWidget* window = nullptr;
    services->UI_openFeature(&DialogsWindowKind, DF_FileSave, &window, nullptr, true);
    return false;
}

void TerlaIMemAPIQObject::fileSaveDeclined()
{
    pendingAction_ = kNoAction;
}

void TerlaIMemAPIQObject::fileNew()
{
    TerlaIMemAPI* owner = owner_;
    if (!owner || !askToSave(kNewAction) || documentDirty())
        return;
    {
        WaitCursor cursor;
        owner->reloadDeviceModel();
        notifyAllObservers();
    }
    setModified(false);
    emit newDoc();
    setCurrentFileName(QString());
}

void TerlaIMemAPIQObject::fileOpen(const QString& name, const bool import)
{
    TerlaIMemAPI* owner = owner_;
    if (!owner || !owner->synthMemory())
        return;
    // Kept before the question is asked, since a Yes ends this call and fileSave later opens the
    // file by this name.
    pendingFileName_ = name;
    if (!askToSave(kOpenAction) || documentDirty())
        return;
    // This open is going ahead, so an action left from an earlier question must not run at the
    // next save.
    pendingAction_ = kNoAction;
    WaitCursor cursor;
    bool opened = false;
    {
        QMutexLocker lock(&owner->apiMutex());
        // Fetched again under the mutex, as the check at the top was made without it.
        CSynthMemory* facade = owner->synthMemory();
        opened = facade && facade->FileOpen(name);
    }
    // A failed open leaves the current file name and the modified flag as they were.
    if (!opened) {
        ShowError("Error opening file");
        return;
    }
    notifyAllObservers();
    setCurrentFileName(name);
    if (import)
        setModified(true);
}

void TerlaIMemAPIQObject::fileSave(const QString& name)
{
    TerlaIMemAPI* owner = owner_;
    if (!owner)
        return;
    bool saved = false;
    {
        WaitCursor cursor;
        QMutexLocker lock(&owner->apiMutex());
        CSynthMemory* facade = owner->synthMemory();
        saved = facade && facade->FileSave(name);
    }
    if (saved) {
        setModified(false);
        emit voiceLibrarySaved();
        setCurrentFileName(name);
    } else {
        ShowError("Error saving file");
    }
    // The action is cleared before it runs, because the command may ask again and set a new one.
    // After New and Yes, a successful save clears the modified flag, so fileNew passes askToSave
    // without a second question; after a failed save the question comes up again.
    switch (std::exchange(pendingAction_, kNoAction)) {
    case kNewAction:
        fileNew();
        break;
    case kOpenAction:
        fileOpen(pendingFileName_, false);
        break;
    case kNoAction:
        break;
    }
}
