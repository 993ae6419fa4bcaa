#pragma once
// The simulated TERLA-RACK's memory: the edit multi (System, Common, Reverb, Chorus,
// MasterEQ, 16 mix parts, 2 plug-in parts), the three voice edit buffers and the stored
// voice memories, laid out as the device sheet gives them.
#include "terla_simdevice_export.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// One block of a voice, the instances first to last, each `size` bytes.
struct RackVoiceBlock {
    uint8_t element;
    uint8_t firstInstance;
    uint8_t lastInstance;
    int size;
};

enum class RackVoiceType { Normal = 0, Drum = 1, Plugin = 2 };

class TERLA_SIMDEVICE_EXPORT RackMemory {
public:
    RackMemory();

    // The voice blocks of a type in dump order.
    static const std::vector<RackVoiceBlock>& voiceBlocks(RackVoiceType type);
    static int voiceImageSize(RackVoiceType type);
    // The type of a voice element 40-4F.
    static std::optional<RackVoiceType> voiceTypeOf(uint8_t element);
    // Where block (element, instance) starts in a voice image of its type; -1 when not there.
    static int voiceOffset(uint8_t element, uint8_t instance, int* size = nullptr);

    // The edit memory: the multi blocks (elements 00, 36, 37) and the edit buffers (40-4F).
    // Null when (element, instance) names no block.
    QByteArray* editBlock(uint8_t element, uint8_t instance);
    const QByteArray* editBlock(uint8_t element, uint8_t instance) const;

    // Stored voices by bulk memory number (00, 01, 02-08, 10, 20, 21; 0F, 2F, 1F the edit
    // buffers as one voice). Null when there is no such voice.
    QByteArray* voice(uint8_t memory, int number);
    const QByteArray* voice(uint8_t memory, int number) const;
    static std::optional<RackVoiceType> memoryType(uint8_t memory);
    // The edit buffer of a type as one voice image.
    QByteArray editVoice(RackVoiceType type) const;

    // The 22 multi blocks of a multi dump, in order.
    static std::vector<std::pair<uint8_t, uint8_t>> multiDumpBlocks();

private:
    std::map<uint16_t, QByteArray> m_multi;
    std::map<uint8_t, std::vector<QByteArray>> m_voices;
};
