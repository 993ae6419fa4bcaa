#include "console/blocks/blocklist.h"

#include "console/definitions/definitionrow.h"
#include "console/messages/midiformat.h"

#include <climits>

namespace {

// Images of one block stay well below this; a larger size is a broken definition.
constexpr int kMaxMemSize = 1 << 20;

// Field positions of a parameter's first row.
enum ParamField { kAddress, kRange, kOffset, kSize, kMin, kMax, kInit, kAssign, kDisplay, kLink, kName };

struct BlockReader {
    CIniFileJob& job;
    int adrsLen;
    BLK* blk;
    qint64* room;  // of the whole list's memory
};

// Takes bytes from the list's memory; false when there is not that much left.
bool Take(BlockReader& r, qint64 bytes)
{
    if (bytes > *r.room)
        return false;
    *r.room -= bytes;
    return true;
}

// What a parameter keeps per instance: minimum, maximum, both styles and the name.
constexpr qint64 kInstanceOverhead = 2 * sizeof(short) + sizeof(QString);

bool ReadRange(BlockReader& r, int i, BLKADRINFO* range)
{
    std::vector<QByteArray> f;
    if (!ReadKeyFields(r.job, ("info" + QByteArray::number(i)).constData(), &f))
        return false;
    int stride = 0;
    if (f.size() < 5 || !FieldHex(f[0], r.adrsLen, &range->low) || !FieldHex(f[1], r.adrsLen, &range->high)
        || !FieldHex(f[2], r.adrsLen, &range->from) || !FieldHex(f[3], r.adrsLen, &range->to)
        || !FieldInt(f[4], &stride) || stride < 0 || stride > 255)
        return false;
    range->stride = uint8_t(stride);
    return true;
}

// A varying byte's instances must be addresses of the range, or a resolved instance
// could lie outside the tables.
bool RangeIsSound(const BLKADRINFO& range)
{
    for (int k = 0; k < range.low.size(); ++k) {
        const auto low = uint8_t(range.low[k]), high = uint8_t(range.high[k]);
        const auto from = uint8_t(range.from[k]), to = uint8_t(range.to[k]);
        if (low > high || from > to)
            return false;
        if (range.Varies(k) && (from < low || to > high))
            return false;
    }
    return true;
}

bool ReadRanges(BlockReader& r, MissingRanges missing)
{
    int count = 0;
    if (!r.job.GetInt("adrsInfoSize", &count) || count < 0 || count > 255)
        return false;
    for (int i = 0; i < count; ++i) {
        BLKADRINFO range;
        if (!ReadRange(r, i, &range)) {
            if (missing == MissingRanges::Skip)
                continue;
            return false;
        }
        if (!RangeIsSound(range))
            return false;
        r.blk->ranges.push_back(range);
    }
    return true;
}

bool ReadByteFields(const std::vector<QByteArray>& f, int first, QByteArray* min, QByteArray* max,
                    QByteArray* init)
{
    return int(f.size()) >= first + 3 && FieldHex(f[first], 1, min) && FieldHex(f[first + 1], 1, max)
           && FieldHex(f[first + 2], 1, init);
}

// Byte b of the parameter for every instance: range tables and both images.
void StoreByte(BLK* blk, BLKPRM* prm, int b, const QByteArray& min, const QByteArray& max, const QByteArray& init)
{
    const BLKADRINFO& range = blk->ranges[prm->range];
    for (int j = 0; j < range.InstanceCount(); ++j) {
        prm->minimum[j * prm->slot + b] = min[0];
        prm->maximum[j * prm->slot + b] = max[0];
        const int at = prm->offset + b + j * range.stride;
        blk->initial[at] = init[0];
        blk->current[at] = init[0];
    }
}

bool ReadParamHead(BlockReader& r, const std::vector<QByteArray>& f, BLKPRM* prm)
{
    int range = 0, offset = 0, size = 0, assign = 0, display = 0, link = 0;
    if (f.size() < size_t(kName) || !FieldHex(f[kAddress], r.adrsLen, &prm->address) || !FieldInt(f[kRange], &range)
        || !FieldInt(f[kOffset], &offset) || !FieldInt(f[kSize], &size) || !FieldInt(f[kAssign], &assign)
        || !FieldInt(f[kDisplay], &display) || !FieldInt(f[kLink], &link))
        return false;
    // The offset is kept in a short.
    if (range < 0 || range >= int(r.blk->ranges.size()) || offset < 0 || offset > SHRT_MAX || size < 1 || size > 255)
        return false;
    const BLKADRINFO& info = r.blk->ranges[range];
    const int instances = info.InstanceCount();
    // Every instance's bytes must lie inside the block's images; instances that share
    // their bytes (stride 0) still each have their range bytes, bounded as images are.
    if (qint64(instances - 1) * info.stride + offset + size > r.blk->MemSize
        || qint64(instances) * size > kMaxMemSize || !Take(r, instances * (2 * qint64(size) + kInstanceOverhead)))
        return false;
    if (assign < SHRT_MIN || assign > SHRT_MAX || display < SHRT_MIN || display > SHRT_MAX || link < -1
        || link > SHRT_MAX)
        return false;
    prm->range = uint8_t(range);
    prm->offset = short(offset);
    prm->size = prm->slot = uint8_t(size);
    prm->initLink = short(link);
    prm->minimum = QByteArray(instances * size, '\0');
    prm->maximum = QByteArray(instances * size, '\0');
    prm->assignStyles.assign(size_t(instances), short(assign));
    prm->dispStyles.assign(size_t(instances), short(display));
    const QString name = f.size() > size_t(kName) ? QString::fromLatin1(f[kName]) : QString("");
    for (int j = 0; j < instances; ++j)
        prm->names.SetAt(j, name);
    return true;
}

bool ReadParams(BlockReader& r, CStrArray* names)
{
    int declared = 0, rows = 0;
    if (!r.job.GetInt("BlkPrmSize", &declared) || !r.job.GetInt("size", &rows) || declared < 0 || rows < 0
        || rows > SHRT_MAX)
        return false;
    r.blk->size = short(rows);
    int row = 0;
    // Reading stops at the end of the rows even when fewer parameters were described.
    for (int p = 0; p < declared && row < rows; ++p) {
        BLKPRM prm;
        for (int b = 0; row < rows && (b == 0 || b < prm.size); ++b, ++row) {
            std::vector<QByteArray> f;
            QByteArray min, max, init;
            if (!ReadRowFields(r.job, row, &f) || (b == 0 && !ReadParamHead(r, f, &prm))
                || !ReadByteFields(f, kMin, &min, &max, &init))
                return false;
            StoreByte(r.blk, &prm, b, min, max, init);
        }
        if (names)
            names->SetAt(names->Count(), prm.names.At(0));
        // An address is found as the first parameter that has it.
        if (!r.blk->paramRows.contains(prm.address))
            r.blk->paramRows.insert(prm.address, int(r.blk->params.size()));
        r.blk->params.push_back(std::move(prm));
    }
    return true;
}

bool ReadBlock(CIniFileJob& job, const CMidiFormat& formats, const QByteArray& section, MissingRanges missing,
               qint64* room, BLK* blk, CStrArray* names)
{
    int midi = 0;
    BlockReader reader{job, 0, blk, room};
    if (!job.SelectSection(section.constData()) || !job.GetInt("MemSize", &blk->MemSize) || blk->MemSize < 0
        || blk->MemSize > kMaxMemSize || !Take(reader, 3 * qint64(blk->MemSize)) || !job.GetInt("midi", &midi))
        return false;
    blk->midi = short(midi & 0xFF);
    const int adrsLen = formats.AddressLength(blk->midi);
    if (adrsLen == 0)
        return false;
    int midiformat = blk->midi;
    job.GetInt("midiformat", &midiformat);
    // The parameters are sent with their own addresses: the send type may not need more bytes.
    if (midiformat < 0 || midiformat >= formats.MidiTypeCount() || formats.AddressLength(midiformat) > adrsLen)
        return false;
    blk->midiformat = short(midiformat);
    blk->initial = QByteArray(blk->MemSize, '\0');
    blk->current = blk->initial;
    blk->third = blk->initial;
    reader.adrsLen = adrsLen;
    char name[kDefinitionRowSize];
    if (!ReadRanges(reader, missing) || !job.GetString("Name", name))
        return false;
    blk->Name = QString::fromLatin1(name);
    return ReadParams(reader, names);
}

}  // namespace

bool LoadBlockList(CIniFileJob& job, const CMidiFormat& formats, MissingRanges missing, std::vector<BLK>* blocks,
                   std::vector<CStrArray>* names)
{
    std::vector<QByteArray> sections;
    if (!ReadNameList(job, "block_list", &sections))
        return false;
    blocks->clear();
    blocks->reserve(sections.size());
    if (names) {
        names->clear();
        names->resize(sections.size());
    }
    qint64 room = kMaxMapMemory;
    for (size_t i = 0; i < sections.size(); ++i) {
        BLK blk;
        if (!ReadBlock(job, formats, sections[i], missing, &room, &blk, names ? &(*names)[i] : nullptr))
            return false;
        blocks->push_back(std::move(blk));
    }
    return true;
}
