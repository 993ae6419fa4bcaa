// The destructors of the two shell-facing interfaces, until the utilities library defines them.
#include "utilities/iclientservices.h"
#include "utilities/iprefsquery.h"

IClientServices::~IClientServices() = default;
IPrefsQuery::~IPrefsQuery() = default;
