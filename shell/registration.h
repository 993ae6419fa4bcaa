#pragma once
// The registry entries by which the host finds the editor: its two classes and its plug-in
// entry.
#include "platform/hresult.h"

#include <QString>

// S_OK or SELFREG_E_CLASS; the first step that fails ends the registration.
HRESULT RegisterEditorServer(const QString& libraryPath);
// S_OK or SELFREG_E_CLASS; the entries are deleted with everything below them.
HRESULT UnregisterEditorServer();
