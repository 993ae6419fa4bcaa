#pragma once
// Reads the control-surface definition file (*.tpr) and parts.ini into the records of
// the surface manager: one reader per section, every failure reported.
#include "console/surface/surfacerecords.h"
#include "console/surface/surfacereport.h"
#include "rack_xdk21_console_export.h"

#include <QString>

#include <vector>

class CIniFileJob;

class RACK_XDK21_CONSOLE_EXPORT CSurfaceReader {
public:
    static constexpr int kReaderCount = 19;

    CSurfaceReader(SURFACE_DEFINITION& definition, CSurfaceReport& report);

    // Finds the largest file of `folder` that supports `model` and runs every reader on
    // it, then reads parts.ini; true only when no reader failed.
    bool MakeList(const QString& folder, const QString& model);
    bool SupportCheck(const QString& model, const QString& path);
    // Runs the readers on `path`; the numbers of those that failed.
    std::vector<int> ReadAll(const QString& path);
    void LoadPartsIni(const QString& path);

    bool ReadInitItem(CIniFileJob& job);
    bool ReadKeyIDList(CIniFileJob& job);
    bool ReadFaderIDList(CIniFileJob& job);
    bool ReadEncoderIDList(CIniFileJob& job);
    bool ReadBankGroup(CIniFileJob& job);
    bool ReadLcdAddrStruct(CIniFileJob& job);
    bool ReadWindowFormat(CIniFileJob& job);
    bool ReadFaderMasterValueDisplay(CIniFileJob& job);
    bool ReadWindowList(CIniFileJob& job);
    bool ReadWindowTreeList(CIniFileJob& job);
    bool ReadFormSection(CIniFileJob& job);
    bool ReadFaderValueDisplay(CIniFileJob& job);
    bool ReadDisplayTime(CIniFileJob& job);
    bool ReadKeyOnJump(CIniFileJob& job);
    bool ReadKnobCombination(CIniFileJob& job);
    bool ReadInvalidChar(CIniFileJob& job);
    bool ReadInitDispWindowTree(CIniFileJob& job);
    bool ReadDispStyleList(CIniFileJob& job);
    bool ReadBitMaskPattern(CIniFileJob& job);

    // -1 error, 0 the section is a window (its index in *window), 1 a node.
    int ReadNextTree(CIniFileJob& job, const QByteArray& section, std::vector<windowTreeStruct>* children,
                     int* window);
    bool ReadPartMixerForm(CIniFileJob& job, WINDOW_INFO& window);
    bool ReadMultiEditForm(CIniFileJob& job, WINDOW_INFO& window);
    bool ReadConstLine(CIniFileJob& job, const char* text, CONST_STR_INFO* line);
    bool ReadVariaLine(CIniFileJob& job, const char* text, uint16_t format, VARIA_STR_INFO* line);
    bool ReadParamLine(CIniFileJob& job, const char* text, uint16_t format, PARAM_STR_INFO* line);

private:
    // Selects `section` and reads its number `key`, reporting either missing.
    bool SelectKeyInt(CIniFileJob& job, const char* section, const char* key, int* value);
    // A list section: "Size" and its items "0".. as texts.
    bool ReadList(CIniFileJob& job, const char* section, std::vector<QByteArray>* items);
    bool ReadListCount(CIniFileJob& job, const char* section, int required, const char* countMessage,
                       std::vector<QByteArray>* items);
    // A list of exactly `required` hexadecimal identities.
    bool ReadIdList(CIniFileJob& job, const char* section, int required, const char* countMessage,
                    std::vector<uint32_t>* ids);
    // The keys every form section starts with: "MidiFormat" and the two message lists.
    bool ReadFormHeader(CIniFileJob& job, const char* section, uint16_t* format, std::vector<QByteArray>* enter,
                        std::vector<QByteArray>* leave);
    // A section whose "Size" must be 1: its item "0".
    // A message item whose byte count is not the number of its digit pairs is reported.
    bool CheckItemMessage(const QByteArray& text, const char* section, const char* item, int number);
    bool ReadSingleItem(CIniFileJob& job, const char* section, QByteArray* item);
    bool ReadMessages(CIniFileJob& job, const char* section, const char* sizeKey, int occurrence,
                      std::vector<QByteArray>* messages);
    bool ReadDispMode(CIniFileJob& job, const QByteArray& window, const char* mode, uint16_t format,
                      DISP_MODE_LINES* lines);
    bool ReadFieldFields(const std::vector<QByteArray>& fields, size_t first, uint16_t format, FIELD_LINE* line);
    int ReadTreeChildren(CIniFileJob& job, const QByteArray& section, int count,
                         std::vector<windowTreeStruct>* children);
    std::unique_ptr<DISP_STYLE_INFO> ReadDispStyle(CIniFileJob& job, const QByteArray& name);
    int WindowIndex(const QString& name) const;

    SURFACE_DEFINITION& m_d;
    CSurfaceReport& m_report;
    // Sections of the tree being read, to refuse a tree that contains itself.
    std::vector<QByteArray> m_treePath;
    // Entries of every tree read so far: branches may share a section, so a small file
    // could otherwise expand to any size.
    int m_treeEntries = 0;
};

// A route text: one-digit numbers separated by blanks or hyphens, (length + 1) / 2
// entries; false when it holds none or a number is not a route entry.
RACK_XDK21_CONSOLE_EXPORT bool ParseRoute(const QByteArray& text, Route* route);
