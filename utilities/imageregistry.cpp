/*
 * Keeps named images in one process-wide list of collections guarded by a single mutex. A lookup
 * settles on the first collection that lists the name and returns its stored image, or calls that
 * collection's maker and stores the result. Collections are held by shared pointer, so one that is
 * replaced or removed meanwhile stays valid for the lookup still using it.
 */
#include "utilities/imageregistry.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <memory>
#include <vector>

namespace NS_Utilities {

namespace {

struct Collection {
    QString id;
    QStringList names;
    ImageMaker maker;
    QHash<QString, QImage> made;
};

struct Registry {
    QMutex lock;
    std::vector<std::shared_ptr<Collection>> collections;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void registerImageCollection(const QString& id, const QStringList& names, ImageMaker maker)
{
    auto collection = std::make_shared<Collection>();
    collection->id = id;
    collection->names = names;
    collection->maker = std::move(maker);
    Registry& r = registry();
    QMutexLocker lock(&r.lock);
    // A known id takes over the old entry's place, so its rank in lookups stays; the images made
    // so far go with the old entry.
    for (auto& existing : r.collections) {
        if (existing->id == id) {
            existing = collection;
            return;
        }
    }
    r.collections.push_back(collection);
}

void removeImageCollection(const QString& id)
{
    Registry& r = registry();
    QMutexLocker lock(&r.lock);
    for (auto it = r.collections.begin(); it != r.collections.end(); ++it) {
        if ((*it)->id == id) {
            r.collections.erase(it);
            return;
        }
    }
}

QImage registeredImage(const QString& name)
{
    Registry& r = registry();
    std::shared_ptr<Collection> serving;
    {
        QMutexLocker lock(&r.lock);
        for (const auto& collection : r.collections) {
            if (!collection->names.contains(name))
                continue;
            auto made = collection->made.constFind(name);
            // A stored null image counts as made too, so its maker is not asked again.
            if (made != collection->made.constEnd())
                return *made;
            serving = collection;
            break;
        }
    }
    if (!serving || !serving->maker)
        return QImage();
    // Runs unlocked because the mutex is not recursive: a maker may itself look up other images.
    const QImage image = serving->maker(name);
    QMutexLocker lock(&r.lock);
    serving->made.insert(name, image);
    return image;
}

} // namespace NS_Utilities
