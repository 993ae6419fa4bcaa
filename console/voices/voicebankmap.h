#pragma once
// What the voice bank list needs of the parameter map it was loaded for.
#include "console/voices/vcememinfo.h"

#include <QString>

class IVoiceBankMap {
public:
    // False for a category out of range.
    virtual bool GetCategoryInfo(int category, VCEMEM_CATEGORY* out) const = 0;
    // Header item `item` of stored voice `voice`, through header template `tmpl`.
    virtual QString GetHeaderItemText(int tmpl, int category, int item, int voice) const = 0;
    // `value` through entry `list` of the map's display-style list; empty when it has none.
    virtual QString GetDispListText(int list, int value) const = 0;

protected:
    ~IVoiceBankMap() = default;
};
