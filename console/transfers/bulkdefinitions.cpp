/*
 * Reads a definition file into the tables by which the bulk engine sends, requests and recognises
 * dumps. Load runs the section loaders in a fixed chain over one CIniFileJob, whose selected
 * section is shared state: a loader reads the keys of its list section first and then moves on to
 * the sections named there. ParseAdrs takes the length of a row's address fields from the MIDI
 * type, so the formats are set before the chain starts. A fault in a required section empties all
 * the tables, while framing and presets are read afterwards and may be absent.
 */
#include "console/transfers/bulkdefinitions.h"

#include "console/definitions/definitionrow.h"
#include "console/messages/midiformat.h"

namespace {

// The second copy of the keys "0".. in an output item holds its parameter changes.
constexpr int kParamChangeOccurrence = 1;

// Reads the row under key i, taking the given copy of that key where the section holds it more
// than once; fields is left alone on failure.
bool ReadOccurrence(CIniFileJob& job, int i, int occurrence, std::vector<QByteArray>* fields)
{
    char row[kDefinitionRowSize];
    if (!job.GetString(QByteArray::number(i).constData(), row, occurrence))
        return false;
    *fields = RowFields(job, row);
    return true;
}

// A row too short for field i fails like an unreadable number, so callers need no length check for
// it.
bool ReadInt(const std::vector<QByteArray>& fields, size_t i, int* out)
{
    return i < fields.size() && FieldInt(fields[i], out);
}

}  // namespace

void CBulkDefinitions::Clear()
{
    *this = CBulkDefinitions();
}

bool CBulkDefinitions::Load(const QString& path, const CMidiFormat& formats)
{
    Clear();
    // Clear replaces the whole object, this pointer included, so it is set afterwards and before
    // ParseAdrs first runs.
    m_formats = &formats;
    CIniFileJob job(path);
    const bool loaded = job.IsOpen() && LoadRecognition(job, "header", &headers) &&
                        LoadRecognition(job, "hooter", &footers) && LoadRequests(job, "bulk_req_list", &requests) &&
                        LoadOutList(job) && LoadItems(job, "bulk_out_item_list", true, &outItems) &&
                        LoadItems(job, "bulk_out_current_list", false, &current) && LoadEditBuffSel(job);
    if (!loaded) {
        Clear();
        return false;
    }
    // The output entries are loaded before the items they point to, so their indices are checked
    // here; an index equal to the item count already fails.
    for (const BULKOUT& out : outs) {
        for (uint8_t index : out.items) {
            if (index >= outItems.size()) {
                Clear();
                return false;
            }
        }
    }
    LoadFraming(job);
    LoadPresets(job);
    return true;
}

bool CBulkDefinitions::ParseAdrs(const std::vector<QByteArray>& fields, size_t first, BULK_ADRS* adrs) const
{
    // The type is checked before it is used to look up the address length. With first at 0 the
    // address takes fields 0 to 3, and callers read their own values from field 4 on.
    int type = 0;
    if (!ReadInt(fields, first, &type) || type < 0 || type >= m_formats->MidiTypeCount() || fields.size() < first + 4)
        return false;
    const int length = m_formats->AddressLength(type);
    adrs->type = int16_t(type);
    return FieldHex(fields[first + 1], length, &adrs->address) && FieldHex(fields[first + 2], length, &adrs->from) &&
           FieldHex(fields[first + 3], length, &adrs->to);
}

bool CBulkDefinitions::LoadRecognition(CIniFileJob& job, const char* section, std::vector<HEADERCTR>* table)
{
    int count = 0;
    if (!SelectList(job, section, &count))
        return false;
    for (int i = 0; i < count; ++i) {
        std::vector<QByteArray> fields;
        HEADERCTR entry;
        int position = 0;
        int category = 0;
        if (!ReadRowFields(job, i, &fields) || !ParseAdrs(fields, 0, &entry.adrs) || !ReadInt(fields, 4, &position) ||
            !ReadInt(fields, 5, &category))
            return false;
        // The number position reads the received address.
        if (position < 0 || position >= entry.adrs.address.size() || category < 0 || category > 0xFF)
            return false;
        entry.numberPosition = uint8_t(position);
        entry.category = uint8_t(category);
        // File order is kept, which matters because MatchTable takes the first entry that fits.
        table->push_back(entry);
    }
    return true;
}

bool CBulkDefinitions::LoadRequests(CIniFileJob& job, const char* section, std::vector<BULKREQ>* list)
{
    std::vector<QByteArray> names;
    int unused = 0;
    // Both times must be present although their values are not kept, and they are read before the
    // loop selects another section.
    if (!ReadNameList(job, section, &names) || !job.GetInt("time_out", &unused) || !job.GetInt("ReqWaitTime", &unused))
        return false;
    for (const QByteArray& name : names) {
        BULKREQ request;
        char title[kDefinitionRowSize];
        int count = 0;
        if (!job.SelectSection(name.constData()) || !job.GetString("name", title) || !job.GetInt("size", &count) ||
            count < 0)
            return false;
        char token[kDefinitionRowSize];
        job.FirstToken(title, kRowDelimiters, token);
        request.name = token;
        for (int i = 0; i < count; ++i) {
            std::vector<QByteArray> fields;
            BULKREQITEM item;
            if (!ReadRowFields(job, i, &fields) || !ParseAdrs(fields, 0, &item.adrs) || !ReadInt(fields, 4, &item.mode))
                return false;
            request.items.push_back(item);
        }
        list->push_back(std::move(request));
    }
    return true;
}

bool CBulkDefinitions::LoadOutList(CIniFileJob& job)
{
    int count = 0;
    if (!SelectList(job, "bulk_out_list", &count))
        return false;
    for (int i = 0; i < count; ++i) {
        std::vector<QByteArray> fields;
        int n = 0;
        // A row is the name, a count n and n indices: with n = 3 it needs five fields, the indices
        // at 2, 3 and 4.
        if (!ReadRowFields(job, i, &fields) || !ReadInt(fields, 1, &n) || n < 0 || fields.size() < size_t(n) + 2)
            return false;
        BULKOUT out;
        out.name = fields[0];
        for (int k = 0; k < n; ++k) {
            int index = 0;
            // An index is stored in one byte, hence the upper limit; Load later checks it against
            // the item list.
            if (!ReadInt(fields, size_t(k) + 2, &index) || index < 0 || index > 0xFF)
                return false;
            out.items.push_back(uint8_t(index));
        }
        outs.push_back(std::move(out));
    }
    return true;
}

bool CBulkDefinitions::LoadItems(CIniFileJob& job, const char* section, bool library, std::vector<BULKOUTITEM>* list)
{
    std::vector<QByteArray> names;
    if (!ReadNameList(job, section, &names))
        return false;
    for (const QByteArray& name : names) {
        BULKOUTITEM item;
        if (!job.SelectSection(name.constData()) || !LoadItem(job, library, &item))
            return false;
        list->push_back(std::move(item));
    }
    return true;
}

// Reads the section LoadItem's caller has just selected. Library items must give LibCateNo; the
// others keep 0 there and may carry parameter changes as well.
bool CBulkDefinitions::LoadItem(CIniFileJob& job, bool library, BULKOUTITEM* item)
{
    std::vector<QByteArray> header;
    std::vector<QByteArray> footer;
    int size = 0;
    int cate = 0;
    int count = 0;
    if (!ReadKeyFields(job, "header", &header) || !ReadKeyFields(job, "hooter", &footer) ||
        !ParseAdrs(header, 0, &item->header) || !ParseAdrs(footer, 0, &item->footer) || !job.GetInt("blkSize", &size) ||
        (library && !job.GetInt("LibCateNo", &cate)) || !job.GetInt("size", &count) || count < 0)
        return false;
    item->blkSize = int16_t(size);
    item->libCateNo = int16_t(cate);
    if (!job.GetInt("BulkControlSend", &item->controlSend))
        item->controlSend = 1;
    for (int i = 0; i < count; ++i) {
        std::vector<QByteArray> fields;
        BULK_ADRS adrs;
        if (!ReadRowFields(job, i, &fields) || !ParseAdrs(fields, 0, &adrs))
            return false;
        item->items.push_back(adrs);
    }
    int changes = 0;
    if (library || !job.GetInt("ParameterChangeSize", &changes))
        return true;
    for (int i = 0; i < changes; ++i) {
        std::vector<QByteArray> fields;
        BULK_ADRS adrs;
        // The dump rows already use the keys 0 to count - 1. With count 2 and three changes,
        // changes 0 and 1 come from the second copy of their key, change 2 from the first.
        const int occurrence = i < count ? kParamChangeOccurrence : 0;
        if (!ReadOccurrence(job, i, occurrence, &fields) || !ParseAdrs(fields, 0, &adrs))
            return false;
        item->paramChanges.push_back(adrs);
    }
    return true;
}

bool CBulkDefinitions::LoadEditBuffSel(CIniFileJob& job)
{
    std::vector<QByteArray> names;
    if (!ReadNameList(job, "EditBuffSelPrmChngList", &names))
        return false;
    // This key belongs to the list's own section, so it is read before the loop selects the
    // entries' sections.
    if (!job.GetInt("mode", &editBuffSelMode))
        editBuffSelMode = 0;
    for (const QByteArray& name : names) {
        EDITBUFFSEL entry;
        int count = 0;
        if (!job.SelectSection(name.constData()) || !job.GetInt("waitTime", &entry.waitTime) ||
            !job.GetInt("size", &count) || count < 0)
            return false;
        for (int i = 0; i < count; ++i) {
            std::vector<QByteArray> fields;
            EDITBUFFSEL_DATA data;
            int type = 0;
            int length = 0;
            // A row is type, address, data length, data and an optional value; the length field
            // sets how many bytes are read from the hex data.
            if (!ReadRowFields(job, i, &fields) || !ReadInt(fields, 0, &type) || type < 0 ||
                type >= m_formats->MidiTypeCount() || !ReadInt(fields, 2, &length) || length < 0 || fields.size() < 4)
                return false;
            const int addressLength = m_formats->AddressLength(type);
            if (addressLength == 0 || !FieldHex(fields[1], addressLength, &data.address) ||
                !FieldHex(fields[3], length, &data.data))
                return false;
            // -1 stands for a row without a value; one that is there but unreadable fails the
            // load.
            int value = -1;
            if (fields.size() > 4 && !FieldInt(fields[4], &value))
                return false;
            data.type = int16_t(type);
            data.value = int16_t(value);
            entry.items.push_back(data);
        }
        editBuffSel.push_back(std::move(entry));
    }
    return true;
}

void CBulkDefinitions::LoadFraming(CIniFileJob& job)
{
    // Sized before the early return, so an output index is valid in both tables even without the
    // section.
    framingHeaders.assign(outs.size(), HEADERCTR{});
    framingFooters.assign(outs.size(), HEADERCTR{});
    if (!job.SelectSection("multiple_bulk_control"))
        return;
    job.GetInt("WaitTime", &framingWait);
    for (size_t i = 0; i < outs.size(); ++i) {
        for (auto [key, table] : {std::pair{"header", &framingHeaders}, std::pair{"footer", &framingFooters}}) {
            std::vector<QByteArray> fields;
            HEADERCTR entry;
            int value = 0;
            const QByteArray name = key + QByteArray::number(qulonglong(i));
            // ParseAdrs may fill part of the entry before it fails, so a bad row is replaced by an
            // empty entry and the load goes on.
            if (ReadKeyFields(job, name.constData(), &fields) && ParseAdrs(fields, 0, &entry.adrs) &&
                ReadInt(fields, 4, &value))
                entry.category = uint8_t(value);
            else
                entry = HEADERCTR{};
            (*table)[i] = entry;
        }
    }
}

void CBulkDefinitions::LoadPresets(CIniFileJob& job)
{
    int mode = 0;
    // Without a nonzero mode the preset members keep their cleared values.
    if (!job.SelectSection("common_info") || !job.GetInt("preset_mode", &mode) || mode == 0)
        return;
    if (!job.SelectSection("preset_info"))
        return;
    char file[kDefinitionRowSize];
    if (job.GetString("preset_file", file))
        presetFile = QString::fromLatin1(file);
    // Read before LoadRequests, which selects other sections.
    if (!job.GetInt("explanation_no", &explanationNo))
        explanationNo = 0;
    // As far as it reads; a fault here does not fail the map.
    LoadRequests(job, "preset_bulk_req_list", &presetRequests);
}
