/*
 * Counts a proxy's silent counter up for the helper's lifetime unless the operation writes
 * through, so nested helpers add up.
 */
#include "memapi/memsilenthelper.h"

TMemSilentHelper::TMemSilentHelper(unsigned char& silentCounter, int operation)
    : counter_(silentCounter), raised_(!writesThrough(operation))
{
    if (raised_)
        ++counter_;
}

TMemSilentHelper::~TMemSilentHelper()
{
    if (raised_)
        --counter_;
}

bool TMemSilentHelper::writesThrough(int operation) { return operation == 1 || operation == 2 || operation == 4; }
