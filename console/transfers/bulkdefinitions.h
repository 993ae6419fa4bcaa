#pragma once
// The bulk sections of one map's definition file: what is sent, requested and
// recognised when memory areas go to and from the device.
#include "console/transfers/bulkrecords.h"
#include "rack_xdk21_console_export.h"

#include <QString>

#include <vector>

class CIniFileJob;
class CMidiFormat;

class RACK_XDK21_CONSOLE_EXPORT CBulkDefinitions {
public:
    // Every section but the framing and the preset ones must be present and complete;
    // false leaves the lists empty. Addresses take the address length of their types.
    bool Load(const QString& path, const CMidiFormat& formats);
    void Clear();

    std::vector<HEADERCTR> headers;
    std::vector<HEADERCTR> footers;
    std::vector<BULKREQ> requests;
    std::vector<BULKOUT> outs;
    std::vector<BULKOUTITEM> outItems;
    std::vector<BULKOUTITEM> current;
    std::vector<EDITBUFFSEL> editBuffSel;
    int editBuffSelMode = 0;
    // One framing header and footer per output entry; empty addresses where none is given.
    int framingWait = 0;
    std::vector<HEADERCTR> framingHeaders;
    std::vector<HEADERCTR> framingFooters;
    QString presetFile;
    int explanationNo = 0;
    std::vector<BULKREQ> presetRequests;

private:
    bool LoadRecognition(CIniFileJob& job, const char* section, std::vector<HEADERCTR>* table);
    bool LoadRequests(CIniFileJob& job, const char* section, std::vector<BULKREQ>* list);
    bool LoadOutList(CIniFileJob& job);
    bool LoadItems(CIniFileJob& job, const char* section, bool library, std::vector<BULKOUTITEM>* list);
    bool LoadItem(CIniFileJob& job, bool library, BULKOUTITEM* item);
    bool LoadEditBuffSel(CIniFileJob& job);
    void LoadFraming(CIniFileJob& job);
    void LoadPresets(CIniFileJob& job);
    // type, address, from, to from `fields` at `first`.
    bool ParseAdrs(const std::vector<QByteArray>& fields, size_t first, BULK_ADRS* adrs) const;

    const CMidiFormat* m_formats = nullptr;
};
