#pragma once
// Keeps a proxy's silent counter raised while a value from the memory is put into its
// control, so that the control's change handler does not write it back.
#include "rack_xdk21_memapi_export.h"

class RACK_XDK21_MEMAPI_EXPORT TMemSilentHelper {
public:
    // Defaults (1, 4) and paste (2) change the parameter: the counter stays as it is, so the
    // control writes the new value through. Every other operation is kept silent.
    TMemSilentHelper(unsigned char& silentCounter, int operation);
    ~TMemSilentHelper();
    TMemSilentHelper(const TMemSilentHelper&) = delete;
    TMemSilentHelper& operator=(const TMemSilentHelper&) = delete;

    static bool writesThrough(int operation);

private:
    unsigned char& counter_;
    bool raised_;
};
