#pragma once
// Assign rules: bytes of a rule-patched message that take a part or channel value.
#include <QString>

#include <vector>

struct ASSIGN_RULE_INFO {
    int offset = 0;  // from the end of the message template
    int kind = 0;    // 0 third part value, 1 first, 2 second, 3 MIDI channel
};

struct ASSIGN_RULE_DATA {
    QString name;
    std::vector<ASSIGN_RULE_INFO> items;
};
