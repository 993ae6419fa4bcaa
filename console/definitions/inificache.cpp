/*
 * Keeps one parse result per path for the whole process behind a mutex. Readers share constant
 * data through shared pointers, so dropping or replacing an entry does not disturb a reader that
 * holds the old one.
 */
#include "console/definitions/inificache.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct Cache {
    QMutex lock;
    std::map<QString, std::shared_ptr<const CIniFileData>> files;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const CIniFileData> OpenCachedFile(const QString& path)
{
    Cache& cache = TheCache();
    // Held across the parse, so two threads never parse the same file twice.
    QMutexLocker locker(&cache.lock);
    auto it = cache.files.find(path);
    if (it != cache.files.end())
        return it->second;
    auto data = std::make_shared<CIniFileData>();
    ParseIniFile(path, data.get());
    std::shared_ptr<const CIniFileData> entry;
    // A failed open is stored as null, and later calls answer from that entry without trying the
    // file again.
    if (data->opened)
        entry = std::move(data);
    cache.files.emplace(path, entry);
    return entry;
}

void ForgetCachedFile(const QString& path)
{
    Cache& cache = TheCache();
    QMutexLocker locker(&cache.lock);
    cache.files.erase(path);
}

void CacheFileText(const QString& path, const QByteArray& text)
{
    auto data = std::make_shared<CIniFileData>();
    // Parsed before the lock is taken, so other opens do not wait for it.
    ParseIniText(text, data.get());
    Cache& cache = TheCache();
    QMutexLocker locker(&cache.lock);
    cache.files[path] = std::move(data);
}
