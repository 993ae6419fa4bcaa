// Registering an add-on library's image collection.
#include "addons/framework/imagecollection.h"

#include "utilities/imageregistry.h"
#include "widgets/images/imagegenerator.h"

// Ties a collection's registration to the object's lifetime: the constructor registers the names
// with makeImage as their source, and the destructor removes them by id.
TImageCollection::TImageCollection(const QString& id, const QStringList& names)
    : id_(id)
    , names_(names)
{
    NS_Utilities::registerImageCollection(id_, names_, &WidgetImages::makeImage);
}

TImageCollection::~TImageCollection()
{
    NS_Utilities::removeImageCollection(id_);
}
