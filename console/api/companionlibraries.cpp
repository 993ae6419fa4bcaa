// The voice data interface's voice libraries: opened for browsing, their voices named
// and copied one by one into the stored voices. Libraries of older kinds lack some
// categories, which are filled with the category's default voice when they open.
#include "console/api/terlaimemapiqobject.h"

#include "console/api/companionnotices.h"
#include "console/documents/documentkind.h"
#include "console/memory/synthmemory.h"

namespace {

// The newest library kind this editor opens.
constexpr int kNewestLibraryKind = 3;

// Voices first..last of a category that a library kind does not hold.
struct MissingVoices {
    int kind;
    int category;
    int first;
    int last;
};

constexpr MissingVoices kMissingVoices[] = {
    {0, 1, 0, 127}, {0, 2, 16, 31}, {1, 1, 0, 127}, {1, 2, 16, 31}, {2, 5, 0, 63},
};

// Each missing voice gets the category's default image, and its name entry that image's name.
void FillMissingVoices(CSynthMemory& facade, ILibraryDocument& library, int kind)
{
    CPrmCtrl* map = facade.VoiceMap();
    for (const MissingVoices& missing : kMissingVoices) {
        int size = 0;
        const uint8_t* image = map && missing.kind == kind ? facade.GetDefaultVoiceImage(missing.category, &size) : nullptr;
        if (!image)
            continue;
        const QByteArray defaults(reinterpret_cast<const char*>(image), size);
        const QByteArray name = map->VceMem().ImageName(missing.category, defaults);
        for (int voice = missing.first; voice <= missing.last; ++voice) {
            if (library.SetVoiceImage(missing.category, voice, defaults))
                library.SetDirectoryName(missing.category, voice, name);
        }
    }
}

}  // namespace

ILibraryDocument* TerlaIMemAPIQObject::openLibraryFile(const QString& path)
{
    const int kind = DocumentKindFromExtension(path);
    if (kind < 0 || kind > kNewestLibraryKind) {
        companion::ShowError("Error opening file");
        return nullptr;
    }
    bool tried = false;
    std::unique_ptr<ILibraryDocument> library;
    {
        companion::WaitCursor cursor;
        withFacade([&](CSynthMemory& facade) {
            tried = true;
            library = facade.OpenLibraryFile(path);
            if (library)
                FillMissingVoices(facade, *library, kind);
        });
    }
    if (tried && !library)
        companion::ShowError("Error opening file");
    return library.release();
}

void TerlaIMemAPIQObject::closeLibraryFile(ILibraryDocument* library)
{
    delete library;
}

bool TerlaIMemAPIQObject::copyLibraryVoice(ILibraryDocument* library, int category, int voice, int toCategory,
                                           int toVoice, bool notify)
{
    bool copied = false;
    if (library && voice >= 0)
        withFacade([&](CSynthMemory&) {
            copied = voice < library->VoiceCount(category) && library->CopyVoice(category, voice, toCategory, toVoice, false);
        });
    if (copied && notify)
        notifyAllObservers();
    return copied;
}

QString TerlaIMemAPIQObject::libraryVoiceName(ILibraryDocument* library, int category, int voice)
{
    QString name;
    if (library)
        withFacade([&](CSynthMemory&) {
            if (voice >= 0 && voice < library->VoiceCount(category))
                name = library->VoiceName(category, voice);
        });
    return name;
}
