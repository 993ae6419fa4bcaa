// MIDI input records of any shape through the loopback driver's callback, the back end's
// ring and drain, and the assembly.
#include "fuzz/wholemessagechecker.h"
#include "transport/tests/heldwinmidi.h"

#include "platform/midiloopback.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

HeldWinMIDI& backEnd()
{
    static HeldWinMIDI* midi = [] {
        // Injection needs the loopback, whatever the machine has.
        setenv("TERLA_MIDI_DRIVER", "loopback", 1);
        auto* created = new HeldWinMIDI;
        static WholeMessageChecker checker;
        created->registerMIDIobserver(&checker);
        if (!created->openInput(1))
            std::abort();
        return created;
    }();
    return *midi;
}

} // namespace

// Records: a header byte h. h < 0x80: a short message, the next 4 bytes. 0x80 <= h < 0xFF:
// a long buffer of h & 0x7F bytes. h = 0xFF: a long buffer whose length is the next two
// bytes, big-endian, so that it spans several input buffers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HeldWinMIDI& midi = backEnd();
    MidiLoopback& loopback = midiLoopback();
    size_t at = 0;
    while (at < size) {
        const uint8_t header = data[at++];
        if (header < 0x80) {
            uint32_t word = 0;
            for (int i = 0; i < 4 && at < size; ++i)
                word |= uint32_t(data[at++]) << (8 * i);
            loopback.injectShort(0, word);
            continue;
        }
        size_t length = header & 0x7F;
        if (header == 0xFF && at + 2 <= size) {
            length = size_t(data[at]) << 8 | data[at + 1];
            at += 2;
        }
        length = std::min(length, size - at);
        loopback.injectLong(0, QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(length)));
        at += length;
    }
    // Each run starts afresh: a status byte ends what is pending, F7 the skipping after it.
    loopback.injectShort(0, 0xF4);
    loopback.injectLong(0, QByteArray(1, char(0xF7)));
    if (!midi.sync())
        std::abort();
    return 0;
}
