#include "transport/midifactories.h"

#include "transport/winmidi.h"
#include "transport/winportaccessor.h"

#include <new>

namespace {

// What a caller gets when no back end could be made: it opens and sends nothing.
class InvalidTransport final : public TMIDITransport {
public:
    InvalidTransport() : TMIDITransport(nullptr) {}
    ~InvalidTransport() override = default;

    bool valid() const override { return false; }
    int numberOfInputs() const override { return 0; }
    int numberOfOutputs() const override { return 0; }
    QUuid getInpPortDescriptor(int) const override { return QUuid(); }
    QUuid getOutPortDescriptor(int) const override { return QUuid(); }
    void* openInput(int) override { return nullptr; }
    int closeInput() override { return -1; }
    void* openOutput(int) override { return nullptr; }
    int closeOutput() override { return -1; }
    bool outputData(int, const void*) override { return false; }
};

} // namespace

IMIDIPortAccessor* MIDIPortAccessor(const QString& domain, const QString& product)
{
    auto* accessor = new (std::nothrow) WinIMIDIPortAccessor(domain, product);
    if (accessor)
        accessor->init();
    return accessor;
}

TMIDITransport& MIDITransportInstance(IMIDIPortAccessor* accessor)
{
    if (auto* backEnd = new (std::nothrow) TWinMIDI(accessor))
        return *backEnd;
    // Shared by every caller: each gets a use of its own, so Release never deletes it.
    static InvalidTransport invalid;
    invalid.AddRef();
    return invalid;
}
