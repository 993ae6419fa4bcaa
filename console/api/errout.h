#pragma once
// The optional error out-parameter of the memory-API operations: written only when given.
#include "platform/hresult.h"

inline void SetErr(HRESULT* err, HRESULT code)
{
    if (err)
        *err = code;
}
