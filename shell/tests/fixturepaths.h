#pragma once
// Where the build put the fixture add-ons, and how a test reads what one of them recorded.
#include "shell/tests/fixtures/fixtureaddon.h"

#include <QFile>
#include <QLibrary>
#include <QString>

#include <dlfcn.h>

// The folder beside the test programs that holds the fixture add-ons (a sub-folder of the
// tests' own folder, so the shell's scan from there finds them).
inline QString fixtureFolder()
{
    return QStringLiteral(TERLA_FIXTURE_ADDON_DIR);
}

inline QString fixturePath(const char* fileName)
{
    return fixtureFolder() + QLatin1Char('/') + QString::fromLatin1(fileName);
}

// True when the library at path is loaded now; asking loads nothing.
inline bool isLoaded(const QString& path)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// The log of the fixture add-on at path, which the call loads when it is not loaded.
inline FixtureAddOnLog* fixtureLog(const QString& path)
{
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    auto log = reinterpret_cast<FixtureAddOnLogFunction>(library.resolve(FixtureAddOnLogExport));
    return log ? log() : nullptr;
}
