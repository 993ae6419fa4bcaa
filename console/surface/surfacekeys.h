#pragma once
// What the surface's keys do, by key index, and the values of its channel messages.
#include <algorithm>
#include <cstdint>

namespace SurfaceKey {
inline constexpr int kStripSelect = 0;  // 0-7
inline constexpr int kMasterSelect = 8;
inline constexpr int kMuteSolo = 9;  // 9-16
inline constexpr int kAll = 17;
inline constexpr int kKnobSwitch = 18;  // 18-25
inline constexpr int kWindowSwitch = 26;
inline constexpr int kDisplayMode = 38;
inline constexpr int kModeA = 39;
inline constexpr int kModeB = 40;
inline constexpr int kRemoteOn = 41;
inline constexpr int kModeC = 42;
inline constexpr int kModeD = 43;
inline constexpr int kShift = 44;
inline constexpr int kSoloView = 45;
inline constexpr int kBankDown = 47;
inline constexpr int kBankUp = 48;
inline constexpr int kPage = 49;
inline constexpr int kBack = 50;
inline constexpr int kForward = 51;
}  // namespace SurfaceKey

inline constexpr int kStrips = 8;
inline constexpr uint8_t kNoteOn = 0x90;
inline constexpr uint8_t kControlChange = 0xB0;
inline constexpr uint8_t kPitchBend = 0xE0;
inline constexpr uint8_t kLedOn = 127;
inline constexpr uint8_t kLedOff = 0;
inline constexpr uint8_t kPressed = 127;
inline constexpr int kFaderMax = 1023;
inline constexpr int kLevelMax = 127;
// A fader's position for a parameter value; memory filled from files and dumps may hold
// values beyond the level range.
inline constexpr int FaderPositionOfLevel(int value)
{
    return std::clamp(value, 0, kLevelMax) * kFaderMax / kLevelMax;
}
// The display messages of the surface: maker 7D (non-commercial), model 2C.
inline constexpr uint8_t kSurfaceMaker = 0x7D;
inline constexpr uint8_t kSurfaceModelId = 0x2C;

// Field kinds: the high 16 bits of a line's kind code; the low 16 bits are its argument.
inline constexpr uint32_t kKindCategory = 17;  // category list n of parts.ini
inline constexpr uint32_t kKindAssigned = 32;  // part n in the assign slots
inline constexpr uint32_t kKindVoice = 33;
inline constexpr uint32_t kKindBank = 34;
inline constexpr uint32_t kKindGuarded = 35;  // shown only while the part's 37 mm 27 has a style
inline constexpr uint32_t kKindPartAssign = 37;
