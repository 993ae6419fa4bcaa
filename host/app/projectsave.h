#pragma once
// Saving the editor into the project when the host quits.
#include "platform/unknown.h"

#include <QString>

// Asks the editor whether it has changes and, when it has, writes its state into the
// project file (written set). A failed save leaves the old file as it was.
// False with the reason on failure.
bool saveProjectOnQuit(IUnknown* editor, const QString& projectFile, QString* error, bool* written = nullptr);
