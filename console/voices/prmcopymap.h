#pragma once
// What applying copy rules needs of the parameter map that runs them.
#include "console/blocks/paramimage.h"

#include <cstdint>

class IPrmCopyMap : public IParamImage {
public:
    // Copies go from the voice map's voice memory; without a voice map nothing is copied.
    virtual bool HasVoiceMap() const = 0;
    // The bytes of a parameter of stored voice `voice` of `category` in the voice map.
    virtual bool FindVoiceParam(int category, int voice, int type, const uint8_t* address, int length,
                                const uint8_t** data, int* size) = 0;
    // Writes the parameter's size bytes of `value` into the image: no links, nothing sent,
    // the special parameter functions of the address still run.
    virtual bool WriteParamQuiet(int type, const uint8_t* address, const uint8_t* value) = 0;
    // Sends `size` bytes of a parameter to the device.
    virtual void SendParam(int type, const uint8_t* address, const uint8_t* data, int size) = 0;
    // While set, applying a rule sends the destinations' bytes instead of copying.
    virtual bool TransmitFlag() const = 0;
    virtual void ClearTransmitFlag() = 0;

protected:
    ~IPrmCopyMap() = default;
};
