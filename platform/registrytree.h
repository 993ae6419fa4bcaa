#pragma once
// The registry's keys and values in memory, and their file form (internal to the library).
#include "platform/winerror.h"
#include "platform/wintypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct RegistryValue {
    QString name;
    DWORD type = 0;
    QByteArray data;
};

struct RegistryKey {
    QString name;
    std::vector<RegistryKey> children; // in case-folded name order
    std::vector<RegistryValue> values; // in the order first written

    RegistryKey* child(const QString& childName);
    // The child of that name, made when missing; *created tells which.
    RegistryKey& ensureChild(const QString& childName, bool* created);
    bool removeChild(const QString& childName);
    RegistryValue* value(const QString& valueName);
    bool removeValue(const QString& valueName);
};

// One tree per root, in the order of RegistryRoot.
enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Count };

struct RegistryTree {
    RegistryKey roots[static_cast<int>(RegistryRoot::Count)];

    RegistryKey& root(RegistryRoot which) { return roots[static_cast<int>(which)]; }
    // The key at the path of names below a root; null when some key on the way is missing.
    RegistryKey* find(RegistryRoot which, const QStringList& path);
};

// A missing file is an empty registry; an unreadable one ERROR_BADDB.
LSTATUS LoadRegistry(const QString& path, RegistryTree* tree);
// Replaces the file as a whole, or leaves it untouched and answers ERROR_CANTWRITE.
LSTATUS SaveRegistry(const QString& path, const RegistryTree& tree);
