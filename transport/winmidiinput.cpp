// The input side of the MIDI back end: the driver's callback writes whole records into the
// ring, the push thread's drain passes them on to the assembly in arrival order.
#include "transport/winmidiprivate.h"

#include <cstring>

namespace {

// What the assembly gets at a gap: a status byte that breaks off a message in progress.
constexpr unsigned char BreakByte = 0xF4;

void writeHead(unsigned char* record, uintptr_t tag, uint32_t word)
{
    std::memcpy(record, &tag, sizeof(tag));
    std::memcpy(record + sizeof(tag), &word, sizeof(word));
}

int32_t freeSpace(const CircularBuffer& ring)
{
    return ring.size() - ring.avail();
}

// A record goes in whole or not at all. After a drop, a gap record goes first, so the
// drain knows that what follows does not continue what came before.
bool writeRecord(CircularBuffer& ring, bool& gap, const unsigned char* record, int32_t size)
{
    using namespace WinMidiRing;
    if (gap) {
        if (freeSpace(ring) < RecordHead + size)
            return false;
        unsigned char mark[RecordHead];
        writeHead(mark, GapTag, 0);
        ring.write(mark, RecordHead);
        gap = false;
    }
    if (freeSpace(ring) < size) {
        gap = true;
        return false;
    }
    ring.write(record, size);
    return true;
}

void requeue(HMIDIIN handle, MIDIHDR* header)
{
    header->dwBytesRecorded = 0;
    header->dwFlags &= ~MHDR_DONE;
    midiInAddBuffer(handle, header, sizeof(MIDIHDR));
}

} // namespace

void TWinMIDI::MidiInProc(HMIDIIN handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    using namespace WinMidiRing;
    auto* self = reinterpret_cast<TWinMIDI*>(instance);
    Private& d = *self->d;
    if (d.inputClosing.load())
        return;
    if (message == MIM_DATA) {
        unsigned char record[RecordHead];
        writeHead(record, ShortTag, uint32_t(param1));
        if (!writeRecord(d.ring, d.gap, record, RecordHead))
            return;
    } else if (message == MIM_LONGDATA) {
        auto* header = reinterpret_cast<MIDIHDR*>(param1);
        if (!header)
            return;
        const uint32_t count = std::min<uint32_t>(header->dwBytesRecorded, BlockSize);
        unsigned char record[RecordHead + BlockSize];
        writeHead(record, uintptr_t(header), count);
        std::memcpy(record + RecordHead, header->lpData, count);
        // A buffer that found no room goes straight back to the driver.
        if (!writeRecord(d.ring, d.gap, record, RecordHead + int32_t(count))) {
            requeue(handle, header);
            return;
        }
    } else {
        return;
    }
    SetEvent(self->inputEvent());
}

int TWinMIDI::read(int, const void*, bool first, bool second)
{
    using namespace WinMidiRing;
    CircularBuffer& ring = d->ring;
    while (ring.avail() >= RecordHead) {
        uintptr_t tag = 0;
        uint32_t word = 0;
        ring.read(reinterpret_cast<unsigned char*>(&tag), sizeof(tag));
        ring.read(reinterpret_cast<unsigned char*>(&word), sizeof(word));
        if (tag == ShortTag) {
            unsigned char bytes[4];
            std::memcpy(bytes, &word, sizeof(bytes));
            TMIDITransport::read(4, bytes, true, false);
            continue;
        }
        if (tag == GapTag) {
            TMIDITransport::read(1, &BreakByte, true, false);
            continue;
        }
        requeue(d->input, reinterpret_cast<MIDIHDR*>(tag));
        const int32_t count = int32_t(word);
        if (const unsigned char* inPlace = ring.contiguous(count)) {
            TMIDITransport::read(count, inPlace, first, second);
            ring.read(nullptr, count);
            continue;
        }
        unsigned char copy[BlockSize];
        if (ring.read(copy, std::min<int32_t>(count, BlockSize)) == count)
            TMIDITransport::read(count, copy, first, second);
    }
    return 0;
}
