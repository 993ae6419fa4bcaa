// Class identifiers are read back from the registry file and from saved state.
#include "platform/clsid.h"
#include "platform/comalloc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char16_t> text(size / 2 + 1, 0);
    std::memcpy(text.data(), data, (size / 2) * 2);
    CLSID clsid;
    if (CLSIDFromString(text.data(), &clsid) != S_OK)
        return 0;
    // What parses must print back to a text that parses to the same identifier.
    char16_t* printed = nullptr;
    if (StringFromCLSID(clsid, &printed) != S_OK)
        std::abort();
    CLSID again;
    if (CLSIDFromString(printed, &again) != S_OK || again != clsid)
        std::abort();
    CoTaskMemFree(printed);
    return 0;
}
