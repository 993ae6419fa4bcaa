/*
 * Gives the preferences interface its single out-of-line destructor body.
 */
#include "utilities/iprefsquery.h"

IPrefsQuery::~IPrefsQuery() = default;
