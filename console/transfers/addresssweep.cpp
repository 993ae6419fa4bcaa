/*
 * Turns the byte ranges of a bulk item into the addresses they stand for, and into a message
 * count; both functions depend on the item alone.
 */
#include "console/transfers/addresssweep.h"

std::vector<QByteArray> SweepAddresses(const BULK_ADRS& item)
{
    std::vector<QByteArray> addresses;
    const int length = int(item.address.size());
    if (item.from.size() != length || item.to.size() != length)
        return addresses;
    if (item.from == item.to) {
        addresses.push_back(item.address);
        return addresses;
    }
    QByteArray address = item.address;
    for (int k = length - 1; k >= 0; --k) {
        // Ints, so that an end of FF still ends the run.
        const int from = uint8_t(item.from.at(k));
        const int to = uint8_t(item.to.at(k));
        if (from == to)
            continue;
        // The address is carried over between positions: 00 00 to 01 02 from address 00 00 gives
        // 00 00, 00 01, 00 02, then 00 02 and 01 02.
        for (int v = from; v <= to; ++v) {
            address[k] = char(v);
            addresses.push_back(address);
        }
    }
    return addresses;
}

int ExpectedMessageCount(const BULK_ADRS& item)
{
    int count = 1;
    for (int k = 0; k < item.from.size() && k < item.to.size(); ++k) {
        const int span = int(uint8_t(item.to.at(k))) - int(uint8_t(item.from.at(k))) + 1;
        if (span <= 0)
            return 0;
        count *= span;
    }
    return count;
}
