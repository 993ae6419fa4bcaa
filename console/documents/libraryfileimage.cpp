// Library files: the image built from and distributed into the stored voices, and the
// voices of an open library.
#include "console/documents/libraryfile.h"

#include "console/documents/librarylayout.h"
#include "console/documents/voicerecord.h"
#include "console/map/prmctrl.h"

#include <algorithm>
#include <cstring>

namespace {

// Longer names are taken for garbage.
constexpr int kMaxNameLength = 1024;

const uint8_t* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

// Copies no more than the text's region holds, and a shorter text leaves the bytes behind it as
// they were. The offset is not checked here: it relies on the layout having refused regions
// outside the image.
void PutText(QByteArray* image, const LIBRARY_TEXT& text)
{
    std::memcpy(image->data() + text.offset, text.text.constData(), size_t(std::min(text.text.size(), qsizetype(text.size))));
}

}  // namespace

QByteArray CLibraryFile::BuildImage()
{
    // The zero fill is what remains wherever nothing is written: between regions, behind short
    // names, and in a record whose building stops early.
    QByteArray image(m_layout.imageSize, '\0');
    if (m_layout.IsEmpty())
        return image;
    PutText(&image, m_layout.header);
    PutText(&image, m_layout.voiceHeader);
    BuildNames(&image);
    for (size_t i = 0; i < m_layout.voices.size(); ++i) {
        const LIBRARY_VOICE_ENTRY& e = m_layout.voices[i];
        for (int j = 0; j < e.count; ++j) {
            // With voice data at 1000, an entry offset of 200 and 50-byte records, j = 3 starts at
            // 1000 + 200 + 150 = 1350.
            uint8_t* record = reinterpret_cast<uint8_t*>(image.data()) + m_layout.voiceDataOffset + e.offset + j * e.voiceSize;
            BuildRecord(record, e.voiceSize, e.blockList, int(i), j);
        }
    }
    return image;
}

void CLibraryFile::BuildNames(QByteArray* image)
{
    for (const LIBRARY_DIRECTORY_ENTRY& e : m_layout.directory) {
        const VCEMEM_INFO* info = m_map.GetCategoryRecord(e.category);
        if (!info)
            continue;
        for (int j = 0; j < e.count; ++j) {
            uint8_t* name = nullptr;
            int record = 0;
            if (!m_map.VceMem().LocateVoiceParam(e.category, j, Bytes(info->nameAdrs), &name, &record, nullptr))
                continue;
            // The name parameter opens its record.
            const int length = std::min({m_layout.nameSize, record, int(info->nameLength)});
            // The shortest of the three lengths is used so that neither the slot nor the source is
            // overrun. A slot of 16, a record of 64 and a name length of 12 copy 12 bytes and
            // leave 4 zeros.
            std::memcpy(image->data() + m_layout.directoryOffset + e.offset + j * m_layout.nameSize, name, size_t(length));
        }
    }
}

void CLibraryFile::BuildRecord(uint8_t* record, int size, int blockList, int category, int voice)
{
    BuildVoiceRecord(m_map, blockList, category, voice, record, size);
}

void CLibraryFile::DistributeImage(const QByteArray& image)
{
    // Keeping the image lets VoiceName and VoiceImage answer from it later. The loop does not
    // compare record addresses with the image's length, so the caller must pass at least imageSize
    // bytes.
    m_image = image;
    for (size_t i = 0; i < m_layout.voices.size(); ++i) {
        const LIBRARY_VOICE_ENTRY& e = m_layout.voices[i];
        for (int j = 0; j < e.count; ++j) {
            const uint8_t* record = Bytes(image) + m_layout.voiceDataOffset + e.offset + j * e.voiceSize;
            DistributeRecord(record, e.voiceSize, e.blockList, int(i), j);
        }
    }
}

void CLibraryFile::DistributeRecord(const uint8_t* record, int size, int blockList, int category, int voice)
{
    StoreVoiceRecord(m_map, blockList, category, voice, record, size);
}

// Finds the first entry of the category while summing the counts before it: with counts 128 and 64
// ahead, *first is 192. When nothing matches, *first is left alone, so callers set it to 0
// beforehand.
const LIBRARY_DIRECTORY_ENTRY* CLibraryFile::DirectoryEntry(int category, int* first) const
{
    int names = 0;
    for (const LIBRARY_DIRECTORY_ENTRY& e : m_layout.directory) {
        if (e.category == category) {
            *first = names;
            return &e;
        }
        names += e.count;
    }
    return nullptr;
}

const LIBRARY_VOICE_ENTRY* CLibraryFile::VoiceEntry(int category) const
{
    for (const LIBRARY_VOICE_ENTRY& e : m_layout.voices) {
        if (e.category == category)
            return &e;
    }
    return nullptr;
}

int CLibraryFile::NameLength(int category) const
{
    const VCEMEM_INFO* info = m_map.GetCategoryRecord(category);
    return info ? std::min(int(info->nameLength), m_layout.nameSize) : m_layout.nameSize;
}

int CLibraryFile::VoiceCount(int category) const
{
    if (m_chunked)
        return m_chunked->VoiceCount(category);
    int first = 0;
    const LIBRARY_DIRECTORY_ENTRY* e = DirectoryEntry(category, &first);
    return e ? e->count : 0;
}

QString CLibraryFile::VoiceName(int category, int voice) const
{
    if (m_chunked)
        return m_chunked->VoiceName(category, voice);
    int first = 0;
    const LIBRARY_DIRECTORY_ENTRY* e = DirectoryEntry(category, &first);
    const int length = NameLength(category);
    const qint64 at = m_layout.directoryOffset + qint64(m_layout.nameSize) * (first + voice);
    // The null test comes first, so the count is read only from a found entry. An image shorter
    // than the layout's, such as none loaded yet, gives a null string. With a 160-byte directory
    // and 16-byte names, slot 9 at 144 passes and slot 10 at 160 does not.
    if (!e || voice < 0 || voice >= e->count || length > kMaxNameLength || m_image.size() < m_layout.imageSize ||
        at + length > m_layout.directoryOffset + m_layout.directorySize)
        return QString();
    return LibraryName(m_image.mid(at, length));
}

const uint8_t* CLibraryFile::VoiceImage(int category, int voice, int* blockList, int* size) const
{
    if (m_chunked)
        return m_chunked->VoiceImage(category, voice, blockList, size);
    const LIBRARY_VOICE_ENTRY* e = VoiceEntry(category);
    if (!e || voice < 0 || voice >= e->count || m_image.size() < m_layout.imageSize)
        return nullptr;
    if (blockList)
        *blockList = e->blockList;
    if (size)
        *size = e->voiceSize;
    // The pointer looks into m_image and holds only until that array is changed or replaced.
    return Bytes(m_image) + m_layout.voiceDataOffset + e->offset + voice * e->voiceSize;
}

bool CLibraryFile::BlockAddress(int list, int j, QByteArray* address, int* type) const
{
    return BankBlockAddress(m_map, list, j, address, type);
}

bool CLibraryFile::SetVoiceImage(int category, int voice, const QByteArray& image)
{
    if (m_chunked)
        return m_chunked->SetVoiceImage(category, voice, image);
    int list = 0;
    int size = 0;
    const uint8_t* record = VoiceImage(category, voice, &list, &size);
    if (!record)
        return false;
    // The position is kept instead of the pointer because the non-const data() below may detach a
    // shared array and move the bytes.
    const qsizetype at = record - Bytes(m_image);
    // Building can stop early; the rest of the record then keeps its former bytes, and the result
    // is still true.
    BuildImageRecord(m_map, list, category, image, reinterpret_cast<uint8_t*>(m_image.data()) + at, size);
    return true;
}

bool CLibraryFile::SetDirectoryName(int category, int voice, const QByteArray& bytes)
{
    if (m_chunked)
        return m_chunked->SetDirectoryName(category, voice, bytes);
    int first = 0;
    const LIBRARY_DIRECTORY_ENTRY* e = DirectoryEntry(category, &first);
    const qint64 at = m_layout.directoryOffset + qint64(m_layout.nameSize) * (first + voice);
    if (!e || voice < 0 || voice >= e->count || m_image.size() < m_layout.imageSize ||
        at + m_layout.nameSize > m_layout.directoryOffset + m_layout.directorySize)
        return false;
    // Cut or zero-padded to exactly one slot, so the replacement cannot change the image's length
    // and shift what follows. Five bytes in a 16-byte slot get 11 zeros.
    QByteArray entry = bytes.left(m_layout.nameSize);
    entry.append(QByteArray(m_layout.nameSize - entry.size(), '\0'));
    m_image.replace(at, m_layout.nameSize, entry);
    return true;
}

bool CLibraryFile::CopyVoice(int category, int voice, int toCategory, int toVoice, bool withName)
{
    if (m_chunked)
        return m_chunked->CopyVoice(category, voice, toCategory, toVoice, withName);
    int list = 0;
    int size = 0;
    const uint8_t* record = VoiceImage(category, voice, &list, &size);
    const VCEMEM_INFO* to = m_map.GetCategoryRecord(toCategory);
    // The source is checked against this file's layout, the target against the map's stored
    // images; nothing is written until both pass.
    if (!record || !to || toVoice < 0 || toVoice >= int(to->images.size()))
        return false;
    DistributeRecord(record, size, list, toCategory, toVoice);
    if (!withName)
        return true;
    QString name = VoiceName(category, voice);
    // The name follows the record, since a block stored later could overwrite it. If setting it
    // fails, the copied record stays and false is returned.
    if (m_map.VceMem().IsDuplicateName(toCategory, name, toVoice))
        m_map.VceMem().MakeUniqueName(toCategory, &name, to->nameLength);
    return m_map.SetVoiceName(toCategory, toVoice, name);
}
