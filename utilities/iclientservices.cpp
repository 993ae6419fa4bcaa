/*
 * Gives the interface's destructor its one definition, outside the header.
 */
#include "utilities/iclientservices.h"

IClientServices::~IClientServices() = default;
