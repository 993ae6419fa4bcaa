/*
 * Fills per-key banks of voice names from a list whose rows pair a key with a section. A name
 * section sets single names, while a range section leads to further sections with limits of their
 * own, so ReadSection and ApplyRanges call each other until name sections are reached. One
 * VoiceReader carries the parsed sections and the row count through the whole file; its target
 * entry and its record of visits are renewed for each list row. Entries already in the output are
 * extended, and a failure leaves what was stored before it.
 */
#include "console/blocks/boardvoicefile.h"

#include "console/definitions/definitionrow.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

constexpr char kSilence[] = "Silence";
// Rows that one voice file may apply in all, sub-ranges included; a file beyond it fails.
constexpr int kMaxAppliedRows = 1 << 20;

enum SectionType { kRanges = 0, kNames = 2 };

struct Section {
    int type = 0;
    std::vector<std::vector<QByteArray>> rows;
};

// Each section is parsed once for the whole file; within one list entry a range section
// is read once and a name section once per range, since reading it again changes nothing.
struct VoiceReader {
    CIniFileJob& job;
    std::map<QByteArray, Section> parsed;
    int appliedRows = 0;
    BOARD_VOICE_NAMES* entry = nullptr;
    QSet<QByteArray> reading;  // sections between here and the list, against rings
    std::set<std::tuple<QByteArray, int, int>> read;
};

// Finds the bank of a key or adds one filled with kSilence, so an index below kBoardVoiceNames is
// valid at once and numbers the file leaves out keep that text. The reference points into the
// banks vector and holds only until another bank is added.
QStringList& BankNames(BOARD_VOICE_NAMES* entry, int key)
{
    for (BOARD_VOICE_NAMES::Bank& bank : entry->banks) {
        if (bank.key == key)
            return bank.names;
    }
    BOARD_VOICE_NAMES::Bank bank;
    bank.key = key;
    for (int i = 0; i < kBoardVoiceNames; ++i)
        bank.names << kSilence;
    entry->banks.push_back(bank);
    return entry->banks.back().names;
}

bool ReadSection(VoiceReader& r, const QByteArray& section, int low, int high);

const Section* ParsedSection(VoiceReader& r, const QByteArray& name)
{
    auto known = r.parsed.find(name);
    if (known != r.parsed.end())
        return &known->second;
    Section section;
    int count = 0;
    if (!r.job.SelectSection(name.constData()) || !r.job.GetInt("type", &section.type) || !r.job.GetInt("size", &count)
        || count < 0)
        return nullptr;
    // The rows are copied out in full before any is applied, because nested sections select other
    // sections in the same job.
    for (int i = 0; i < count; ++i) {
        std::vector<QByteArray> f;
        if (!ReadRowFields(r.job, i, &f) || f.size() < 3)
            return nullptr;
        section.rows.push_back(f);
    }
    // Map nodes stay in place on insertion, so callers can walk these rows while nested sections
    // are being added.
    return &r.parsed.emplace(name, std::move(section)).first->second;
}

bool ApplyNames(VoiceReader& r, const std::vector<std::vector<QByteArray>>& rows, int low, int high)
{
    for (const auto& f : rows) {
        int number = 0, key = 0;
        if (!FieldInt(f[0], &number) || !FieldInt(f[1], &key))
            return false;
        // Numbers outside the limits are skipped, not refused. The limits lie within 0 to 127,
        // which also keeps the index inside the bank.
        if (number >= low && number <= high)
            BankNames(r.entry, key)[number] = QString::fromLatin1(f[2]);
    }
    return true;
}

bool ApplyRanges(VoiceReader& r, const std::vector<std::vector<QByteArray>>& rows)
{
    for (const auto& f : rows) {
        int low = 0, high = 0;
        if (!FieldInt(f[0], &low) || !FieldInt(f[1], &high))
            return false;
        // A list holds 128 names, whatever range the file gives.
        if (!ReadSection(r, f[2], std::max(low, 0), std::min(high, kBoardVoiceNames - 1)))
            return false;
    }
    return true;
}

bool ReadSection(VoiceReader& r, const QByteArray& name, int low, int high)
{
    // This test must come before the one on r.read: a range section still being read is in both
    // sets, and the other test would accept a ring as already done.
    if (r.reading.contains(name))
        return false;
    const Section* section = ParsedSection(r, name);
    if (!section || (section->type != kNames && section->type != kRanges))
        return false;
    // A range section reads its rows with their own ranges, whatever range led to it.
    const auto visit = section->type == kNames ? std::make_tuple(name, low, high) : std::make_tuple(name, 0, 0);
    if (!r.read.insert(visit).second)
        return true;
    r.appliedRows += int(section->rows.size());
    if (r.appliedRows > kMaxAppliedRows)
        return false;
    r.reading.insert(name);
    const bool ok = section->type == kNames ? ApplyNames(r, section->rows, low, high) : ApplyRanges(r, section->rows);
    r.reading.remove(name);
    return ok;
}

BOARD_VOICE_NAMES* Entry(std::vector<BOARD_VOICE_NAMES>* names, int key)
{
    for (BOARD_VOICE_NAMES& entry : *names) {
        if (entry.key == key)
            return &entry;
    }
    names->push_back(BOARD_VOICE_NAMES{key, {}});
    return &names->back();
}

}  // namespace

bool LoadBoardVoiceFile(const QString& path, std::vector<BOARD_VOICE_NAMES>* names)
{
    CIniFileJob job(path);
    int count = 0;
    if (!job.IsOpen() || !SelectList(job, "vce_list", &count))
        return false;
    std::vector<std::pair<int, QByteArray>> list;
    for (int i = 0; i < count; ++i) {
        std::vector<QByteArray> f;
        int key = 0;
        if (!ReadRowFields(job, i, &f) || f.size() < 2 || !FieldInt(f[0], &key))
            return false;
        list.emplace_back(key, f[1]);
    }
    VoiceReader reader{job};
    for (const auto& [key, section] : list) {
        reader.entry = Entry(names, key);
        // Visits are forgotten here because the same section may serve another key, whose entry
        // still has to be filled.
        reader.read.clear();
        if (!ReadSection(reader, section, 0, kBoardVoiceNames - 1))
            return false;
    }
    return true;
}
