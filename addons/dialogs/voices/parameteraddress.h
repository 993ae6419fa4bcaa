#pragma once
// One parameter that a dialog reads and writes: the first entry of a named address, whose
// instance the dialog may replace (a part, an element, a drum key).
#include "memapi/imemapi.h"

#include <QString>

#include <cstdint>

struct ParameterAddress {
    int16_t element = -1;
    int16_t parameter = -1;
    int16_t instance = -1;

    // False for a name that nothing resolves, or an instance not yet chosen: such an
    // address is never read or written.
    bool valid() const { return element >= 0 && parameter >= 0 && instance >= 0; }

    // The first entry of the name; invalid without an API or an entry.
    static ParameterAddress resolve(IMemAPI* api, const QString& name);
    ParameterAddress withInstance(int newInstance) const;

    // 0 for an invalid address or without an API.
    int32_t value(IMemAPI* api) const;
    int32_t minValue(IMemAPI* api) const;
    int32_t maxValue(IMemAPI* api) const;
    // The value with its range; nothing for an invalid address or without an API.
    void read(IMemAPI* api, int& current, int& minimum, int& maximum) const;
    // A user's edit (flags 0, mode 1); nothing for an invalid address or without an API.
    void write(IMemAPI* api, int32_t newValue) const;
    // The display text of a value (kind 0); empty for an invalid address.
    QString valueText(IMemAPI* api, int32_t of) const;
};
