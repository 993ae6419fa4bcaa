#pragma once
// What the device memory needs of a library file on one of its maps: documents, voice
// libraries and the images of the saved state. The library-file class implements it.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class CPrmCtrl;
class QDataStream;

class ILibraryDocument {
public:
    virtual ~ILibraryDocument() = default;

    // Reads the file, checks its header and distributes it into the map.
    virtual bool LoadDocument() = 0;
    // Builds the image from the map and writes the file.
    virtual bool SaveDocument() = 0;
    // Reads the file into the image only.
    virtual bool LoadLibraryImage() = 0;
    // Takes image-size bytes, checks the header and distributes them.
    virtual bool LoadFromMemory(const void* bytes) = 0;
    // The image (and for a multi document its mute/solo record) out of or into a stream;
    // reading applies what it read.
    virtual bool ReadFromStream(QDataStream* stream) = 0;
    virtual bool WriteToStream(QDataStream* stream) = 0;
    virtual int ImageSize() const = 0;
    // The last read stopped short of the file's end.
    virtual bool ReadIncomplete() const = 0;
    // The last read brought a mute/solo record that was applied.
    virtual bool MuteSoloApplied() const = 0;

    // --- the voices of an open library (categories are those of its map's voice memory)
    // 0 for a category the layout does not hold.
    virtual int VoiceCount(int category) const = 0;
    // Without trailing blanks; null when there is none.
    virtual QString VoiceName(int category, int voice) const = 0;
    // The voice's record in the image with its bank block list and size; null when none.
    virtual const uint8_t* VoiceImage(int category, int voice, int* blockList, int* size) const = 0;
    // Block j of bank block list `list` of the map.
    virtual bool BlockAddress(int list, int j, QByteArray* address, int* type) const = 0;
    // A voice's record in the image, built from an image of the map's category (as its
    // stored voices and its default image hold it); false when the library has no such voice.
    virtual bool SetVoiceImage(int category, int voice, const QByteArray& image) = 0;
    // The name entry of a voice in the image, cut or zero-filled to the entry's size.
    virtual bool SetDirectoryName(int category, int voice, const QByteArray& bytes) = 0;
    // The library's record of (category, voice) into stored voice (toCategory, toVoice)
    // of the map; with `withName` its name is made unique in the category.
    virtual bool CopyVoice(int category, int voice, int toCategory, int toVoice, bool withName) = 0;
};

// Makes a library file on `map` for a path (documents, libraries) or a name (streams).
using LibraryDocumentFactory = std::function<std::unique_ptr<ILibraryDocument>(CPrmCtrl& map, const QString& path)>;
