#include "console/blocks/boardvoicefile.h"

#include "console/definitions/definitionrow.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr char kSilence[] = "Silence";

enum SectionType { kRanges = 0, kNames = 2 };

struct VoiceReader {
    CIniFileJob& job;
    BOARD_VOICE_NAMES* entry;
    QSet<QByteArray> reading;  // sections between here and the list, against rings
};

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

bool ReadRows(VoiceReader& r, const QByteArray& section, std::vector<std::vector<QByteArray>>* rows, int* type)
{
    int count = 0;
    if (!r.job.SelectSection(section.constData()) || !r.job.GetInt("type", type) || !r.job.GetInt("size", &count)
        || count < 0)
        return false;
    for (int i = 0; i < count; ++i) {
        std::vector<QByteArray> f;
        if (!ReadRowFields(r.job, i, &f) || f.size() < 3)
            return false;
        rows->push_back(f);
    }
    return true;
}

bool ApplyNames(VoiceReader& r, const std::vector<std::vector<QByteArray>>& rows, int low, int high)
{
    for (const auto& f : rows) {
        int number = 0, key = 0;
        if (!FieldInt(f[0], &number) || !FieldInt(f[1], &key))
            return false;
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

bool ReadSection(VoiceReader& r, const QByteArray& section, int low, int high)
{
    if (r.reading.contains(section))
        return false;
    std::vector<std::vector<QByteArray>> rows;
    int type = 0;
    if (!ReadRows(r, section, &rows, &type))
        return false;
    r.reading.insert(section);
    bool ok = false;
    if (type == kNames)
        ok = ApplyNames(r, rows, low, high);
    else if (type == kRanges)
        ok = ApplyRanges(r, rows);
    r.reading.remove(section);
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
    for (const auto& [key, section] : list) {
        VoiceReader reader{job, Entry(names, key), {}};
        if (!ReadSection(reader, section, 0, kBoardVoiceNames - 1))
            return false;
    }
    return true;
}
