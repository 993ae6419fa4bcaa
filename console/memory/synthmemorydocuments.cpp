// Documents, voice libraries and the saved state of the device memory, through the
// library files of its maps.
#include "console/memory/synthmemory.h"

#include "platform/stream.h"

#include <QByteArray>

namespace {

constexpr int kEditCategory = 0;
// Passed where a document expects its path, since a stream has none.
constexpr char kSaveName[] = "saveViaStream";
constexpr char kLoadName[] = "loadViaStream";

}  // namespace

void CSynthMemory::SetDocumentFactory(LibraryDocumentFactory factory)
{
    m_documents = std::move(factory);
}

std::unique_ptr<ILibraryDocument> CSynthMemory::MakeDocument(CPrmCtrl* map, const QString& path) const
{
    // The callers rely on this check: a document for the multi map proves that the map exists, so
    // they use it afterwards without testing it again.
    if (!map || !m_documents)
        return nullptr;
    return m_documents(*map, path);
}

void CSynthMemory::RefreshSurface()
{
    if (IPrmSurface* surface = m_multiMap ? m_multiMap->Surface() : nullptr)
        surface->RefreshSurface(kSurfaceRefreshAll);
}

// After a document or a state came in: the edit blocks, the links and the surface.
void CSynthMemory::AfterLoad(bool clearMuteSolo)
{
    // The order matters: stored voice 0 fills the edit blocks, the links then work on the loaded
    // values, and the surface is refreshed last so that it shows the result.
    m_multiMap->LoadVoice(kEditCategory, 0);
    m_multiMap->ApplyAllInitLinks();
    RefreshSurface();
    if (clearMuteSolo)
        m_multiMap->ClearMuteSolo();
}

bool CSynthMemory::FileOpen(const QString& path)
{
    std::unique_ptr<ILibraryDocument> document = MakeDocument(m_multiMap.get(), path);
    if (!document)
        return false;
    if (document->LoadDocument()) {
        // Mute and solo are cleared unless the document has already applied its own.
        AfterLoad(!document->MuteSoloApplied());
        return true;
    }
    if (!document->ReadIncomplete())
        return false;
    // An incomplete read still counts as opened, but only the surface is refreshed: the edit
    // blocks are not reloaded and the links are not applied.
    RefreshSurface();
    return true;
}

bool CSynthMemory::FileSave(const QString& path)
{
    std::unique_ptr<ILibraryDocument> document = MakeDocument(m_multiMap.get(), path);
    if (!document)
        return false;
    // Edits live in the current blocks, so they must reach stored voice 0 before the document is
    // written. AfterLoad goes the other way.
    m_multiMap->StoreVoice(kEditCategory, 0);
    return document->SaveDocument();
}

bool CSynthMemory::SaveViaStream(QDataStream* stream)
{
    std::unique_ptr<ILibraryDocument> voices = MakeDocument(m_voiceMap.get(), kSaveName);
    std::unique_ptr<ILibraryDocument> multi = MakeDocument(m_multiMap.get(), kSaveName);
    if (!voices || !multi || !stream)
        return false;
    m_multiMap->StoreVoice(kEditCategory, 0);
    // Voices first, then the multi: both load methods read in this order.
    return voices->WriteToStream(stream) && multi->WriteToStream(stream);
}

bool CSynthMemory::LoadViaStream(QDataStream* stream)
{
    std::unique_ptr<ILibraryDocument> voices = MakeDocument(m_voiceMap.get(), kLoadName);
    std::unique_ptr<ILibraryDocument> multi = MakeDocument(m_multiMap.get(), kLoadName);
    if (!voices || !multi || !stream)
        return false;
    // If the voices fail, the multi is not read, as the stream may no longer stand at its start.
    // AfterLoad runs all the same, so that the edit blocks and surface match what the maps now
    // hold.
    const bool read = voices->ReadFromStream(stream) && multi->ReadFromStream(stream);
    AfterLoad(!multi->MuteSoloApplied());
    return read;
}

bool CSynthMemory::LoadViaComStream(IStream* stream)
{
    std::unique_ptr<ILibraryDocument> voices = MakeDocument(m_voiceMap.get(), kLoadName);
    std::unique_ptr<ILibraryDocument> multi = MakeDocument(m_multiMap.get(), kLoadName);
    if (!voices || !multi || !stream)
        return false;
    bool result = true;
    for (ILibraryDocument* document : {voices.get(), multi.get()}) {
        QByteArray image(document->ImageSize(), '\0');
        ULONG done = 0;
        // A read can succeed with fewer bytes than asked for, so the count is checked too: 600
        // bytes for an image of 1000 end the load.
        if (image.isEmpty() || stream->Read(image.data(), ULONG(image.size()), &done) != S_OK ||
            done != ULONG(image.size())) {
            result = false;
            break;
        }
        // The load stands before the && so that it runs even after an earlier failure. A rejected
        // voice image has been read in full, so the multi image after it can still be loaded.
        result = document->LoadFromMemory(image.constData()) && result;
    }
    AfterLoad(true);
    return result;
}

std::unique_ptr<ILibraryDocument> CSynthMemory::OpenLibraryFile(const QString& path)
{
    std::unique_ptr<ILibraryDocument> library = MakeDocument(m_voiceMap.get(), path);
    if (!library || !library->LoadLibraryImage())
        return nullptr;
    // The caller owns the library. Neither AfterLoad nor a surface refresh is run for it.
    return library;
}
