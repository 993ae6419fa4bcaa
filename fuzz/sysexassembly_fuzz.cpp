// MIDI input reaches the transport's assembly in chunks of any shape.
#include "transport/tests/testtransport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// What reaches an observer is one whole message: a system-exclusive message holds data
// bytes only between its ends and stays within the limit; anything else is a channel or
// real-time message.
class Checker : public TMIDIReaderRefConInterface {
public:
    int read(int length, const void* data, bool, bool second) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        if (length <= 0 || second)
            std::abort();
        if (bytes[0] >= 0x80 && bytes[0] != 0xF0)
            return length;
        if (length > TMIDITransport::MaxSysExLength || bytes[length - 1] != 0xF7)
            std::abort();
        for (int i = 1; i < length - 1; ++i) {
            if (bytes[i] >= 0x80)
                std::abort();
        }
        return length;
    }
};

} // namespace

// Each chunk is a header byte (bit 7: the first flag, bits 0-6: the length) and its bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* transport = new TestTransport;
    Checker checker;
    transport->registerMIDIobserver(&checker);
    size_t at = 0;
    while (at < size) {
        const uint8_t header = data[at++];
        const size_t length = std::min<size_t>(header & 0x7F, size - at);
        transport->feed(Bytes(data + at, data + at + length), (header & 0x80) != 0);
        at += length;
    }
    transport->Release();
    return 0;
}
