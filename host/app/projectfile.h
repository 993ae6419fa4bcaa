#pragma once
// terla-host's project file: the editor's saved state behind a tag and a version.
#include <QByteArray>
#include <QString>

// The state read from path. A missing file is an empty state and no error; a file that is
// not a project, or whose state does not fit it, is an error.
bool readProjectFile(const QString& path, QByteArray* state, QString* error);
// Replaces the file by a complete new one, or leaves the old file as it was.
bool writeProjectFile(const QString& path, const QByteArray& state, QString* error);
// Where the edits of a session go when its project is kept as it was: a new file beside it,
// "name-edited.suffix" or, when that exists, "name-edited-2.suffix" and so on; empty when
// every name up to the limit is taken.
QString editedProjectFile(const QString& path);
