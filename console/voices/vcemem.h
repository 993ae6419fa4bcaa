#pragma once
// The voices of one parameter map: voice categories with their edit blocks and stored
// voice images, names, moves, initialisation and the preset file.
#include "console/voices/vcememinfo.h"
#include "console/voices/vcememowner.h"
#include "rack_xdk21_console_export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class CEditorBlk;
class CIniFileJob;
class CMidiFormat;
class QIODevice;
struct BLK;

// A parameter inside a stored voice.
struct VCEMEM_PARAM {
    uint8_t* bytes = nullptr;
    int size = 0;          // the parameter's size
    int recordLength = 0;  // bytes of one instance record of its block
    int room = 0;          // bytes from `bytes` to the end of its instance record
};

class RACK_XDK21_CONSOLE_EXPORT CVceMem {
public:
    CVceMem() = default;
    virtual ~CVceMem();

    CVceMem(const CVceMem&) = delete;
    CVceMem& operator=(const CVceMem&) = delete;

    void SetContext(CEditorBlk* blocks, const CMidiFormat* formats, IVceMemOwner* owner);
    // 1 on success; 0 for a missing section, key or row, or a definition that does not
    // fit the block set.
    int LoadVoiceMemory(const QString& path);

    // --- voice transfers (cat = category, n = voice number; indexes out of range fail)
    int LoadVoice(int cat, int n, bool allImages);
    int StoreVoice(int cat, int n);
    // The current voice's category image (into the edit image when `image` is null),
    // with the packed board data behind it when asked for.
    void GetEditVoiceImage(QByteArray* image, bool withBoard);
    void SetEditVoiceImage(const QByteArray* image, bool withBoard);
    int GetCategoryEditImage(int cat, QByteArray* image);
    int SetCategoryEditImage(int cat, const QByteArray& image);
    uint8_t* GetVoiceImage(int cat, int n, int* size);
    // `size` bytes at `image` must hold at least the category's image.
    int SetVoiceImage(int sourceCat, const uint8_t* image, int size, int cat, int n);
    int MoveVoices(int cat, int from, int to, int count);
    int InitVoice(int cat, int n);

    // --- names
    QString GetVoiceName(int cat, int n);
    int SetVoiceName(int cat, int n, const QString& text);
    bool IsDuplicateName(int cat, const QString& text, int except);
    int MakeUniqueName(int cat, QString* text, int maximumLength);

    // --- parameters of stored voices
    int LocateVoiceParam(int cat, int n, const uint8_t* address, uint8_t** data, int* recordLength, int* size);
    int FindVoiceParam(int cat, int n, const uint8_t* address, uint8_t** data, int* size, int* recordLength,
                       bool tryDuplicates, int compareLength);
    // As FindVoiceParam with duplicates, also giving the room left in the record.
    bool FindVoiceParam(int cat, int n, const uint8_t* address, VCEMEM_PARAM* param);
    // Copies one instance record (at most `length` bytes, never past the record).
    int StoreVoiceParam(int cat, int n, const uint8_t* address, const uint8_t* bytes, int length);
    int ReceiveVoiceParam(int cat, int n, const uint8_t* address, const uint8_t* bytes, int length, bool* changed);
    void MapDuplicateAddress(int type, uint8_t* address, int length, int direction);
    // Direction 1: second blocks onto first, 0: first onto second.
    void ApplyDuplicateBlocks(int direction);
    // Where the instance record at `address` lies in every image of the category (as the
    // default image or a stored voice holds it).
    bool LocateImageRecord(int cat, const uint8_t* address, int* offset, int* recordLength);
    // The name bytes of such an image; empty when the image does not hold them.
    QByteArray ImageName(int cat, const QByteArray& image);

    // --- categories and files
    int CategoryCount() const { return int(m_categories.size()); }
    const VCEMEM_INFO* GetCategoryRecord(int cat) const;
    bool GetCategoryInfo(int cat, VCEMEM_CATEGORY* info) const;
    const QByteArray* GetDefaultImage(int cat) const;
    bool IsMemoryAddress(int cat, const uint8_t* address, int length) const;
    const std::vector<VCEMEM_DUPLICATE_ADRS>& Duplicates() const { return m_duplicates; }
    int TemplateCount() const { return int(m_templates.size()); }

    bool SavePresetFile(const QString& path) const;
    bool LoadPresetFile(const QString& path);
    // The preset voices on an open device; loading commits only a complete match.
    bool SavePresets(QIODevice* device) const;
    bool LoadPresets(QIODevice* device);

private:
    struct Location {
        VCEMEM_PARAM param;
        int offset = 0;  // of the parameter's first byte in the image
    };

    void Clear();
    bool LoadCategories(CIniFileJob& job);
    bool LoadCategory(CIniFileJob& job, const char* section, VCEMEM_INFO* info);
    bool LoadCategoryRows(CIniFileJob& job, int addressLength, VCEMEM_INFO* info);
    bool LoadMemoryInfo(CIniFileJob& job, int addressLength, VCEMEM_MEM_INFO* memory);
    bool LoadDuplicates(CIniFileJob& job);
    bool LoadTemplates(CIniFileJob& job);
    bool NameFits(const VCEMEM_INFO& info);
    void MakeDefaultImages();

    bool ValidCategory(int cat) const { return cat >= 0 && cat < CategoryCount(); }
    bool ValidVoice(int cat, int n) const;
    int RowSize(const VCEMEM_INFO& info, size_t row) const;
    BLK* RowBlock(const VCEMEM_ADRS& row);
    bool Locate(const VCEMEM_INFO& info, const uint8_t* address, Location* location);
    bool NamePlace(const VCEMEM_INFO& info, Location* location);
    bool LocateName(int cat, int n, VCEMEM_PARAM* name);
    void WriteBlocks(const VCEMEM_INFO& info, const uint8_t* image, bool allImages);
    void ReadBlocks(const VCEMEM_INFO& info, uint8_t* image);
    bool BlockOffset(int type, const QByteArray& address, BLK** blk, int* offset);
    void MakeNameUnique(int cat, int n);
    QString TrimmedName(const QString& name) const;
    bool BlankTerminator() const;

    std::vector<VCEMEM_INFO> m_categories;
    std::vector<VCEMEM_INIT_INFO> m_defaultImages;
    std::vector<VCEMEM_DUPLICATE_ADRS> m_duplicates;
    std::vector<QString> m_templateNames;
    std::vector<std::vector<PARAM_BLKADRINFO>> m_templates;
    QString m_path;
    CEditorBlk* m_blocks = nullptr;
    const CMidiFormat* m_formats = nullptr;
    IVceMemOwner* m_owner = nullptr;
    std::vector<VCEMEM_MEM_INFO> m_memoryInfo;
    QByteArray m_editImage;
    int m_addressLength = 0;  // of the last category's type: duplicates and templates
};
