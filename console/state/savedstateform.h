#pragma once
// The two forms of the device state in the host's stream: the current one ("XDKS", "2000", a
// big-endian length and the state data) and the older one, a fixed header with the port
// identities and the device number, followed by the two memory images.
#include "rack_xdk21_console_export.h"

#include "platform/guid.h"
#include "platform/stream.h"
#include "utilities/streamblock.h"

#include <QByteArray>

#include <cstdint>

namespace SavedStateForm {

inline const char Tag[4] = {'X', 'D', 'K', 'S'};
inline const char Version[4] = {'2', '0', '0', '0'};
// The current form's header: the tag, the version and the state's big-endian length.
constexpr uint32_t HeaderSize = sizeof(Tag) + sizeof(Version) + 4;
// The most the host's stream may hold of a state of ours: the current form with the longest
// state (the framed form and the older one, whose images have the maps' sizes, hold less).
constexpr uint32_t MaxStreamBytes = HeaderSize + NS_Utilities::MaxStreamBlock;

// The older form's fixed part: a 240-byte block (byte 1 the device number), then four pairs
// of an unused int32 and a GUID, then the int32 that says whether the images follow.
constexpr int OldFirstBlockSize = 240;
constexpr int OldHeaderSize = 324;
constexpr int32_t OldImagesFollow = 1;

struct OldHeader {
    uint8_t deviceNumber = 0; // masked to 0-15
    GUID midiOut = GUID_NULL;
    GUID midiIn = GUID_NULL;
    GUID remoteOut = GUID_NULL;
    GUID remoteIn = GUID_NULL;
    int32_t imagesFollow = 0;
};

// Parses the older form's fixed part. False, with nothing to apply, for a header that is cut
// short or whose flag is neither 0 nor 1: such a stream is no state of ours.
RACK_XDK21_CONSOLE_EXPORT bool parseOldHeader(const QByteArray& header, OldHeader* parsed);

// Reads the rest of the older form's fixed part after the first four bytes already read;
// S_OK with the parsed header, the stream's answer for a short read of the first block or
// of the flag, E_FAIL for a short read inside the port identities and for a header that
// parseOldHeader refuses.
RACK_XDK21_CONSOLE_EXPORT HRESULT readOldHeader(IStream* stream, const char first[4], OldHeader* parsed);

} // namespace SavedStateForm
