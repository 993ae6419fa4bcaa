/*
 * Presents several backends as one flat run of port indices: sending counts an index down to the
 * part that owns it, and input adds the ports of the parts before. The parts are asked for their
 * ports on every call, so an index follows what they report at that moment.
 */
#include "host/app/combinedbackend.h"

CombinedBackend::CombinedBackend(std::vector<std::unique_ptr<HostMidiBackend>> parts)
    : m_parts(std::move(parts))
{
}

CombinedBackend::~CombinedBackend()
{
    // A vector's own destructor promises no order, hence the explicit popping from the back.
    while (!m_parts.empty())
        m_parts.pop_back();
}

QStringList CombinedBackend::portNames(bool output) const
{
    QStringList names;
    for (const auto& part : m_parts)
        names += part->portNames(output);
    return names;
}

bool CombinedBackend::send(int outputIndex, const QByteArray& message)
{
    for (const auto& part : m_parts) {
        const int count = int(part->portNames(true).size());
        // With parts of 2 and 3 outputs, index 3 becomes 1 and goes to the second part; a negative
        // index stops at the first part and is refused.
        if (outputIndex < count)
            return outputIndex >= 0 && part->send(outputIndex, message);
        outputIndex -= count;
    }
    return false;
}

void CombinedBackend::setInputHandler(InputHandler handler)
{
    for (size_t part = 0; part < m_parts.size(); ++part) {
        m_parts[part]->setInputHandler([this, part, handler](int inputIndex, const QByteArray& bytes) {
            if (handler)
                handler(offsetOf(part, false) + inputIndex, bytes);
        });
    }
}

int CombinedBackend::offsetOf(size_t part, bool output) const
{
    int offset = 0;
    for (size_t before = 0; before < part; ++before)
        offset += int(m_parts[before]->portNames(output).size());
    return offset;
}
