#pragma once
// The in-process MIDI driver: numbered port pairs "Loopback 1" .. "Loopback n", and the
// hooks tests use on them.
//
// Output k goes to the far end of pair k, input k comes from it. The far end is a cable
// back to input k until a test or a simulated device takes its place with setFarEnd; it
// is called on the sending thread, and its replies go in with inject. Everything sent is
// also kept for takeSent (the latest MaxKept messages per pair). Each input has one reader
// at a time, as a device's input does: a second open of it fails.
//
//     MidiLoopback& loopback = midiLoopback();            // the process's loopback
//     loopback.setFarEnd(0, [&](const QByteArray& m) { ...; loopback.inject(0, reply); });
//     loopback.inject(0, QByteArray("\x90\x3C\x7F", 3));  // as if a device sent it
//     loopback.takeSent(0);                               // what went out on output 1
#include "terla_platform_export.h"

#include "platform/mididriver.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

struct LoopbackMessage {
    bool isShort = false;
    uint32_t packed = 0; // a short message as sent
    QByteArray bytes;    // every message as bytes
    bool operator==(const LoopbackMessage& other) const
    {
        return isShort == other.isShort && packed == other.packed && bytes == other.bytes;
    }
};

class TERLA_PLATFORM_EXPORT MidiLoopback final : public MidiDriver {
public:
    static constexpr int DefaultPairs = 2;
    static constexpr size_t MaxKept = 4096;

    using FarEnd = std::function<void(const QByteArray& message)>;

    MidiLoopback();
    ~MidiLoopback() override;

    QString kind() const override;
    int portCount(bool output) override;
    std::optional<QString> portName(int index, bool output) override;
    std::unique_ptr<MidiDriverInput> openInput(int index, MidiDriverReceiver& receiver) override;
    std::unique_ptr<MidiDriverOutput> openOutput(int index) override;

    // Back to DefaultPairs cables, nothing kept, no failure switched on.
    void reset();
    void setPairCount(int pairs);
    // Null puts the cable back.
    void setFarEnd(int pair, FarEnd end);

    // As if the device on pair k sent it: F0 .. goes in as long data, anything else short.
    void inject(int pair, const QByteArray& message);
    void injectShort(int pair, uint32_t packed);
    void injectLong(int pair, const QByteArray& bytes);

    std::vector<LoopbackMessage> takeSent(int pair);

    // Failures to script: opening a port of one direction fails, every send fails, the
    // name of pair k cannot be read.
    void setOpenFails(bool output, bool fails);
    void setSendFails(bool fails);
    void setNameUnreadable(int pair, bool unreadable);
    // While held, long messages stay unfinished until completeHeld.
    void setHoldLongOutput(bool hold);
    // Finishes the oldest held long messages; answers how many it finished.
    int completeHeld(int count = 1);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// The loopback of the process, the one the multimedia functions use when it is chosen.
TERLA_PLATFORM_EXPORT MidiLoopback& midiLoopback();
