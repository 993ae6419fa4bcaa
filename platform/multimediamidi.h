#pragma once
// The multimedia MIDI functions (midiIn*, midiOut*) over the MIDI driver of the process
// (see mididriverchoice.h): device counts and names, open and close, short and long
// output with headers, input with its callback and buffers, reset.
//
// Input: midiInOpen with a CALLBACK_FUNCTION; queue prepared headers with midiInAddBuffer,
// then midiInStart. The callback gets MIM_DATA (param1 the packed short message) and
// MIM_LONGDATA (param1 the header, filled up to dwBytesRecorded) on the driver's thread,
// one call at a time; after midiInReset or midiInClose returns it is never called again.
// Output: CALLBACK_EVENT names an event that is set whenever a long message is done.
#include "terla_platform_export.h"

#include "platform/sync.h"
#include "platform/wintypes.h"

#include <QString>

#include <cstdint>
#include <optional>

using DWORD_PTR = uintptr_t;
using UINT_PTR = uintptr_t;
using MMRESULT = UINT;

struct MidiInDevice;
struct MidiOutDevice;
using HMIDIIN = MidiInDevice*;
using HMIDIOUT = MidiOutDevice*;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MIDIERR_UNPREPARED = 64;
constexpr MMRESULT MIDIERR_STILLPLAYING = 65;

constexpr DWORD CALLBACK_NULL = 0x00000;
constexpr DWORD CALLBACK_FUNCTION = 0x30000;
constexpr DWORD CALLBACK_EVENT = 0x50000;

constexpr UINT MIM_OPEN = 0x3C1;
constexpr UINT MIM_CLOSE = 0x3C2;
constexpr UINT MIM_DATA = 0x3C3;
constexpr UINT MIM_LONGDATA = 0x3C4;

constexpr DWORD MHDR_DONE = 0x1;
constexpr DWORD MHDR_PREPARED = 0x2;
constexpr DWORD MHDR_INQUEUE = 0x4;

// Longer than Windows' 32: ALSA client and port names together often are.
constexpr int MAXPNAMELEN = 128;

struct MIDIHDR {
    char* lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    // Written by the driver's thread too: read it with midiHeaderFlags.
    DWORD dwFlags;
    MIDIHDR* lpNext;
    DWORD_PTR reserved;
    DWORD dwOffset;
    DWORD_PTR dwReserved[8];
};

struct MIDIINCAPSW {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char16_t szPname[MAXPNAMELEN];
    DWORD dwSupport;
};

struct MIDIOUTCAPSW {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char16_t szPname[MAXPNAMELEN];
    WORD wTechnology;
    WORD wVoices;
    WORD wNotes;
    WORD wChannelMask;
    DWORD dwSupport;
};

using MidiInCallback = void (*)(HMIDIIN handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

inline DWORD midiHeaderFlags(const MIDIHDR& header)
{
    return __atomic_load_n(&header.dwFlags, __ATOMIC_ACQUIRE);
}

TERLA_PLATFORM_EXPORT UINT midiInGetNumDevs();
TERLA_PLATFORM_EXPORT UINT midiOutGetNumDevs();
TERLA_PLATFORM_EXPORT MMRESULT midiInGetDevCapsW(UINT_PTR device, MIDIINCAPSW* caps, UINT size);
TERLA_PLATFORM_EXPORT MMRESULT midiOutGetDevCapsW(UINT_PTR device, MIDIOUTCAPSW* caps, UINT size);

TERLA_PLATFORM_EXPORT MMRESULT midiInOpen(HMIDIIN* handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
TERLA_PLATFORM_EXPORT MMRESULT midiInClose(HMIDIIN handle);
TERLA_PLATFORM_EXPORT MMRESULT midiInPrepareHeader(HMIDIIN handle, MIDIHDR* header, UINT size);
TERLA_PLATFORM_EXPORT MMRESULT midiInUnprepareHeader(HMIDIIN handle, MIDIHDR* header, UINT size);
TERLA_PLATFORM_EXPORT MMRESULT midiInAddBuffer(HMIDIIN handle, MIDIHDR* header, UINT size);
TERLA_PLATFORM_EXPORT MMRESULT midiInStart(HMIDIIN handle);
TERLA_PLATFORM_EXPORT MMRESULT midiInStop(HMIDIIN handle);
// Stops input and hands every queued header back, done and empty.
TERLA_PLATFORM_EXPORT MMRESULT midiInReset(HMIDIIN handle);

TERLA_PLATFORM_EXPORT MMRESULT midiOutOpen(HMIDIOUT* handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
TERLA_PLATFORM_EXPORT MMRESULT midiOutClose(HMIDIOUT handle);
// The message packed little-endian: status in the low byte.
TERLA_PLATFORM_EXPORT MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message);
TERLA_PLATFORM_EXPORT MMRESULT midiOutPrepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size);
TERLA_PLATFORM_EXPORT MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size);
// Sends dwBufferLength bytes; the header is in the queue until it is done.
TERLA_PLATFORM_EXPORT MMRESULT midiOutLongMsg(HMIDIOUT handle, MIDIHDR* header, UINT size);
// Marks every queued header done.
TERLA_PLATFORM_EXPORT MMRESULT midiOutReset(HMIDIOUT handle);

// The product name of a device from its capabilities; empty when they cannot be read.
TERLA_PLATFORM_EXPORT std::optional<QString> midiDeviceName(UINT device, bool output);
