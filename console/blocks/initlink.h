#pragma once
// Initial data links: a trigger parameter's new value gives a group of dependent
// parameters new definitions (size, range, styles, name) and optionally new values.
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class CIniFileJob;
class CMidiFormat;

struct INITLINK {
    int16_t addressList = 0;
    int16_t valueMap = 0;
};

// One affected address: (written address AND mask) OR base, byte by byte.
struct RACK_XDK21_CONSOLE_EXPORT INITADRS_DATA {
    int16_t type = 0;
    QByteArray base;
    QByteArray mask;

    // A written address shorter than the base gives nothing to the bytes beyond its end.
    QByteArray Target(const uint8_t* written, int writtenLength) const;
};

struct INITDATAITEM {
    uint8_t size = 0;
    int16_t assignStyle = 0;
    int16_t displayStyle = 0;
    QString name;
    QByteArray minimum, maximum, initial;  // `size` bytes each

    // An initial value beginning with FF means none.
    bool HasInitialValue() const { return !initial.isEmpty() && uint8_t(initial.at(0)) != 0xFF; }
};

struct INITDATA {
    int sendFlag = 0;
    std::vector<INITDATAITEM> items;
};

// Sizes of the parameters that link rows address, from the block model that owns the links.
class IInitLinkTargets {
public:
    // The size of the parameter of message type `type` whose address equals `base` in every
    // byte where `mask` is 0; 0 when there is none.
    virtual int TargetParamSize(int16_t type, const QByteArray& base, const QByteArray& mask) const = 0;

protected:
    ~IInitLinkTargets() = default;
};

class RACK_XDK21_CONSOLE_EXPORT CinitLink {
public:
    CinitLink() = default;
    virtual ~CinitLink();

    // "InitLinkList", "Init adrs", "Init data" and "InitDataMapList", in this order; 0 on any
    // missing entry, an address length of 0, an item of size 0, or (with `targets`) an item
    // larger than the parameter its row addresses. The tables are empty after a failure.
    int LoadInitLinks(const QString& path, const CMidiFormat& formats, const IInitLinkTargets* targets = nullptr);

    int LinkCount() const { return int(m_links.size()); }
    INITLINK GetLink(int n) const;
    // Null when out of range.
    const std::vector<INITADRS_DATA>* GetInitAddresses(int index) const;
    const INITDATA* GetInitData(int index) const;
    // 1 and the data index of the key of `length` value bytes in map `map`, else 0.
    int LookupValue(const uint8_t* value, int length, int map, int* index) const;

    // Link n for the new value of its trigger: the address list and the data that the value
    // chooses; row i of the list takes item i of the data. When the value's own key is not
    // mapped, `byteBefore` (the image byte in front of the trigger, -1 when it has none)
    // followed by the value is tried. 0 when nothing is found.
    int ApplyInitData(int n, const uint8_t* value, int length, int byteBefore,
                      const std::vector<INITADRS_DATA>** addresses, const INITDATA** data) const;

    const QString& Path() const { return m_path; }

private:
    bool LoadLinkList(CIniFileJob& job);
    bool LoadAddressLists(CIniFileJob& job, const CMidiFormat& formats);
    bool LoadDataLists(CIniFileJob& job);
    bool LoadValueMaps(CIniFileJob& job);
    bool ItemsFitTargets(const IInitLinkTargets& targets) const;
    void Clear();

    QString m_path;
    std::vector<INITLINK> m_links;
    std::vector<std::vector<INITADRS_DATA>> m_addressLists;
    std::vector<INITDATA> m_dataLists;
    std::vector<std::map<QString, int16_t>> m_valueMaps;
};

// Value bytes as the key of a value map: two upper-case hex digits each, first byte first.
RACK_XDK21_CONSOLE_EXPORT QString InitValueKey(const uint8_t* bytes, int length);
