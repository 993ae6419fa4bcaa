/*
 * Saves the editor only when it reports changes: it is asked through IPersistStream, then its
 * state is fetched and handed to the project file writer. A failure at any step returns false with
 * the reason.
 */
#include "host/app/projectsave.h"

#include "host/app/projectfile.h"
#include "host/hoststate.h"
#include "platform/persist.h"

bool saveProjectOnQuit(IUnknown* editor, const QString& projectFile, QString* error, bool* written)
{
    // Set first, so that the early returns, including the one for an unchanged editor, leave it
    // false.
    if (written)
        *written = false;
    void* object = nullptr;
    if (!editor || FAILED(editor->QueryInterface(IID_IPersistStream, &object))) {
        *error = QStringLiteral("The editor cannot save its state.");
        return false;
    }
    auto* persist = static_cast<IPersistStream*>(object);
    // Only S_OK counts as changed; S_FALSE means unchanged.
    const bool dirty = persist->IsDirty() == S_OK;
    persist->Release();
    if (!dirty)
        return true;
    QByteArray state;
    const HRESULT saved = HostSaveState(editor, &state);
    // Stricter than FAILED(): a success code other than S_OK is not written to the file either.
    if (saved != S_OK) {
        *error = QStringLiteral("The editor could not save its state (0x%1); the project file is left as it was.")
                     .arg(quint32(saved), 8, 16, QLatin1Char('0'));
        return false;
    }
    if (!writeProjectFile(projectFile, state, error))
        return false;
    if (written)
        *written = true;
    return true;
}
