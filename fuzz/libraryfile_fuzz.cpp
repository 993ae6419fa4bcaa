// Documents and libraries come from disk and from the host's stream. Each input patches a
// valid file (a multi document, a voice library, a chunked library of a layout of our
// own) or a state stream, and the result is loaded as the editor loads it; the input's
// first byte chooses what, the rest is a cut length and (offset, byte) patches. Nothing
// may crash or touch memory it does not own. Taking a whole voice image into the memory
// costs a hundred times more than reading it, so only inputs with bit 0x20 of the first
// byte do; the others read and browse the file, which is where damaged files differ.
#include "console/definitions/libraryfolder.h"
#include "console/documents/libraryfile.h"
#include "console/map/prmctrl.h"
#include "console/memory/synthmemory.h"
#include "console/tests/fixtures/chunkedlibrary.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

struct Setup {
    QTemporaryDir data;
    QTemporaryDir files;
    std::unique_ptr<CSynthMemory> flat;
    std::unique_ptr<CSynthMemory> chunkedMemory;
    QByteArray document;
    QByteArray library;
    QByteArray chunkedLibrary;
    QByteArray stream;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shipped data as it is, then a copy with the chunked layout on the voice map.
Setup& TheSetup()
{
    static Setup* setup = [] {
        auto* s = new Setup;
        SetDataFolder(QStringLiteral(TERLA_FUZZ_DATA));
        s->flat = std::make_unique<CSynthMemory>(nullptr);
        const QString path = s->files.filePath("a.ld5");
        CLibraryFile(*s->flat->MultiMap(), path).SaveDocument();
        s->document = ReadAll(path);
        CLibraryFile(*s->flat->VoiceMap(), path).SaveDocument();
        s->library = ReadAll(path);
        QDataStream out(&s->stream, QIODevice::WriteOnly);
        s->flat->SaveViaStream(&out);

        QDirIterator it(QStringLiteral(TERLA_FUZZ_DATA), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = s->data.filePath(QDir(QStringLiteral(TERLA_FUZZ_DATA)).relativeFilePath(from));
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(from, to);
        }
        chunked::Install(s->data.filePath("TERLA-RACK/TERLA-RACK(Voice)"));
        SetDataFolder(s->data.path());
        s->chunkedMemory = std::make_unique<CSynthMemory>(nullptr);
        CLibraryFile(*s->chunkedMemory->VoiceMap(), path).SaveDocument();
        s->chunkedLibrary = ReadAll(path);
        return s;
    }();
    return *setup;
}

QByteArray Patched(QByteArray bytes, const uint8_t* data, size_t size)
{
    if (size >= 3) {
        const int cut = data[0] << 16 | data[1] << 8 | data[2];
        if (cut < bytes.size() && data[0] != 0xFF)
            bytes.truncate(cut);
        data += 3;
        size -= 3;
    }
    for (size_t i = 0; i + 4 <= size && !bytes.isEmpty(); i += 4) {
        const int at = (data[i] << 16 | data[i + 1] << 8 | data[i + 2]) % int(bytes.size());
        bytes[at] = char(data[i + 3]);
    }
    return bytes;
}

// A library is either taken into the memory or opened for browsing.
void LoadFile(ILibraryDocument& document, bool distribute)
{
    if (distribute) {
        document.LoadDocument();
        return;
    }
    if (document.LoadLibraryImage()) {
        for (int category : {0, 2, 11}) {
            int list = 0;
            int size = 0;
            document.VoiceName(category, 1);
            document.VoiceImage(category, 1, &list, &size);
            document.CopyVoice(category, 1, category, 2, true);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup& s = TheSetup();
    if (size < 1 || !s.flat->VoiceMap() || !s.chunkedMemory->VoiceMap())
        return 0;
    const uint8_t mode = data[0] % 5;
    const QString path = s.files.filePath("f.bin");
    QByteArray base = mode == 0 ? s.document : mode == 1 ? s.library : mode == 2 ? s.chunkedLibrary : s.stream;
    if (mode == 4)
        base = QByteArray(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const QByteArray bytes = mode == 4 ? base : Patched(base, data + 1, size - 1);
    if (mode >= 3) {
        QDataStream in(bytes);
        s.flat->LoadViaStream(&in);
        return 0;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    CSynthMemory& memory = mode == 2 ? *s.chunkedMemory : *s.flat;
    const bool distribute = (data[0] & 0x20) != 0;
    if (mode == 0 && distribute) {
        memory.SetDocumentFactory(MakeLibraryFile);
        memory.FileOpen(path);
        return 0;
    }
    CLibraryFile library(*memory.VoiceMap(), path);
    LoadFile(library, distribute);
    return 0;
}
