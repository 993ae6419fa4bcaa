#pragma once
// Runs the copy rules of a map after one of its parameters was written.
#include "console/voices/copyprminfo.h"
#include "console/voices/prmcopymap.h"
#include "rack_xdk21_console_export.h"

#include <cstdint>

class RACK_XDK21_CONSOLE_EXPORT CPrmCopier {
public:
    CPrmCopier(const CCopyPrmInfo& rules, IPrmCopyMap& map) : m_rules(rules), m_map(map) {}

    // `address` (`length` bytes) was written with the `size` bytes of `value`. When it is a
    // part's trigger and the part's bank has copy rules, each rule's destination is queued
    // and filled from the selected voice (or, with the map's transmit flag, sent).
    // 1 when a rule was applied.
    int ApplyPrmCopy(int type, const uint8_t* address, int length, int size, const uint8_t* value);

private:
    bool ReadBankByte(int type, const uint8_t* address, int size, int* out);
    void CopyPrmItem(const PRM_ADDRESS& source, const PRM_ADDRESS& destination, int category, int voice);

    const CCopyPrmInfo& m_rules;
    IPrmCopyMap& m_map;
};
