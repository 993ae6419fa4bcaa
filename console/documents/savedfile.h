#pragma once
// Whole files written so that a failed write keeps the old file.
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>

// Writes `bytes` beside `path` and puts them in its place only when all were written.
RACK_XDK21_CONSOLE_EXPORT bool SaveWholeFile(const QString& path, const QByteArray& bytes);
