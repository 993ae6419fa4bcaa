#pragma once
// What the definition-driven helpers of a parameter map need of the map's image and
// change queue. The map implements it; tests stand in with a real block image.
#include <QByteArray>

#include <cstdint>

class IParamImage {
public:
    // The parameter's bytes in the current image and its size; false when the address
    // (of the message type's address length) names no parameter.
    virtual bool GetParamData(int type, const uint8_t* address, uint8_t** data, int* size) = 0;
    // Tells observers that the parameter at (high, middle, low) changed.
    virtual void QueueChange(uint8_t high, uint8_t middle, uint8_t low) = 0;

protected:
    ~IParamImage() = default;
};

// Queues the change of a three-byte address; missing bytes count as 0.
inline void QueueAddressChange(IParamImage& image, const QByteArray& address)
{
    auto byte = [&address](int i) { return i < address.size() ? uint8_t(address.at(i)) : uint8_t(0); };
    image.QueueChange(byte(0), byte(1), byte(2));
}
