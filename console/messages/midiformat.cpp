/*
 * Loads two tables from one definition file: message types, which name four formats each by index,
 * and the formats with their templates and byte positions. Keys are read as int, tested by Fits
 * and only then narrowed by ToFormat, and a load stands only if the types' indices land in the
 * format table. Message builders rely on these checks and do not test positions again. A failed
 * load leaves both tables empty.
 */
#include "console/messages/midiformat.h"

#include "console/definitions/buffers.h"
#include "console/definitions/definitionlist.h"
#include "console/definitions/inifilejob.h"

#include <climits>
#include <cstring>

namespace {

constexpr int kRowSize = kDefinitionRowSize;

bool FitsShort(int value)
{
    return value >= SHRT_MIN && value <= SHRT_MAX;
}

// Holds the keys as int, so that Fits still sees values which the narrower fields of MIDI_FRMT
// would wrap.
struct FormatKeys {
    int midiType = 0, length = 0, deviceNumPos = 0, byteCountPos = 0, adrsPos = 0;
    int checksumStart = 0, checksumCount = 0, header = 0, adrsLen = 0, modifyFlag = 0;
    int dataPos = 0, dataLenStatus = 0, dataStatus = 0, dataOffset = 0;
    QByteArray tmpl;
};

bool ReadTemplate(CIniFileJob& job, FormatKeys* keys)
{
    char row[kRowSize];
    char hex[kRowSize];
    if (!job.GetString("midi_format", row))
        return false;
    // FirstTokenInt starts the row that NextToken continues, so the length must be read before the
    // hex bytes it measures.
    keys->length = job.FirstTokenInt(row, kRowDelimiters);
    return keys->length > 0 && job.NextToken(hex) && HexBytes(hex, keys->length, &keys->tmpl);
}

bool ReadFormatKeys(CIniFileJob& job, FormatKeys* keys)
{
    char checksum[kRowSize];
    if (!job.GetInt("midi_type", &keys->midiType) || !ReadTemplate(job, keys)
        || !job.GetInt("device_num_pos", &keys->deviceNumPos) || !job.GetInt("byte_count_pos", &keys->byteCountPos)
        || !job.GetInt("adrs_pos", &keys->adrsPos) || !job.GetString("checksum", checksum)
        || !job.GetInt("header", &keys->header) || !job.GetInt("adrsLen", &keys->adrsLen)
        || !job.GetInt("modify_flag", &keys->modifyFlag))
        return false;
    keys->checksumStart = job.FirstTokenInt(checksum, kRowDelimiters);
    keys->checksumCount = job.NextTokenInt();
    // These four keys may be missing: their results are not checked, while a missing key above
    // fails the format.
    job.GetInt("data_pos", &keys->dataPos);
    job.GetInt("data_len_status", &keys->dataLenStatus);
    job.GetInt("data_status", &keys->dataStatus);
    job.GetInt("data_offset", &keys->dataOffset);
    return true;
}

// Every position must lie inside the shortest message the format can build, so that
// no build writes outside its buffer.
bool Fits(const FormatKeys& k)
{
    if (k.midiType < 0 || k.midiType > 255 || k.checksumCount < 0 || k.checksumCount > 255)
        return false;
    for (int value : {k.length, k.deviceNumPos, k.byteCountPos, k.adrsPos, k.checksumStart, k.adrsLen, k.dataPos,
                      k.dataLenStatus, k.dataStatus, k.dataOffset}) {
        if (!FitsShort(value))
            return false;
    }
    if (k.adrsPos < 0 || k.adrsLen < 0)
        return false;
    // This must agree with MessageLength for no data, which sizes the buffer. With adrsPos 5,
    // adrsLen 3 and a checksum it is 5 + 3 + 1 + 1 = 10, so a single byte may sit at 9 at most.
    const int shortest = k.adrsPos + k.adrsLen + (k.checksumStart != -1 ? 1 : 0) + 1;
    // The count takes two bytes, so in a shortest message of 10 its position may be 8 at most.
    const bool byteCountFits = k.byteCountPos == -1 || (k.byteCountPos >= 0 && k.byteCountPos + 1 < shortest);
    // The start may equal the end of the address, which sums zero bytes when there is no data.
    // Beyond that the byte count for the checksum could turn negative.
    const bool checksumFits = k.checksumStart == -1 || (k.checksumStart >= 0 && k.checksumStart <= k.adrsPos + k.adrsLen);
    const bool partByteFits = k.dataPos == 0 || (k.dataPos > 0 && k.dataPos < shortest);
    return shortest <= SHRT_MAX && k.length <= shortest && k.deviceNumPos >= 0 && k.deviceNumPos < shortest
           && byteCountFits && checksumFits && partByteFits;
}

MIDI_FRMT ToFormat(const FormatKeys& k)
{
    MIDI_FRMT f;
    f.midi_type = uint8_t(k.midiType);
    f.tmpl = k.tmpl;
    f.len = short(k.length);
    f.device_num_pos = short(k.deviceNumPos);
    f.byte_count_pos = short(k.byteCountPos);
    f.adrs_pos = short(k.adrsPos);
    f.checksum_start = short(k.checksumStart);
    f.checksum_count = uint8_t(k.checksumCount);
    f.header = k.header;
    f.adrsLen = short(k.adrsLen);
    f.modify_flag = k.modifyFlag;
    f.data_pos = short(k.dataPos);
    f.data_len_status = short(k.dataLenStatus);
    f.data_status = short(k.dataStatus);
    f.data_offset = short(k.dataOffset);
    return f;
}

}  // namespace

CMidiFormat::~CMidiFormat() = default;

bool CMidiFormat::LoadMidiFormats(const QString& path)
{
    m_path = path;
    m_types.clear();
    m_formats.clear();
    if (LoadTypes(path) && LoadFormats(path) && TypesNameFormats())
        return true;
    // The loaders append straight to the members, so a failure halfway leaves rows that have to be
    // dropped.
    m_types.clear();
    m_formats.clear();
    return false;
}

bool CMidiFormat::LoadTypes(const QString& path)
{
    CIniFileJob job(path);
    int count = 0;
    if (!job.IsOpen() || !SelectList(job, "midi_format", &count))
        return CIniFileJob::Fail();
    for (int i = 0; i < count; ++i) {
        char row[kRowSize];
        if (!ReadRow(job, i, row))
            return CIniFileJob::Fail();
        int bytes[4];
        bytes[0] = job.FirstTokenInt(row, kRowDelimiters);
        for (int b = 1; b < 4; ++b)
            bytes[b] = job.NextTokenInt();
        // Each index is kept in one byte; 256 would wrap to 0 and name the wrong format.
        for (int b : bytes) {
            if (b < 0 || b > 255)
                return CIniFileJob::Fail();
        }
        m_types.push_back(MIDI_TYPE{uint8_t(bytes[0]), uint8_t(bytes[1]), uint8_t(bytes[2]), uint8_t(bytes[3])});
    }
    return true;
}

bool CMidiFormat::LoadFormats(const QString& path)
{
    CIniFileJob job(path);
    std::vector<QByteArray> names;
    if (!job.IsOpen() || !ReadNameList(job, "midi_format_list", &names))
        return CIniFileJob::Fail();
    for (const QByteArray& name : names) {
        FormatKeys keys;
        if (!job.SelectSection(name.constData()) || !ReadFormatKeys(job, &keys) || !Fits(keys))
            return CIniFileJob::Fail();
        m_formats.push_back(ToFormat(keys));
    }
    return true;
}

bool CMidiFormat::TypesNameFormats() const
{
    // Runs after both loads, since types are read before the number of formats is known.
    for (const MIDI_TYPE& t : m_types) {
        for (uint8_t f : {t.paramFormat, t.spareFormat, t.requestFormat, t.dumpFormat}) {
            if (f >= m_formats.size())
                return false;
        }
    }
    return true;
}

MIDI_TYPE CMidiFormat::GetMidiType(int i) const
{
    return i >= 0 && i < MidiTypeCount() ? m_types[size_t(i)] : MIDI_TYPE{};
}

MIDI_FRMT CMidiFormat::GetMidiFormat(int i) const
{
    return i >= 0 && i < FormatCount() ? m_formats[size_t(i)] : MIDI_FRMT{};
}

short CMidiFormat::AddressLength(int type) const
{
    if (type < 0 || type >= MidiTypeCount())
        return 0;
    // The format index needs no test here, because TypesNameFormats proved it at loading. The
    // result can also be 0 for a valid type whose format has no address.
    return m_formats[m_types[size_t(type)].paramFormat].adrsLen;
}

int CMidiFormat::MessageLength(const MIDI_FRMT& format, int dataLength)
{
    // 0 tells the builder that there is no message to make. The last 1 in the sum below is the end
    // byte.
    if (dataLength < 0 || format.len <= 0)
        return 0;
    return format.adrs_pos + format.adrsLen + dataLength + (format.checksum_start != -1 ? 1 : 0) + 1;
}

uint8_t SysExChecksum(const uint8_t* bytes, int count)
{
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    // The negated sum, cut to seven bits, brings the total to a multiple of 128: 41 10 05 hex add
    // up to 56, which gives 2A. A sum already at such a multiple gives 0.
    return uint8_t(-sum & 0x7F);
}
