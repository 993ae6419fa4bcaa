/*
 * Reads a table of banks from an ini file and answers queries by MSB and LSB about a bank's name,
 * category and voices. LoadBankList has to run first; it fills the table and keeps the map
 * pointer, which is borrowed and must stay valid for later queries. Lookups go through Find, and
 * voice counts and texts are then fetched from the map on each call, so they are not cached here.
 */
#include "console/voices/voicebanks.h"

#include "console/definitions/inifilejob.h"
#include "console/definitions/libraryfolder.h"

namespace {

constexpr int kRowSize = 512;
constexpr int kFieldCount = 6;
const char kFieldDelimiters[] = ",";

// The fields are type, name2, name, category, MSB and LSB, with name2 ahead of name. A row that
// runs out of fields is refused, while a number that does not parse becomes 0.
bool ParseBankRow(CIniFileJob& job, const char* row, CVoiceBanks::BankInfo* bank)
{
    QString fields[kFieldCount];
    job.FirstTokenString(row, kFieldDelimiters, fields[0]);
    for (int i = 1; i < kFieldCount; ++i) {
        char token[kRowSize];
        if (fields[i - 1].isNull() || !job.NextToken(token))
            return false;
        fields[i] = QString::fromLatin1(token);
    }
    bank->type = fields[0].trimmed().toInt();
    bank->name2 = fields[1];
    bank->name = fields[2];
    bank->category = fields[3].trimmed().toInt();
    bank->msb = fields[4].trimmed().toInt();
    bank->lsb = fields[5].trimmed().toInt();
    return true;
}

}  // namespace

CVoiceBanks::~CVoiceBanks() = default;

bool CVoiceBanks::LoadBankList(const IVoiceBankMap* map)
{
    // Done before the file is opened, so a failed load leaves no banks of the previous map.
    m_banks.clear();
    m_map = map;
    CIniFileJob job(ResolveDataPath(QStringLiteral("TERLA-RACK/parts.ini")));
    int count = 0;
    if (!job.IsOpen() || !job.SelectSection("VoiceSelectType0") || !job.GetInt("CategoryNum", &count))
        return false;
    // The keys are "1" up to the count. Unusable rows are skipped without a gap: if row 2 is bad,
    // row 3 gets index 1.
    for (int i = 1; i <= count; ++i) {
        char row[kRowSize];
        BankInfo bank;
        if (job.GetString(QByteArray::number(i).constData(), row) && ParseBankRow(job, row, &bank))
            m_banks.push_back(bank);
    }
    return true;
}

// The first match wins when two rows share MSB and LSB. The pointer leads into m_banks and is
// valid only until the next load.
const CVoiceBanks::BankInfo* CVoiceBanks::Find(int msb, int lsb, int* row) const
{
    for (size_t i = 0; i < m_banks.size(); ++i) {
        if (m_banks[i].msb == msb && m_banks[i].lsb == lsb) {
            if (row != nullptr)
                *row = int(i);
            return &m_banks[i];
        }
    }
    if (row != nullptr)
        *row = Count();
    return nullptr;
}

bool CVoiceBanks::CategoryInfo(const BankInfo& bank, VCEMEM_CATEGORY* info) const
{
    return m_map != nullptr && m_map->GetCategoryInfo(bank.category, info);
}

bool CVoiceBanks::GetBankAt(int i, int* type, int* msb, int* lsb, QString* name, QString* name2, int* category) const
{
    if (i < 0 || i >= Count())
        return false;
    const BankInfo& bank = m_banks[size_t(i)];
    *type = bank.type;
    *msb = bank.msb;
    *lsb = bank.lsb;
    *name = bank.name;
    *name2 = bank.name2;
    if (category != nullptr)
        *category = bank.category;
    return true;
}

bool CVoiceBanks::GetBankName(int msb, int lsb, QString* name, int* row) const
{
    int found = 0;
    const BankInfo* bank = Find(msb, lsb, &found);
    *name = bank != nullptr ? bank->name : QString();
    if (row != nullptr)
        *row = found;
    return bank != nullptr;
}

bool CVoiceBanks::GetBankCategory(int msb, int lsb, int* category) const
{
    const BankInfo* bank = Find(msb, lsb);
    if (bank == nullptr)
        return false;
    *category = bank->category;
    return true;
}

int CVoiceBanks::GetVoiceCount(int msb, int lsb) const
{
    const BankInfo* bank = Find(msb, lsb);
    VCEMEM_CATEGORY info;
    return bank != nullptr && CategoryInfo(*bank, &info) ? info.voiceCount : 0;
}

bool CVoiceBanks::GetVoiceName(int msb, int lsb, int n, QString* text) const
{
    text->clear();
    const BankInfo* bank = Find(msb, lsb);
    VCEMEM_CATEGORY info;
    // The order matters: info is uninitialised until CategoryInfo succeeds, which also proves
    // m_map is not null for the call below.
    if (bank == nullptr || n < 0 || !CategoryInfo(*bank, &info) || n >= info.voiceCount)
        return false;
    *text = m_map->GetHeaderItemText(info.templateIndex, bank->category, 0, n);
    return true;
}

bool CVoiceBanks::VoiceListText(int msb, int lsb, int n, QString* text) const
{
    text->clear();
    const BankInfo* bank = Find(msb, lsb);
    if (bank == nullptr || n < 0 || m_map == nullptr)
        return false;
    // Here n has no upper check. The number shown counts from 1 in three columns, so voice 0
    // starts with "  1 ".
    if (bank->type != kCategoryBank) {
        *text = QString::asprintf("%3d ", n + 1) + m_map->GetDispListText(bank->category, n);
        return true;
    }
    VCEMEM_CATEGORY info;
    if (!CategoryInfo(*bank, &info) || n >= info.voiceCount)
        return false;
    // Item 0, the text GetVoiceName returns, comes last; a blank follows each item, the last one
    // included.
    for (int item : {1, 2, 0})
        *text += m_map->GetHeaderItemText(info.templateIndex, bank->category, item, n) + QLatin1Char(' ');
    return true;
}
