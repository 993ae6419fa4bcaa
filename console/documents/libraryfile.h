#pragma once
// One library file in the layout of its map's definition file: multi documents (the voice
// map's image, the multi map's image and the mute/solo record), voice libraries, and the
// images of the saved state; a chunked format is handed to its own class.
#include "console/documents/librarylayout.h"
#include "console/memory/librarydocument.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>

#include <memory>

class CPrmCtrl;
class QFile;

class RACK_XDK21_CONSOLE_EXPORT CLibraryFile : public ILibraryDocument {
public:
    static constexpr int kMuteSoloSize = 78;
    static constexpr char kMuteSoloMarker[] = "mutesolo:3C0F6A9D-7E24-4B58-9D13-A5E82C47B06F|";
    static constexpr int kMarkerSize = 46;

    CLibraryFile(CPrmCtrl& map, const QString& path);
    ~CLibraryFile() override;

    CLibraryFile(const CLibraryFile&) = delete;
    CLibraryFile& operator=(const CLibraryFile&) = delete;

    bool LoadDocument() override;
    bool SaveDocument() override;
    bool LoadLibraryImage() override;
    bool LoadFromMemory(const void* bytes) override;
    bool ReadFromStream(QDataStream* stream) override;
    bool WriteToStream(QDataStream* stream) override;
    int ImageSize() const override;
    bool ReadIncomplete() const override;
    bool MuteSoloApplied() const override;
    int VoiceCount(int category) const override;
    QString VoiceName(int category, int voice) const override;
    const uint8_t* VoiceImage(int category, int voice, int* blockList, int* size) const override;
    bool BlockAddress(int list, int j, QByteArray* address, int* type) const override;
    bool SetVoiceImage(int category, int voice, const QByteArray& image) override;
    bool SetDirectoryName(int category, int voice, const QByteArray& bytes) override;
    bool CopyVoice(int category, int voice, int toCategory, int toVoice, bool withName) override;

    const LIBRARY_LAYOUT& Layout() const { return m_layout; }
    // The multi map with a voice map beside it: its files begin with the voice map's image.
    bool IsMultiDocument() const;
    bool CheckHeader(const QByteArray& image) const;
    // The image from the map's stored voices.
    QByteArray BuildImage();
    // The record of the current parts.
    QByteArray MuteSoloRecord() const;

private:
    bool LoadMultiDocument(QFile& file);
    // `image` into the map's stored voices.
    void DistributeImage(const QByteArray& image);
    // One voice record into stored voice (category, voice); a block the map does not
    // know ends it.
    void DistributeRecord(const uint8_t* record, int size, int blockList, int category, int voice);
    void BuildRecord(uint8_t* record, int size, int blockList, int category, int voice);
    void BuildNames(QByteArray* image);
    // A record that begins with the marker sets each part's mute and solo, unsent.
    bool ApplyMuteSoloTail(const QByteArray& record);
    const LIBRARY_DIRECTORY_ENTRY* DirectoryEntry(int category, int* first) const;
    const LIBRARY_VOICE_ENTRY* VoiceEntry(int category) const;
    int NameLength(int category) const;

    CPrmCtrl& m_map;
    QString m_path;
    LIBRARY_LAYOUT m_layout;
    std::unique_ptr<CLibraryFile> m_voices;        // the voice map's part of a multi document
    std::unique_ptr<ILibraryDocument> m_chunked;  // the chunked format, when the layout names it
    QByteArray m_image;
    bool m_readIncomplete = false;
    bool m_muteSoloApplied = false;
};

// The device memory's library-file factory.
RACK_XDK21_CONSOLE_EXPORT std::unique_ptr<ILibraryDocument> MakeLibraryFile(CPrmCtrl& map, const QString& path);
