#pragma once
// What the device memory needs of a library file on one of its maps: documents, voice
// libraries and the images of the saved state. The library-file class implements it.
#include <QString>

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
};

// Makes a library file on `map` for a path (documents, libraries) or a name (streams).
using LibraryDocumentFactory = std::function<std::unique_ptr<ILibraryDocument>(CPrmCtrl& map, const QString& path)>;
