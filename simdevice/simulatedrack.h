#pragma once
// A simulated TERLA-RACK: bytes in, bytes out. It keeps its own memory, takes parameter
// changes and dumps for its device number (or 7F), answers bulk requests, copies a
// voice's parameters into a part when the part's program changes, keeps the arpeggio
// parts on one receive channel, and can be told to misbehave.
//
//     SimulatedRack rack;                          // device number 0
//     std::vector<QByteArray> replies = rack.receive(request);
//     rack.setFault(SimulatedRack::Fault::BadChecksum, 1);  // the first dump of each reply
//
// To put it on a loopback port pair, see SimulatedRackOnLoopback.
#include "terla_simdevice_export.h"

#include "simdevice/rackmemory.h"

#include <QByteArray>

#include <mutex>
#include <optional>
#include <vector>

class TERLA_SIMDEVICE_EXPORT SimulatedRack {
public:
    // What a reply to a request gets wrong. The per-message faults hit the reply message
    // of the given index (0 the header); the others the whole reply.
    enum class Fault {
        None,
        BadChecksum,       // its checksum is off by one
        WrongByteCount,    // its byte count is one more than its data (checksum kept right)
        MissingDump,       // it is left out
        CutShort,          // it ends halfway, without F7
        Silence,           // no reply at all
        OtherDeviceNumber, // every message carries the next device number
    };

    explicit SimulatedRack(int deviceNumber = 0);

    // One whole message from the editor; answers what the device sends back.
    std::vector<QByteArray> receive(const QByteArray& message);

    void setFault(Fault fault, int messageIndex = 1);
    int deviceNumber() const;
    // The voice type whose current-voice request is answered (normal at first).
    void setCurrentVoiceType(RackVoiceType type);

    // A byte of the edit memory; empty when the address names none.
    std::optional<uint8_t> editByte(uint8_t high, uint8_t middle, uint8_t low) const;
    bool setEditByte(uint8_t high, uint8_t middle, uint8_t low, uint8_t value);
    // A stored voice's image (memory as in a bulk request); empty when there is none.
    QByteArray voice(uint8_t memory, int number) const;
    bool setVoice(uint8_t memory, int number, const QByteArray& image);

private:
    // Where dumps go between a bulk header and its footer.
    struct Session {
        uint8_t memory;
        int number;
    };

    bool addressedToMe(uint8_t typeByte, uint8_t type) const;
    void takeParameterChange(const QByteArray& body);
    void takeDump(const QByteArray& body);
    void writeDumpToVoice(uint8_t high, uint8_t middle, uint8_t low, const QByteArray& data);
    bool write(uint8_t high, uint8_t middle, uint8_t low, const QByteArray& data);
    std::vector<QByteArray> answer(const QByteArray& body) const;
    std::vector<QByteArray> voiceReply(uint8_t memory, int number, const QByteArray& image, RackVoiceType type) const;
    std::vector<QByteArray> multiReply() const;
    std::vector<QByteArray> withFault(std::vector<QByteArray> reply) const;
    QByteArray bulkMark(uint8_t high, uint8_t memory, uint8_t number) const;
    void copyVoiceIntoPart(uint8_t part);
    void keepArpeggioGroup(uint8_t part, bool partnerWritten);

    mutable std::mutex m_lock;
    const int m_device;
    RackMemory m_memory;
    std::optional<Session> m_session;
    RackVoiceType m_currentType = RackVoiceType::Normal;
    Fault m_fault = Fault::None;
    int m_faultIndex = 1;
};
