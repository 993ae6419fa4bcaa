// MIDI input reaches the transport's assembly in chunks of any shape.
#include "fuzz/wholemessagechecker.h"
#include "transport/tests/testtransport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>


// Each chunk is a header byte (bit 7: the first flag, bits 0-6: the length) and its bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* transport = new TestTransport;
    WholeMessageChecker checker;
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
