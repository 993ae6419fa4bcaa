#pragma once
// Several backends offered as one: their ports one after the other, in the given order.
#include "host/hostmidibackend.h"

#include <memory>
#include <vector>

class CombinedBackend final : public HostMidiBackend {
public:
    explicit CombinedBackend(std::vector<std::unique_ptr<HostMidiBackend>> parts);
    // The last part goes first: input still arriving from a part counts the ports before it.
    ~CombinedBackend() override;

    CombinedBackend(const CombinedBackend&) = delete;
    CombinedBackend& operator=(const CombinedBackend&) = delete;

    QStringList portNames(bool output) const override;
    bool send(int outputIndex, const QByteArray& message) override;
    void setInputHandler(InputHandler handler) override;

private:
    // Where a part's ports of one direction begin now.
    int offsetOf(size_t part, bool output) const;

    std::vector<std::unique_ptr<HostMidiBackend>> m_parts;
};
