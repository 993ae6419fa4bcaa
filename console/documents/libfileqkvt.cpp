/*
 * Converts between a map's voices and a chunked library image. The constructor reads the layout
 * from the map's definition file and takes size and header from the template file; until that
 * succeeds the object is not valid. A voice is reached from its category to a pair of chunks, then
 * through the catalogue to an entry, whose offset leads to the data. Loading checks the header,
 * keeps the image in m_image and copies its voices into the map; saving fills a fresh copy of the
 * template from the map and leaves m_image alone.
 */
#include "console/documents/libfileqkvt.h"

#include "console/definitions/definitionrow.h"
#include "console/definitions/libraryfolder.h"
#include "console/documents/librarylayout.h"
#include "console/documents/savedfile.h"
#include "console/documents/voicerecord.h"
#include "console/map/prmctrl.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

const uint8_t* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

// The caller makes sure that four bytes exist at `at`. The top byte is widened before the shift,
// so values from 0x80000000 up stay positive. Bytes 00 01 02 03 give 66051.
qint64 BigEndian32(const QByteArray& image, int at)
{
    const uint8_t* b = Bytes(image) + at;
    return qint64(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
}

// `ok` is cleared when the key is missing and otherwise left alone, so several reads can share one
// flag. A value without any token gives a null text and does not clear it.
QString FirstToken(CIniFileJob& job, const char* key, bool* ok)
{
    char value[kDefinitionRowSize];
    QString text;
    if (!job.GetString(key, value))
        *ok = false;
    else
        job.FirstTokenString(value, kRowDelimiters, text);
    return text;
}

}  // namespace

// The map is held by reference and must outlive this object. An image size of 0 is what IsValid
// reports as failure.
CLibFileQKVT::CLibFileQKVT(CPrmCtrl& map, const QString& path) : m_map(map), m_path(path)
{
    if (!LoadLayout())
        m_imageSize = 0;
}

CLibFileQKVT::~CLibFileQKVT() = default;

bool CLibFileQKVT::LoadLayout()
{
    CIniFileJob job(m_map.DefinitionPath());
    bool ok = job.IsOpen() && job.SelectSection("QKVT_Format");
    if (!ok)
        return false;
    m_dataFile = FirstToken(job, "DataFile", &ok);
    char duplicate[kDefinitionRowSize];
    // Empty for none: the reader gives no value then.
    if (job.GetString("DuplicateFile", duplicate))
        job.FirstTokenString(duplicate, kRowDelimiters, m_duplicateFile);
    if (!ok || !job.GetInt("FileHeaderSize", &m_headerSize) || !job.GetInt("ChunkInformationSize", &m_catalogueSize) ||
        m_headerSize < 0 || m_catalogueSize < 0)
        return false;
    std::vector<QByteArray> fields;
    int count = 0;
    // The root row gives a name, a four-byte chunk id and the position of the flag byte within a
    // root entry.
    if (!job.SelectSection("QKVT_CHUNK_INFO") || !ReadKeyFields(job, "root", &fields) || fields.size() < 3 ||
        fields[1].size() != kIdSize || !FieldInt(fields[2], &m_flagPosition) || !job.GetInt("size", &count))
        return false;
    m_rootName = fields[0];
    m_rootId = fields[1];
    for (int i = 0; i < count; ++i) {
        if (!ReadRowFields(job, i, &fields) || fields.size() < 2 || fields[0].size() != kIdSize ||
            fields[1].size() != kIdSize)
            return false;
        // The first id names the chunk with the voice names, the second the chunk with their data.
        // The pair's index also serves as block list number when records are built or stored.
        m_pairs.push_back({fields[0], fields[1]});
    }
    if (!job.SelectSection("QKVT_DATA_INFO") || !job.GetInt("size", &count))
        return false;
    for (int i = 0; i < count; ++i) {
        Category c;
        // Checked here once, so that later code can index m_pairs with c.pair directly. This is
        // why the pairs must be read before the categories.
        if (!ReadRowFields(job, i, &fields) || fields.size() < 2 || !FieldInt(fields[0], &c.pair) ||
            !FieldInt(fields[1], &c.first) || c.pair < 0 || c.pair >= int(m_pairs.size()) || c.first < 0)
            return false;
        m_categories.push_back(c);
    }
    QByteArray image;
    // The sum is taken in 64 bits. Once it is known to be below the image size, which ReadTemplate
    // limits, the int sum for m_templateHeader cannot overflow.
    if (!ReadTemplate(&image) || image.size() <= qint64(m_headerSize) + m_catalogueSize)
        return false;
    m_imageSize = int(image.size());
    m_templateHeader = image.left(m_headerSize + m_catalogueSize);
    return true;
}

// A file of the map's folder; names that would leave the data folder give nothing.
QString CLibFileQKVT::DataPath(const QString& name) const
{
    if (name.isEmpty())
        return QString();
    // ResolveDataPath takes relative paths only. A definition file outside the data folder gives a
    // path starting with "..", which it refuses.
    const QString folder = QDir(DataFolder()).relativeFilePath(QFileInfo(m_map.DefinitionPath()).absolutePath());
    return ResolveDataPath(folder + "/" + name);
}

bool CLibFileQKVT::ReadTemplate(QByteArray* image) const
{
    QFile file(DataPath(m_dataFile));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxImageSize)
        return false;
    *image = file.readAll();
    return true;
}

bool CLibFileQKVT::CheckHeader(const QByteArray& image) const
{
    // The whole header and catalogue must equal the template's byte for byte, so an accepted image
    // has its chunks at the template's offsets. A longer image passes.
    return IsValid() && image.size() >= m_imageSize && image.startsWith(m_templateHeader);
}

int CLibFileQKVT::FindChunk(const QByteArray& image, const QByteArray& id) const
{
    const int end = std::min<qint64>(qint64(m_headerSize) + m_catalogueSize, image.size());
    // Entries start one byte after the header, each with four id bytes and four offset bytes. With
    // a header of 64 bytes the first id is at 65, its offset at 69 and the next id at 73.
    for (int at = m_headerSize + 1; at < end && at + kCatalogueEntrySize <= image.size(); at += kCatalogueEntrySize) {
        if (image.mid(at, kIdSize) != id)
            continue;
        // The catalogue points at the chunk's header, and the body follows it: offset 1000 gives
        // 1032. The first entry with the id decides, even if its offset is out of range.
        const qint64 body = BigEndian32(image, at + kIdSize) + kChunkHeaderSize;
        return body < image.size() ? int(body) : -1;
    }
    return -1;
}

int CLibFileQKVT::EntryOffset(const QByteArray& image, const QByteArray& id, int entry) const
{
    const int body = FindChunk(image, id);
    // Entry 3 of a body at 1032 lies at 1032 + 3 * 32 = 1128. A missing chunk makes this sum
    // meaningless, so `body` is tested before it is used.
    const qint64 at = qint64(body) + qint64(entry) * kEntrySize;
    return body >= 0 && entry >= 0 && at + kEntrySize <= image.size() ? int(at) : -1;
}

int CLibFileQKVT::VoiceCountOf(int category) const
{
    // A category without a record counts as having no voices. The loops in BuildImage rely on
    // this: they use `info` without a test because their bodies run only when it exists.
    const VCEMEM_INFO* info = m_map.GetCategoryRecord(category);
    return info ? int(info->images.size()) : 0;
}

int CLibFileQKVT::RecordSize(int blockList) const
{
    return VoiceRecordSize(m_map, blockList);
}

bool CLibFileQKVT::VoiceData(const QByteArray& image, int category, int voice, int* offset, int* size) const
{
    if (category < 0 || category >= int(m_categories.size()) || voice < 0 || voice >= VoiceCountOf(category))
        return false;
    const Category& c = m_categories[size_t(category)];
    const int entry = EntryOffset(image, m_pairs[size_t(c.pair)].dataId, c.first + voice);
    const int body = FindChunk(image, m_pairs[size_t(c.pair)].dataId);
    if (entry < 0)
        return false;
    // Bytes 8 to 11 of the entry hold an offset from the start of the chunk, not of its body, so
    // the header size is taken off again. A body at 1032 and an offset of 64 give 1064.
    const qint64 at = qint64(body) - kChunkHeaderSize + BigEndian32(image, entry + 8);
    *size = RecordSize(c.pair);
    // `size` is already set when this refuses; `offset` is set on success only.
    if (at < 0 || at + *size > image.size())
        return false;
    *offset = int(at);
    return true;
}

// The name, blanks up to the category's name length, zeros up to 16 bytes.
void CLibFileQKVT::PutName(QByteArray* image, int at, int category, const QString& name) const
{
    const VCEMEM_INFO* info = m_map.GetCategoryRecord(category);
    // Without a category record the full 16 bytes are used. With a name length of 10, "Pad"
    // becomes three letters, seven blanks and six zeros; the total stays 16, so the replacement
    // never shifts the bytes behind it.
    const int length = std::min(info ? int(info->nameLength) : kNameBytes, kNameBytes);
    QByteArray bytes = name.toLatin1().left(length);
    bytes.append(QByteArray(length - bytes.size(), ' '));
    bytes.append(QByteArray(kNameBytes - bytes.size(), '\0'));
    image->replace(at, kNameBytes, bytes);
}

bool CLibFileQKVT::BuildImage(QByteArray* image)
{
    // The template is read afresh, so it must still have the size found at construction. Whatever
    // is not overwritten below keeps the template's bytes.
    if (!IsValid() || !ReadTemplate(image) || image->size() != m_imageSize)
        return false;
    int root = 1;  // the root's entries begin one entry into its body
    for (int i = 0; i < int(m_categories.size()); ++i) {
        const VCEMEM_INFO* info = m_map.GetCategoryRecord(i);
        // `root` runs on across the categories and advances even when an entry is skipped: after
        // 64 voices in the first category, the second starts at entry 65.
        for (int n = 0; n < VoiceCountOf(i); ++n, ++root) {
            const QString name = m_map.GetHeaderItemText(info->templateIndex, i, 0, n);
            const int at = EntryOffset(*image, m_rootId, root);
            if (at < 0)
                continue;
            // A root entry has the name in its second 16 bytes, while an entry of a name chunk
            // begins with it.
            PutName(image, at + kNameBytes, i, name);
            QByteArray flag;
            // Only positions 1 to 31 lie within the entry and are written; otherwise the
            // template's byte stays.
            if (m_flagPosition > 0 && m_flagPosition < kEntrySize &&
                m_map.GetHeaderItemValue(info->templateIndex, i, 2, n, &flag) && !flag.isEmpty())
                (*image)[at + m_flagPosition] = flag.at(0);
        }
    }
    for (int i = 0; i < int(m_categories.size()); ++i) {
        const Category& c = m_categories[size_t(i)];
        const VCEMEM_INFO* info = m_map.GetCategoryRecord(i);
        for (int n = 0; n < VoiceCountOf(i); ++n) {
            const int at = EntryOffset(*image, m_pairs[size_t(c.pair)].nameId, c.first + n);
            if (at >= 0)
                PutName(image, at, i, m_map.GetHeaderItemText(info->templateIndex, i, 0, n));
        }
    }
    for (int i = 0; i < int(m_categories.size()); ++i) {
        const int list = m_categories[size_t(i)].pair;
        for (int n = 0; n < VoiceCountOf(i); ++n) {
            int at = 0;
            int size = 0;
            // The place comes from the entries copied from the template; a voice whose record does
            // not fit the image is left out.
            if (!VoiceData(*image, i, n, &at, &size))
                continue;
            BuildVoiceRecord(m_map, list, i, n, reinterpret_cast<uint8_t*>(image->data()) + at, size);
        }
    }
    return true;
}

void CLibFileQKVT::DistributeImage(const QByteArray& image)
{
    // Must come first, since CopyVoice reads its source from m_image. Voices that cannot be copied
    // are passed over without stopping the load.
    m_image = image;
    for (int i = 0; i < int(m_categories.size()); ++i) {
        for (int n = 0; n < VoiceCountOf(i); ++n)
            CopyVoice(i, n, i, n, false);
    }
}

bool CLibFileQKVT::ReadImage(QByteArray* image)
{
    m_readIncomplete = false;
    QFile file(m_path);
    if (!IsValid() || !file.open(QIODevice::ReadOnly))
        return false;
    *image = file.read(m_imageSize);
    // Only a short file counts as incomplete; one that cannot be opened or has another header just
    // fails. Bytes beyond the image size are not read.
    if (image->size() < m_imageSize) {
        m_readIncomplete = true;
        return false;
    }
    return CheckHeader(*image);
}

bool CLibFileQKVT::LoadDocument()
{
    QByteArray image;
    if (!ReadImage(&image))
        return false;
    DistributeImage(image);
    return true;
}

bool CLibFileQKVT::LoadLibraryImage()
{
    QByteArray image;
    if (!ReadImage(&image))
        return false;
    // The map stays untouched; single voices can then be taken over with CopyVoice.
    m_image = image;
    return true;
}

QString CLibFileQKVT::DuplicatePath(const QString& saved) const
{
    const QString extension = QFileInfo(m_duplicateFile).suffix();
    if (m_duplicateFile.isEmpty() || extension.isEmpty())
        return QString();
    const QFileInfo info(saved);
    // The name is cut at its first dot: "a.b.td7" with the extension "xyz" gives "a.xyz".
    const QString path = info.absolutePath() + "/" + info.fileName().section('.', 0, 0) + "." + extension;
    // Never over the saved file itself.
    return QFileInfo(path).absoluteFilePath() == info.absoluteFilePath() ? QString() : path;
}

bool CLibFileQKVT::SaveDocument()
{
    QByteArray image;
    if (!BuildImage(&image) || !SaveWholeFile(m_path, image))
        return false;
    const QString duplicate = DuplicatePath(m_path);
    if (duplicate.isEmpty())
        return true;
    // The duplicate is a copy of a file from the map's folder, not of the image just built. The
    // document is already written here, so a failure from now on concerns the duplicate alone.
    QFile source(DataPath(m_duplicateFile));
    if (!source.open(QIODevice::ReadOnly) || source.size() > kMaxImageSize)
        return false;
    return SaveWholeFile(duplicate, source.readAll());
}

bool CLibFileQKVT::LoadFromMemory(const void* bytes)
{
    if (!IsValid() || !bytes)
        return false;
    // No length is passed, so the caller must provide at least ImageSize() bytes.
    const QByteArray image(static_cast<const char*>(bytes), m_imageSize);
    if (!CheckHeader(image))
        return false;
    DistributeImage(image);
    return true;
}

bool CLibFileQKVT::WriteToStream(QDataStream* stream)
{
    QByteArray image;
    if (!stream || !BuildImage(&image))
        return false;
    *stream << image;
    return stream->status() == QDataStream::Ok;
}

bool CLibFileQKVT::ReadFromStream(QDataStream* stream)
{
    quint32 length = 0;
    if (!stream || !IsValid())
        return false;
    *stream >> length;
    // WriteToStream's array begins with a 32-bit length. Reading it by hand refuses a wrong length
    // before any memory is set aside for it.
    if (stream->status() != QDataStream::Ok || length != quint32(m_imageSize))
        return false;
    QByteArray image(m_imageSize, '\0');
    if (stream->readRawData(image.data(), m_imageSize) != m_imageSize || !CheckHeader(image))
        return false;
    DistributeImage(image);
    return true;
}

int CLibFileQKVT::VoiceCount(int category) const
{
    return category >= 0 && category < int(m_categories.size()) ? VoiceCountOf(category) : 0;
}

QString CLibFileQKVT::VoiceName(int category, int voice) const
{
    if (category < 0 || category >= int(m_categories.size()) || voice < 0 || voice >= VoiceCountOf(category))
        return QString();
    const Category& c = m_categories[size_t(category)];
    // Names come from m_image, so they are empty until an image has been loaded.
    const int at = EntryOffset(m_image, m_pairs[size_t(c.pair)].nameId, c.first + voice);
    if (at < 0)
        return QString();
    return LibraryName(m_image.mid(at, kNameBytes));
}

const uint8_t* CLibFileQKVT::VoiceImage(int category, int voice, int* blockList, int* size) const
{
    int at = 0;
    int bytes = 0;
    if (!VoiceData(m_image, category, voice, &at, &bytes))
        return nullptr;
    if (blockList)
        *blockList = m_categories[size_t(category)].pair;
    if (size)
        *size = bytes;
    // Points into m_image, so it must not be used after another load or a change to the image.
    return Bytes(m_image) + at;
}

bool CLibFileQKVT::BlockAddress(int list, int j, QByteArray* address, int* type) const
{
    return BankBlockAddress(m_map, list, j, address, type);
}

bool CLibFileQKVT::SetVoiceImage(int category, int voice, const QByteArray& image)
{
    int at = 0;
    int size = 0;
    if (!VoiceData(m_image, category, voice, &at, &size))
        return false;
    // Changes the image in memory only; neither the map nor the file is touched.
    BuildImageRecord(m_map, m_categories[size_t(category)].pair, category, image,
                     reinterpret_cast<uint8_t*>(m_image.data()) + at, size);
    return true;
}

bool CLibFileQKVT::SetDirectoryName(int category, int voice, const QByteArray& bytes)
{
    if (category < 0 || category >= int(m_categories.size()) || voice < 0 || voice >= VoiceCountOf(category))
        return false;
    const Category& c = m_categories[size_t(category)];
    const int at = EntryOffset(m_image, m_pairs[size_t(c.pair)].nameId, c.first + voice);
    if (at < 0)
        return false;
    PutName(&m_image, at, category, QString::fromLatin1(bytes));
    return true;
}

bool CLibFileQKVT::CopyVoice(int category, int voice, int toCategory, int toVoice, bool withName)
{
    int list = 0;
    int size = 0;
    const uint8_t* record = VoiceImage(category, voice, &list, &size);
    // VoiceImage has checked the source against this file's categories; the target is checked
    // against the map, where an unknown category has no voices.
    if (!record || toVoice < 0 || toVoice >= VoiceCountOf(toCategory))
        return false;
    StoreVoiceRecord(m_map, list, toCategory, toVoice, record, size);
    // The record is already stored at this point, even if setting the name fails.
    return !withName || m_map.SetVoiceName(toCategory, toVoice, VoiceName(category, voice));
}
