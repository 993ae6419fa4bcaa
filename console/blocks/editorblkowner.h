#pragma once
// What the block model needs of the parameter map that owns it.
#include "console/messages/midictrlowner.h"

#include <cstdint>

// A parameter write as the control-surface manager is told of it.
struct REMOTE_CHANGE {
    short type = 0;
    uint8_t address[3] = {0, 0, 0};
    int count = 1;
    int value = 0;  // big-endian number of the parameter's bytes
};

class IEditorBlkOwner : public IMidiCtrlOwner {
public:
    virtual bool IsMultiMap() const = 0;
    // Hands a change notice on to the surface manager.
    virtual void NotifyRemote(const REMOTE_CHANGE& change) = 0;
    // Whether links applied to current values also put their initial data into the
    // initial image.
    virtual bool InitialImageFlag() const = 0;

protected:
    ~IEditorBlkOwner() = default;
};
