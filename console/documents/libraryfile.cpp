// Library files: construction, files and streams.
#include "console/documents/libraryfile.h"

#include "console/documents/libfileqkvt.h"
#include "console/documents/savedfile.h"
#include "console/map/prmctrl.h"

#include <QDataStream>
#include <QFile>

#include <algorithm>

namespace {

// The length QDataStream writes for a null QByteArray.
constexpr quint32 kNullArray = 0xFFFFFFFF;

// A 32-bit length and up to `room` bytes of the array it announces; the rest of the
// array is skipped. False when the stream ends first.
bool ReadArray(QDataStream& stream, int room, QByteArray* bytes, quint32* length)
{
    stream >> *length;
    if (stream.status() != QDataStream::Ok || *length == kNullArray)
        return false;
    // Compared as unsigned, so a huge length cannot turn negative. With room for 100 bytes and a
    // length of 130, 100 are read and 30 skipped, which leaves the stream at the next item;
    // `length` still reports 130.
    const int take = int(std::min<quint32>(*length, quint32(room)));
    bytes->resize(take);
    if (stream.readRawData(bytes->data(), take) != take)
        return false;
    const quint32 rest = *length - quint32(take);
    return rest == 0 || stream.skipRawData(int(rest)) == int(rest);
}

}  // namespace

CLibraryFile::CLibraryFile(CPrmCtrl& map, const QString& path) : m_map(map), m_path(path)
{
    m_layout.Load(map.DefinitionPath());
    // A chunked layout is handled wholly by m_chunked. The public methods must ask for it first,
    // because m_voices is not made then.
    if (m_layout.IsChunked()) {
        m_chunked = std::make_unique<CLibFileQKVT>(map, path);
        return;
    }
    if (IsMultiDocument())
        m_voices = std::make_unique<CLibraryFile>(*map.VoiceMap(), path);
}

CLibraryFile::~CLibraryFile() = default;

bool CLibraryFile::IsMultiDocument() const
{
    // Asked again on each call, while m_voices is made only in the constructor, so the answer must
    // not change during the object's life.
    return m_map.IsMultiMap() && m_map.VoiceMap() != nullptr;
}

int CLibraryFile::ImageSize() const
{
    return m_chunked ? m_chunked->ImageSize() : m_layout.imageSize;
}

bool CLibraryFile::ReadIncomplete() const
{
    return m_chunked ? m_chunked->ReadIncomplete() : m_readIncomplete;
}

bool CLibraryFile::MuteSoloApplied() const
{
    return m_chunked ? m_chunked->MuteSoloApplied() : m_muteSoloApplied;
}

bool CLibraryFile::CheckHeader(const QByteArray& image) const
{
    const LIBRARY_TEXT& h = m_layout.header;
    if (m_layout.IsEmpty() || image.size() < m_layout.imageSize)
        return false;
    // The main text or any of the extra ones will do, all at the same offset. Past the end mid()
    // gives fewer bytes, which do not match.
    auto at = [&](const QByteArray& text) { return image.mid(h.offset, text.size()) == text; };
    return at(h.text) || std::any_of(h.extra.begin(), h.extra.end(), at);
}

bool CLibraryFile::LoadDocument()
{
    if (m_chunked)
        return m_chunked->LoadDocument();
    // Reset before the first return, so a failed load does not show an earlier one's results.
    m_readIncomplete = false;
    m_muteSoloApplied = false;
    QFile file(m_path);
    if (m_layout.IsEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    if (IsMultiDocument())
        return LoadMultiDocument(file);
    const QByteArray image = file.read(m_layout.imageSize);
    if (image.size() < m_layout.imageSize) {
        m_readIncomplete = true;
        return false;
    }
    if (!CheckHeader(image))
        return false;
    DistributeImage(image);
    return true;
}

// Both headers are checked before any byte reaches the memory; a file of exactly the voice
// image's size is a voice library: its voices are taken and the read is incomplete. A file
// between that and the whole document is cut, and refused whole.
bool CLibraryFile::LoadMultiDocument(QFile& file)
{
    const qint64 length = file.size();
    const int voiceSize = m_voices->ImageSize();
    if (m_voices->m_layout.IsEmpty() || length < voiceSize)
        return false;
    // With a voice image of 1000 bytes and an own image of 500, a length of 1000 is a voice
    // library, 1001 to 1499 is refused, and 1500 or more is a whole document.
    if (length > voiceSize && length < qint64(voiceSize) + m_layout.imageSize)
        return false;
    const QByteArray voices = file.read(voiceSize);
    if (!m_voices->CheckHeader(voices))
        return false;
    QByteArray own;
    if (length >= qint64(voiceSize) + m_layout.imageSize)
        own = file.read(m_layout.imageSize);
    const bool whole = own.size() == m_layout.imageSize;
    if (whole && !CheckHeader(own))
        return false;
    QByteArray record;
    // The record is looked for at the very end of the file, wherever the images stop. In a file
    // without one these are other bytes, which the marker test turns down.
    if (length > kMuteSoloSize && file.seek(length - kMuteSoloSize))
        record = file.read(kMuteSoloSize);
    m_voices->DistributeImage(voices);
    // Cleared first, so that no old mute or solo remains when there is no record.
    m_map.ClearMuteSolo();
    // A whole document without the record still loads and answers true, but is reported as
    // incomplete.
    if (!ApplyMuteSoloTail(record))
        m_readIncomplete = true;
    if (!whole) {
        // The voices are in memory although the answer is false; ReadIncomplete tells this case
        // from a refused file.
        m_readIncomplete = true;
        return false;
    }
    DistributeImage(own);
    return true;
}

bool CLibraryFile::SaveDocument()
{
    if (m_chunked)
        return m_chunked->SaveDocument();
    if (m_layout.IsEmpty() || (IsMultiDocument() && m_voices->m_layout.IsEmpty()))
        return false;
    QByteArray bytes;
    if (IsMultiDocument())
        bytes = m_voices->BuildImage() + BuildImage() + MuteSoloRecord();
    else
        bytes = BuildImage();
    return SaveWholeFile(m_path, bytes);
}

bool CLibraryFile::LoadLibraryImage()
{
    if (m_chunked)
        return m_chunked->LoadLibraryImage();
    QFile file(m_path);
    if (m_layout.IsEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray image = file.read(m_layout.imageSize);
    if (!CheckHeader(image))
        return false;
    m_image = image;
    return true;
}

bool CLibraryFile::LoadFromMemory(const void* bytes)
{
    if (m_chunked)
        return m_chunked->LoadFromMemory(bytes);
    if (m_layout.IsEmpty() || !bytes)
        return false;
    // The caller must provide at least ImageSize() bytes, since no length is passed.
    const QByteArray image(static_cast<const char*>(bytes), m_layout.imageSize);
    if (!CheckHeader(image))
        return false;
    DistributeImage(image);
    return true;
}

bool CLibraryFile::WriteToStream(QDataStream* stream)
{
    if (m_chunked)
        return m_chunked->WriteToStream(stream);
    if (m_layout.IsEmpty() || !stream)
        return false;
    *stream << BuildImage();
    // Unlike SaveDocument, the stream carries no voice image, only the map's own image and the
    // record.
    if (IsMultiDocument())
        *stream << MuteSoloRecord();
    return stream->status() == QDataStream::Ok;
}

// The image and, for a multi document, the record; applied only when the whole image
// came and its header matches.
bool CLibraryFile::ReadFromStream(QDataStream* stream)
{
    if (m_chunked)
        return m_chunked->ReadFromStream(stream);
    m_readIncomplete = false;
    m_muteSoloApplied = false;
    if (m_layout.IsEmpty() || !stream)
        return false;
    QByteArray image;
    quint32 length = 0;
    if (!ReadArray(*stream, m_layout.imageSize, &image, &length) || image.size() < m_layout.imageSize) {
        m_readIncomplete = true;
        return false;
    }
    QByteArray record;
    // Read before the header is checked, so the stream stands behind both arrays even when the
    // image is refused. A stream that ends after the image is accepted.
    if (IsMultiDocument() && !stream->atEnd()) {
        quint32 recordLength = 0;
        if (!ReadArray(*stream, kMuteSoloSize, &record, &recordLength) || recordLength != quint32(kMuteSoloSize))
            record.clear();
    }
    if (!CheckHeader(image))
        return false;
    DistributeImage(image);
    if (IsMultiDocument()) {
        m_map.ClearMuteSolo();
        // A missing record does not make the read incomplete here, unlike in a file;
        // MuteSoloApplied tells whether it was used.
        ApplyMuteSoloTail(record);
    }
    return true;
}

QByteArray CLibraryFile::MuteSoloRecord() const
{
    QByteArray record(kMuteSoloMarker, kMarkerSize);
    // Two bytes per part after the marker, mute then solo: a part that is muted but not soloed
    // gives "M.", and part 3 starts six bytes behind the marker.
    for (int part = 0; part < (kMuteSoloSize - kMarkerSize) / 2; ++part) {
        record.append(m_map.IsPartMuted(part) ? 'M' : '.');
        record.append(m_map.IsPartSoloed(part) ? 'S' : '.');
    }
    return record;
}

bool CLibraryFile::ApplyMuteSoloTail(const QByteArray& record)
{
    // Size and marker are checked before the first part is set, so a bad record changes nothing.
    // Any byte other than 'M' or 'S' in its place means off.
    if (record.size() != kMuteSoloSize || !record.startsWith(QByteArray(kMuteSoloMarker, kMarkerSize)))
        return false;
    for (int part = 0; part < (kMuteSoloSize - kMarkerSize) / 2; ++part) {
        m_map.SetPartMute(part, record.at(kMarkerSize + 2 * part) == 'M', false);
        m_map.SetPartSolo(part, record.at(kMarkerSize + 2 * part + 1) == 'S', false);
    }
    m_muteSoloApplied = true;
    return true;
}

std::unique_ptr<ILibraryDocument> MakeLibraryFile(CPrmCtrl& map, const QString& path)
{
    // The caller owns the result. Chunked maps get this class too, which passes the calls on.
    return std::make_unique<CLibraryFile>(map, path);
}
