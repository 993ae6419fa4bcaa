/*
 * Reads the tables that tie a trigger parameter's value to definitions for dependent parameters,
 * and looks them up for a new value. A link holds two indices, one for an address list and one for
 * a value map; the map turns the value, written as a hex key, into the index of a data list.
 * ApplyInitData follows that path and hands out pointers into the tables, which the next load
 * makes invalid. A load that fails at any step leaves nothing to look up.
 */
#include "console/blocks/initlink.h"

#include "console/definitions/buffers.h"
#include "console/definitions/definitionlist.h"
#include "console/messages/midiformat.h"

#include <cstdint>
#include <cstring>

namespace {

// Indices and styles from the file are held as int16_t; checking first keeps one such as 70000
// from being wrapped to 4464 by the cast.
bool FitsInt16(int value)
{
    return value >= INT16_MIN && value <= INT16_MAX;
}

// Byte `b` of the minimum, maximum and initial value from the tokens that follow.
bool ReadRangeBytes(CIniFileJob& job, INITDATAITEM* item, int b)
{
    char hex[kDefinitionRowSize];
    for (QByteArray* bytes : {&item->minimum, &item->maximum, &item->initial}) {
        job.NextToken(hex);
        QByteArray one;
        if (!HexBytes(hex, 1, &one))
            return false;
        (*bytes)[b] = one.at(0);
    }
    return true;
}

// Token order in the row: size in hex, first byte of minimum, maximum and initial value, assign
// style, display style, name. The reads must keep this order because each takes the next token.
bool ReadFirstItemRow(CIniFileJob& job, const char* row, INITDATAITEM* item)
{
    const int size = job.FirstTokenHex(row, kRowDelimiters);
    // The size must fit the item's uint8_t, and a size of 0 would keep ReadDataSection from moving
    // on to the next row.
    if (size < 1 || size > UINT8_MAX)
        return false;
    item->size = uint8_t(size);
    // Zero filling matters because ReadDataSection leaves the bytes of an unreadable or absent row
    // as they are.
    item->minimum = item->maximum = item->initial = QByteArray(size, '\0');
    if (!ReadRangeBytes(job, item, 0))
        return false;
    const int assign = job.NextTokenInt();
    const int display = job.NextTokenInt();
    char name[kDefinitionRowSize];
    job.NextToken(name);
    if (!FitsInt16(assign) || !FitsInt16(display) || std::strlen(name) >= size_t(kSectionNameSlot))
        return false;
    item->assignStyle = int16_t(assign);
    item->displayStyle = int16_t(display);
    item->name = QString::fromLatin1(name);
    return true;
}

bool ReadDataSection(CIniFileJob& job, const QByteArray& name, INITDATA* data)
{
    char row[kDefinitionRowSize];
    int rows = 0;
    if (!job.SelectSection(name.constData()) || !job.GetString("prmSize", row) || !job.GetInt("size", &rows))
        return false;
    // The first token of prmSize is the number of items and the second the send flag; both must be
    // taken before the loop reuses the row buffer.
    const int items = job.FirstTokenInt(row, kRowDelimiters);
    data->sendFlag = job.NextTokenInt();
    int r = 0;
    while (int(data->items.size()) < items && r < rows) {
        INITDATAITEM item;
        if (!ReadRow(job, r, row) || !ReadFirstItemRow(job, row, &item))
            return false;
        // Each further byte has a row of its own: a skipped token, then min, max and initial value.
        for (int b = 1; b < item.size && r + b < rows; ++b) {
            if (ReadRow(job, r + b, row)) {
                char skipped[kDefinitionRowSize];
                job.FirstToken(row, kRowDelimiters, skipped);
                if (!ReadRangeBytes(job, &item, b))
                    return false;
            }
        }
        // An item fills as many rows as it has bytes: one of size 2 at row 0 uses rows 0 and 1,
        // and the next item starts at row 2.
        r += item.size;
        data->items.push_back(std::move(item));
    }
    return true;
}

}  // namespace

QByteArray INITADRS_DATA::Target(const uint8_t* written, int writtenLength) const
{
    QByteArray target(base.size(), '\0');
    // Where a mask bit is 0 the base alone decides. Written 02 01 05 with mask 00 FF 00 and base
    // 03 00 04 gives 03 01 04: only the middle byte comes from the written address. The mask must
    // be at least as long as the base.
    for (int k = 0; k < base.size(); ++k) {
        const uint8_t own = k < writtenLength ? written[k] : 0;
        target[k] = char((own & uint8_t(mask.at(k))) | uint8_t(base.at(k)));
    }
    return target;
}

QString InitValueKey(const uint8_t* bytes, int length)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), qMax(0, length)).toHex().toUpper());
}

CinitLink::~CinitLink() = default;

void CinitLink::Clear()
{
    m_links.clear();
    m_addressLists.clear();
    m_dataLists.clear();
    m_valueMaps.clear();
}

int CinitLink::LoadInitLinks(const QString& path, const CMidiFormat& formats, const IInitLinkTargets* targets)
{
    m_path = path;
    Clear();
    CIniFileJob job(path);
    // The check against the targets comes last because it follows links through all the other
    // tables. The first step to fail skips the rest, and the partly filled tables are cleared.
    const bool loaded = job.IsOpen() && LoadLinkList(job) && LoadAddressLists(job, formats) && LoadDataLists(job)
                        && LoadValueMaps(job) && (!targets || ItemsFitTargets(*targets));
    if (!loaded)
        Clear();
    return loaded ? 1 : CIniFileJob::Fail();
}

bool CinitLink::LoadLinkList(CIniFileJob& job)
{
    int count = 0;
    if (!SelectList(job, "InitLinkList", &count))
        return false;
    for (int n = 0; n < count; ++n) {
        char row[kDefinitionRowSize];
        if (!ReadRow(job, n, row))
            return false;
        const int addressList = job.FirstTokenInt(row, kRowDelimiters);
        const int valueMap = job.NextTokenInt();
        // Only the width is checked here. An index that names no list is kept, and ApplyInitData
        // returns 0 for that link.
        if (!FitsInt16(addressList) || !FitsInt16(valueMap))
            return false;
        m_links.push_back(INITLINK{int16_t(addressList), int16_t(valueMap)});
    }
    return true;
}

bool CinitLink::LoadAddressLists(CIniFileJob& job, const CMidiFormat& formats)
{
    std::vector<QByteArray> names;
    if (!ReadNameList(job, "Init adrs", &names))
        return false;
    for (const QByteArray& name : names) {
        int count = 0;
        if (!SelectList(job, name.constData(), &count))
            return false;
        std::vector<INITADRS_DATA> rows;
        for (int i = 0; i < count; ++i) {
            char row[kDefinitionRowSize];
            char base[kDefinitionRowSize];
            char mask[kDefinitionRowSize];
            if (!ReadRow(job, i, row))
                return false;
            INITADRS_DATA entry;
            const int type = job.FirstTokenInt(row, kRowDelimiters);
            job.NextToken(base);
            job.NextToken(mask);
            // The message type decides how many bytes base and mask have, so it is read first;
            // both are read with the same length, which Target relies on.
            const short length = formats.AddressLength(type);
            if (length == 0 || !HexBytes(base, length, &entry.base) || !HexBytes(mask, length, &entry.mask))
                return false;
            entry.type = int16_t(type);
            rows.push_back(entry);
        }
        m_addressLists.push_back(std::move(rows));
    }
    return true;
}

bool CinitLink::LoadDataLists(CIniFileJob& job)
{
    std::vector<QByteArray> names;
    if (!ReadNameList(job, "Init data", &names))
        return false;
    for (const QByteArray& name : names) {
        INITDATA data;
        if (!ReadDataSection(job, name, &data))
            return false;
        m_dataLists.push_back(std::move(data));
    }
    return true;
}

bool CinitLink::LoadValueMaps(CIniFileJob& job)
{
    std::vector<QByteArray> names;
    if (!ReadNameList(job, "InitDataMapList", &names))
        return false;
    for (const QByteArray& name : names) {
        int count = 0;
        if (!SelectList(job, name.constData(), &count))
            return false;
        std::map<QString, int16_t> map;
        for (int i = 0; i < count; ++i) {
            char row[kDefinitionRowSize];
            if (!ReadRow(job, i, row))
                return false;
            QString key;
            job.FirstTokenString(row, kRowDelimiters, key);
            const int index = job.NextTokenInt();
            if (!FitsInt16(index))
                return false;
            map.emplace(key, int16_t(index));  // a repeated key keeps its first row
        }
        m_valueMaps.push_back(std::move(map));
    }
    return true;
}

// Every item that a link can give to row i must fit the parameter that row addresses.
bool CinitLink::ItemsFitTargets(const IInitLinkTargets& targets) const
{
    for (const INITLINK& link : m_links) {
        const auto* rows = GetInitAddresses(link.addressList);
        if (!rows || link.valueMap < 0 || link.valueMap >= int(m_valueMaps.size()))
            continue;
        // Each target's size once per link, however many values the link maps.
        std::vector<int> sizes;
        sizes.reserve(rows->size());
        for (const INITADRS_DATA& row : *rows)
            sizes.push_back(targets.TargetParamSize(row.type, row.base, row.mask));
        for (const auto& entry : m_valueMaps[size_t(link.valueMap)]) {
            const INITDATA* data = GetInitData(entry.second);
            if (!data)
                continue;
            // Rows and items pair by position, and the surplus of the longer list is not compared.
            // With target sizes 1 and 2, items of sizes 1 and 3 fail because 3 is more than 2; a
            // target size of 0 means no parameter and is passed over.
            for (size_t i = 0; i < sizes.size() && i < data->items.size(); ++i) {
                if (sizes[i] > 0 && data->items[i].size > sizes[i])
                    return false;
            }
        }
    }
    return true;
}

INITLINK CinitLink::GetLink(int n) const
{
    return n >= 0 && n < LinkCount() ? m_links[size_t(n)] : INITLINK{};
}

const std::vector<INITADRS_DATA>* CinitLink::GetInitAddresses(int index) const
{
    return index >= 0 && index < int(m_addressLists.size()) ? &m_addressLists[size_t(index)] : nullptr;
}

const INITDATA* CinitLink::GetInitData(int index) const
{
    return index >= 0 && index < int(m_dataLists.size()) ? &m_dataLists[size_t(index)] : nullptr;
}

int CinitLink::LookupValue(const uint8_t* value, int length, int map, int* index) const
{
    if (map < 0 || map >= int(m_valueMaps.size()) || !value || length <= 0)
        return 0;
    const auto& values = m_valueMaps[size_t(map)];
    const auto it = values.find(InitValueKey(value, length));
    if (it == values.end())
        return 0;
    *index = it->second;
    return 1;
}

int CinitLink::ApplyInitData(int n, const uint8_t* value, int length, int byteBefore,
                             const std::vector<INITADRS_DATA>** addresses, const INITDATA** data) const
{
    if (n < 0 || n >= LinkCount())
        return 0;
    const INITLINK link = m_links[size_t(n)];
    const auto* rows = GetInitAddresses(link.addressList);
    if (!rows)
        return 0;
    int index = 0;
    bool found = LookupValue(value, length, link.valueMap, &index);
    // Value 05 behind an image byte 01 is tried as "05" first and then as "0105". A byteBefore
    // outside 0 to 255 means there is nothing to put in front.
    if (!found && byteBefore >= 0 && byteBefore <= 0xFF && value && length > 0) {
        QByteArray key(1, char(byteBefore));
        key.append(reinterpret_cast<const char*>(value), length);
        found = LookupValue(reinterpret_cast<const uint8_t*>(key.constData()), int(key.size()), link.valueMap, &index);
    }
    // When the value's own key is found but names no data list, the result is 0; the longer key is
    // not tried in that case.
    const INITDATA* chosen = found ? GetInitData(index) : nullptr;
    if (!chosen)
        return 0;
    *addresses = rows;
    *data = chosen;
    return 1;
}
