#pragma once
// The addresses an item of a bulk definition stands for.
#include "console/transfers/bulkrecords.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>

#include <vector>

// From the item's address: once when from equals to; otherwise for each byte position,
// last to first, where from and to differ, the byte runs from its from value to its to
// value, the others keeping their current contents. A position whose from lies beyond
// its to adds nothing.
RACK_XDK21_CONSOLE_EXPORT std::vector<QByteArray> SweepAddresses(const BULK_ADRS& item);

// Requests a request item stands for: the product over its bytes of (to - from + 1),
// 0 when a from lies beyond its to.
RACK_XDK21_CONSOLE_EXPORT int ExpectedMessageCount(const BULK_ADRS& item);
