/*
 * Keeps a process-wide use count per library file name, under one mutex.
 */
#include "shell/libraryuses.h"

#include <QHash>
#include <QMutex>

namespace {

QMutex g_lock;
QHash<QString, int> g_uses;

} // namespace

namespace LibraryUses {

void add(const QLibrary& library)
{
    QMutexLocker locker(&g_lock);
    ++g_uses[library.fileName()];
}

void release(QLibrary& library)
{
    {
        QMutexLocker locker(&g_lock);
        const auto use = g_uses.find(library.fileName());
        // A library that was never added has no entry and is unloaded directly. The unload itself
        // runs outside the lock.
        if (use != g_uses.end() && --use.value() > 0)
            return;
        if (use != g_uses.end())
            g_uses.erase(use);
    }
    library.unload();
}

} // namespace LibraryUses
