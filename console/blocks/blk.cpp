/*
 * Tests addresses against a range byte by byte, and counts instances as the product of each byte's
 * span: 00 to 0F gives 16.
 */
#include "console/blocks/blk.h"

bool BLKADRINFO::Holds(const uint8_t* address) const
{
    for (int k = 0; k < low.size(); ++k) {
        if (address[k] < uint8_t(low[k]) || address[k] > uint8_t(high[k]))
            return false;
    }
    return true;
}

int BLKADRINFO::InstanceCount() const
{
    int count = 1;
    for (int k = 0; k < from.size(); ++k)
        count *= uint8_t(to[k]) - uint8_t(from[k]) + 1;
    return count;
}
