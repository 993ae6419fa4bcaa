#pragma once
// The MIDI back end over the multimedia MIDI functions: opens one input and one output
// device, receives through a callback into a lock-free ring that the push thread drains
// into the assembly, and sends short and long messages through prepared headers.
//
// Create it with MIDITransportInstance (midifactories.h) and end it with Release().
#include "rack_xdk21_transport_export.h"

#include "transport/miditransport.h"

#include "platform/multimediamidi.h"

class RACK_XDK21_TRANSPORT_EXPORT TWinMIDI : public TMIDITransport {
public:
    static constexpr int InputHeaders = 64;
    static constexpr int OutputHeaders = 8;
    static constexpr int BlockSize = 4096;
    static constexpr int RingSize = 0x80000;
    // How long a long message waits for a free output header before it is refused.
    static constexpr unsigned OutputHeaderWaitMs = 1000;

    explicit TWinMIDI(IMIDIPortAccessor* accessor);

    int numberOfInputs() const override;
    int numberOfOutputs() const override;
    QUuid getInpPortDescriptor(int port) const override;
    QUuid getOutPortDescriptor(int port) const override;
    // Port n is device n - 1; port 0 opens nothing and answers the current handle.
    void* openInput(int port) override;
    int closeInput() override;
    void* openOutput(int port) override;
    int closeOutput() override;
    // Up to 4 bytes below F0 go short; the rest long, at most BlockSize bytes.
    bool outputData(int length, const void* bytes) override;

protected:
    // Lets a test make allocation fail after `blocks` header arrays and data blocks.
    TWinMIDI(IMIDIPortAccessor* accessor, int blocks);
    // Lets a test choose how long a long message waits for a free output header.
    void setOutputHeaderWait(unsigned ms);
    ~TWinMIDI() override;

    // Drains the input ring into the assembly; the push thread calls it.
    int read(int length, const void* data, bool first, bool second) override;

private:
    struct Private;

    static void MidiInProc(HMIDIIN handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);
    void allocate(int blocks);
    MIDIHDR* freeOutputHeader();
    QUuid portDescriptor(int port, bool output) const;

    Private* d;
};
