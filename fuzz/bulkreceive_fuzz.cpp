// What the device sends back may be anything. Each input starts one request of the shipped
// maps (multi, a user bank, the presets, the current voice) and feeds it a sequence of
// messages: raw bytes, or dumps, headers and footers with a valid frame around fuzzed
// addresses and data, so that the checks and the stores behind them are reached. Nothing
// may crash, hang or touch memory it does not own.
#include "console/definitions/libraryfolder.h"
#include "console/map/prmctrl.h"
#include "console/memory/synthmemory.h"
#include "console/messages/midictrl.h"
#include "console/transfers/bulk.h"

#include <cstddef>
#include <cstdint>

namespace {

CSynthMemory& Memory()
{
    static CSynthMemory* memory = [] {
        SetDataFolder(QStringLiteral(TERLA_FUZZ_DATA));
        return new CSynthMemory(nullptr, InstallBulkEngine);
    }();
    return *memory;
}

void StartRequest(CSynthMemory& memory, uint8_t which)
{
    switch (which % 8) {
    case 0:
        memory.RequestMultiBulk(nullptr);
        break;
    case 1:
        memory.RequestCurrentVoiceBulk(nullptr);
        break;
    case 2:
        memory.RequestPresetVoiceBulk(nullptr);
        break;
    default:
        memory.RequestUserVoiceBulk(which % 8 - 3, nullptr);
        break;
    }
}

// A record: kind, length, payload. Kinds 1-3 frame the payload as the device would.
QByteArray Message(CPrmCtrl& map, uint8_t kind, const uint8_t* payload, size_t length)
{
    if (kind % 4 == 0)
        return QByteArray(reinterpret_cast<const char*>(payload), int(length));
    uint8_t address[3] = {0, 0, 0};
    for (size_t i = 0; i < 3 && i < length; ++i)
        address[i] = payload[i];
    if (kind % 4 == 2)
        address[0] = 0x0E;
    if (kind % 4 == 3)
        address[0] = 0x0F;
    const size_t data = length > 3 && kind % 4 == 1 ? length - 3 : 0;
    CMidiCtrl midi(map, 0);
    QByteArray message = midi.MakeBulkDump(0, address, payload + 3, int(data));
    if (!message.isEmpty() && kind & 0x80)
        message[2] = char(0x7F);
    return message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSynthMemory& memory = Memory();
    if (size < 1 || !memory.MultiMap() || !memory.VoiceMap())
        return 0;
    memory.StopBulk();
    StartRequest(memory, data[0]);
    size_t at = 1;
    while (at + 2 <= size) {
        const uint8_t kind = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const QByteArray message = Message(*memory.MultiMap(), kind, data + at + 2, length);
        at += 2 + length;
        if (!message.isEmpty())
            memory.DispatchSysExIn(reinterpret_cast<const uint8_t*>(message.constData()), int(message.size()),
                                   false);
    }
    return 0;
}
