#pragma once
// An add-on library's image collection: serves its names from the image generator through
// the global image registry while the library is loaded.
#include <QString>
#include <QStringList>

class TImageCollection {
public:
    // Registers the collection; a static object of the library makes one.
    TImageCollection(const QString& id, const QStringList& names);
    // Removes it before the library goes.
    ~TImageCollection();
    TImageCollection(const TImageCollection&) = delete;
    TImageCollection& operator=(const TImageCollection&) = delete;

    const QStringList& names() const { return names_; }

private:
    QString id_;
    QStringList names_;
};
