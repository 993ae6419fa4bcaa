#pragma once
// A library file of the chunked format: a template file of the data folder gives the
// whole file with its header and chunk catalogue; names and voice data go to the places
// its chunks give. Numbers in the file are big-endian.
#include "console/memory/librarydocument.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>

#include <vector>

class CPrmCtrl;

class RACK_XDK21_CONSOLE_EXPORT CLibFileQKVT : public ILibraryDocument {
public:
    static constexpr int kChunkHeaderSize = 32;
    static constexpr int kEntrySize = 32;
    static constexpr int kNameBytes = 16;
    static constexpr int kCatalogueEntrySize = 8;
    static constexpr int kIdSize = 4;
    // Templates larger than this are refused.
    static constexpr int kMaxImageSize = 16 * 1024 * 1024;

    CLibFileQKVT(CPrmCtrl& map, const QString& path);
    ~CLibFileQKVT() override;

    bool IsValid() const { return m_imageSize > 0; }
    // The body offset of the first catalogue entry with `id` in `image`, -1 when none
    // (or when its offset lies outside the image).
    int FindChunk(const QByteArray& image, const QByteArray& id) const;
    // The path of the duplicate file written beside `saved`; empty when there is none.
    QString DuplicatePath(const QString& saved) const;

    bool LoadDocument() override;
    bool SaveDocument() override;
    bool LoadLibraryImage() override;
    bool LoadFromMemory(const void* bytes) override;
    bool ReadFromStream(QDataStream* stream) override;
    bool WriteToStream(QDataStream* stream) override;
    int ImageSize() const override { return m_imageSize; }
    bool ReadIncomplete() const override { return m_readIncomplete; }
    bool MuteSoloApplied() const override { return false; }
    int VoiceCount(int category) const override;
    QString VoiceName(int category, int voice) const override;
    const uint8_t* VoiceImage(int category, int voice, int* blockList, int* size) const override;
    bool BlockAddress(int list, int j, QByteArray* address, int* type) const override;
    bool SetVoiceImage(int category, int voice, const QByteArray& image) override;
    bool SetDirectoryName(int category, int voice, const QByteArray& bytes) override;
    bool CopyVoice(int category, int voice, int toCategory, int toVoice, bool withName) override;

private:
    struct Pair {
        QByteArray nameId;
        QByteArray dataId;
    };
    struct Category {
        int pair = 0;
        int first = 0;
    };

    bool LoadLayout();
    QString DataPath(const QString& name) const;
    bool ReadTemplate(QByteArray* image) const;
    bool CheckHeader(const QByteArray& image) const;
    bool BuildImage(QByteArray* image);
    void DistributeImage(const QByteArray& image);
    bool ReadImage(QByteArray* image);
    // Where voice n of category i keeps its data in `image`, and its size.
    bool VoiceData(const QByteArray& image, int category, int voice, int* offset, int* size) const;
    // The place of a 32-byte entry of chunk `id`; -1 when it does not fit the image.
    int EntryOffset(const QByteArray& image, const QByteArray& id, int entry) const;
    int RecordSize(int blockList) const;
    void PutName(QByteArray* image, int at, int category, const QString& name) const;
    int VoiceCountOf(int category) const;

    CPrmCtrl& m_map;
    QString m_path;
    QString m_dataFile;
    QString m_duplicateFile;
    int m_headerSize = 0;
    int m_catalogueSize = 0;
    QByteArray m_rootName;
    QByteArray m_rootId;
    int m_flagPosition = 0;
    std::vector<Pair> m_pairs;
    std::vector<Category> m_categories;
    QByteArray m_templateHeader;
    QByteArray m_image;
    int m_imageSize = 0;
    bool m_readIncomplete = false;
};
