#pragma once
// The machine's MIDI ports through RtMidi on the ALSA sequencer.
//
// Port 0 of each direction is the driver's own "TERLA-RACK Editor" port, which a user can
// connect with aconnect or a patchbay; the others are the machine's ports, named by their
// ALSA client and port names (without the client and port numbers, which change between
// runs). Without a sequencer there are no ports and unavailableReason says why. No RtMidi
// exception leaves this class.
#include "terla_platform_export.h"

#include "platform/mididriver.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class RtMidiIn;
class RtMidiOut;

class TERLA_PLATFORM_EXPORT RtMidiDriver final : public MidiDriver {
public:
    static constexpr const char* OwnPortName = "TERLA-RACK Editor";
    static constexpr const char* SequencerDevice = "/dev/snd/seq";

    RtMidiDriver();
    ~RtMidiDriver() override;

    bool available() const;
    QString unavailableReason() const;

    QString kind() const override;
    int portCount(bool output) override;
    std::optional<QString> portName(int index, bool output) override;
    std::unique_ptr<MidiDriverInput> openInput(int index, MidiDriverReceiver& receiver) override;
    std::unique_ptr<MidiDriverOutput> openOutput(int index) override;

private:
    // The machine's ports as RtMidi lists them now, our own left out: raw RtMidi names.
    QStringList machinePorts(bool output);
    // RtMidi's number of the port listed at index; PortGone when it is gone, OwnPort for 0.
    int rtMidiPortNumber(int index, bool output);

    std::mutex m_lock;
    std::unique_ptr<RtMidiIn> m_inputProbe;
    std::unique_ptr<RtMidiOut> m_outputProbe;
    QStringList m_listed[2]; // stable names of the machine's ports, as last counted
    QString m_unavailable;
};
