/*
 * Reads a library file's layout from a definition file and refuses regions that would not lie
 * within the image. LoadCommon goes first because it sets the image size against which the later
 * sections are measured; a chunked format stops there. The header texts, directory and voice data
 * follow, and each row of the last two must also fit its own region. The code that builds and
 * reads images relies on these checks for its address arithmetic.
 */
#include "console/documents/librarylayout.h"

#include "console/definitions/definitionrow.h"

namespace {

// A missing key clears *ok and nothing here sets it again, so one flag can cover several calls and
// be tested once after them.
QString Text(CIniFileJob& job, const char* key, bool* ok)
{
    char value[kDefinitionRowSize];
    QString text;
    if (!job.GetString(key, value)) {
        *ok = false;
        return text;
    }
    job.FirstTokenString(value, kRowDelimiters, text);
    return text;
}

// Surplus fields are ignored. On a bad field the targets before it are already written, so a
// caller must drop the row on false.
bool Ints(const std::vector<QByteArray>& fields, std::vector<int*> out)
{
    if (fields.size() < out.size())
        return false;
    for (size_t i = 0; i < out.size(); ++i) {
        if (!FieldInt(fields[i], out[i]))
            return false;
    }
    return true;
}

}  // namespace

bool LIBRARY_LAYOUT::Fits(int offset, int size, int within) const
{
    // The sum is taken in 64 bits: offset 2147483000 with size 1000 would overflow an int and
    // could pass as small.
    return offset >= 0 && size >= 0 && qint64(offset) + size <= within;
}

bool LIBRARY_LAYOUT::Load(const QString& path)
{
    *this = LIBRARY_LAYOUT();
    CIniFileJob job(path);
    if (!job.IsOpen() || !LoadCommon(job))
        return false;
    if (IsChunked())
        return true;
    if (!LoadText(job, "libraryfile_Header", &header) || !LoadText(job, "libraryfile_VoiceHeader", &voiceHeader) ||
        !LoadDirectory(job) || !LoadVoiceData(job)) {
        *this = LIBRARY_LAYOUT();
        return false;
    }
    return true;
}

bool LIBRARY_LAYOUT::LoadCommon(CIniFileJob& job)
{
    bool ok = job.SelectSection("libraryfile_Com") != 0;
    if (!ok)
        return false;
    extension = Text(job, "file_extension", &ok);
    filterWrite = Text(job, "file_filter_w", &ok);
    filterRead = Text(job, "file_filter_r", &ok);
    if (!ok)
        return false;
    char format[kDefinitionRowSize];
    if (job.GetString("fileFormat", format))
        job.FirstTokenString(format, kRowDelimiters, fileFormat);
    // A chunked layout leaves before fileSize is read, so its imageSize stays 0 and IsEmpty() is
    // true.
    if (IsChunked())
        return true;
    int extra = 0;
    // A count of 2 expects the keys 0 and 1; a missing one fails the load, while a missing count
    // means no extras.
    if (job.GetInt("ex_extensions_size", &extra)) {
        for (int i = 0; i < extra; ++i) {
            const QString e = Text(job, QByteArray::number(i).constData(), &ok);
            if (!ok)
                return false;
            extraExtensions << e;
        }
    }
    return job.GetInt("fileSize", &imageSize) && imageSize > 0 && imageSize <= kMaxImageSize;
}

bool LIBRARY_LAYOUT::LoadText(CIniFileJob& job, const char* section, LIBRARY_TEXT* text)
{
    char value[kDefinitionRowSize];
    if (!job.SelectSection(section) || !job.GetInt("mem_offset", &text->offset) || !job.GetInt("mem_size", &text->size) ||
        !job.GetString("header", value) || !Fits(text->offset, text->size, imageSize))
        return false;
    char token[kDefinitionRowSize];
    job.FirstToken(value, kRowDelimiters, token);
    text->text = token;
    int extra = 0;
    // Without alternatives only the main text is read; it must fit its region either way.
    if (!job.GetInt("ex_header_size", &extra))
        return text->text.size() <= text->size;
    for (int i = 0; i < extra; ++i) {
        if (!job.GetString(QByteArray::number(i).constData(), value))
            return false;
        job.FirstToken(value, kRowDelimiters, token);
        text->extra.emplace_back(token);
    }
    return text->text.size() <= text->size;
}

bool LIBRARY_LAYOUT::LoadDirectory(CIniFileJob& job)
{
    int count = 0;
    if (!job.SelectSection("libraryfile_Directory") || !job.GetInt("mem_offset", &directoryOffset) ||
        !job.GetInt("mem_size", &directorySize) || !job.GetInt("directorySize", &nameSize) ||
        !job.GetInt("size", &count) || count < 0 || nameSize <= 0 || !Fits(directoryOffset, directorySize, imageSize))
        return false;
    for (int i = 0; i < count; ++i) {
        std::vector<QByteArray> fields;
        LIBRARY_DIRECTORY_ENTRY e;
        // The 64-bit product is tested before Fits, so the int product passed there cannot
        // overflow. Sixty-four names of 16 bytes at offset 1024 need a directory of at least 2048
        // bytes.
        if (!ReadRowFields(job, i, &fields) || !Ints(fields, {&e.category, &e.count, &e.offset}) || e.count < 0 ||
            qint64(e.count) * nameSize > directorySize || !Fits(e.offset, e.count * nameSize, directorySize))
            return false;
        directory.push_back(e);
    }
    return true;
}

bool LIBRARY_LAYOUT::LoadVoiceData(CIniFileJob& job)
{
    int count = 0;
    if (!job.SelectSection("library_Voice_Data") || !job.GetInt("mem_offset", &voiceDataOffset) ||
        !job.GetInt("mem_size", &voiceDataSize) || !job.GetInt("size", &count) || count < 0 ||
        !Fits(voiceDataOffset, voiceDataSize, imageSize))
        return false;
    for (int i = 0; i < count; ++i) {
        std::vector<QByteArray> fields;
        LIBRARY_VOICE_ENTRY e;
        if (!ReadRowFields(job, i, &fields) ||
            !Ints(fields, {&e.category, &e.count, &e.offset, &e.voiceSize, &e.blockList}) || e.count < 0 ||
            e.voiceSize <= 0 || qint64(e.count) * e.voiceSize > voiceDataSize ||
            !Fits(e.offset, e.count * e.voiceSize, voiceDataSize))
            return false;
        voices.push_back(e);
    }
    return true;
}

QString LibraryName(QByteArray entry)
{
    const qsizetype end = entry.indexOf('\0');
    if (end >= 0)
        entry.truncate(end);
    // Blanks are trimmed after the cut, so "Bass  " followed by a zero and leftovers gives "Bass".
    while (entry.endsWith(' '))
        entry.chop(1);
    return QString::fromLatin1(entry);
}
