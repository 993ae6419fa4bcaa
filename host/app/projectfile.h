#pragma once
// terla-host's project file: the editor's saved state behind a tag and a version.
#include <QByteArray>
#include <QString>

// The state read from path. A missing file is an empty state and no error; a file that is
// not a project, or whose state does not fit it, is an error.
bool readProjectFile(const QString& path, QByteArray* state, QString* error);
// Replaces the file by a complete new one, or leaves the old file as it was.
bool writeProjectFile(const QString& path, const QByteArray& state, QString* error);
