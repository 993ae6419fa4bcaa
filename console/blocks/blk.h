#pragma once
// Records of one map's memory: blocks, their address ranges and their parameters.
#include "console/definitions/strarray.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

// What one map's memory may take in all: the blocks' images with their per-instance
// parameter data, and apart from them the voice memory's images. A definition that asks
// for more fails its load.
inline constexpr qint64 kMaxMapMemory = qint64(16) << 20;

// One address range of a block. An address lies in it when low[k] <= a[k] <= high[k]
// for every byte; bytes where from and to differ vary between instances.
struct RACK_XDK21_CONSOLE_EXPORT BLKADRINFO {
    QByteArray low, high, from, to;  // address length bytes each
    uint8_t stride = 0;              // bytes between two instances in the images

    bool Holds(const uint8_t* address) const;
    bool Varies(int k) const { return from.at(k) != to.at(k); }
    int InstanceCount() const;
};

struct BLKPRM {
    QByteArray address;  // instance 0: every varying byte at its low value
    uint8_t range = 0;   // index into the block's ranges
    short offset = 0;    // of the first byte within an instance
    uint8_t size = 0;    // bytes of the value; links may change it
    uint8_t slot = 0;    // bytes per instance in minimum and maximum: the defined size
    short initLink = -1;
    QByteArray minimum, maximum;  // slot bytes per instance
    CStrArray names;              // one per instance
    std::vector<short> assignStyles, dispStyles;  // one per instance; display -1 for none
};

struct BLK {
    int MemSize = 0;
    short midi = 0;        // message type that addresses match under
    short midiformat = 0;  // message type the block's parameters are sent with
    short size = 0;        // parameter rows of the block section
    std::vector<BLKADRINFO> ranges;
    QString Name;
    QByteArray initial, current, third;  // MemSize bytes each
    std::vector<BLKPRM> params;
    QHash<QByteArray, int> paramRows;  // instance 0 address -> first parameter with it
    // Reported by the memory API; no definition key fills them.
    int attribute = 0;
    int attribute2 = 0;
    const uint8_t* attributeByte = nullptr;
};

struct PRM_INFO {
    uint8_t size = 0;
    short initLink = -1;
    short assignStyle = 0;
    short dispStyle = -1;
    QString name;
    const uint8_t* minimum = nullptr;  // size bytes of the instance
    const uint8_t* maximum = nullptr;
};
