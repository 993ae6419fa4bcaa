/*
 * Loads rules that tie a trigger address of each part to a list of parameters to copy, and answers
 * look-ups on them. Loading is all or nothing: a broken rule empties the object. The look-ups
 * build on each other: FindTrigger turns an address into a part number, the bank address getters
 * give that part's bank parameters, FindCopyData turns bank numbers into a copy list index, and
 * BuildCopyList makes the address pairs for that index and part.
 */
#include "console/voices/copyprminfo.h"

#include "console/definitions/inifilejob.h"
#include "console/messages/midiformat.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

namespace {

constexpr int kRowSize = 512;
// Copy items of all parts together (rows times parts); each part steps through its rows.
constexpr qint64 kMaxCopyItems = 1 << 20;

// One byte written as hex digits ("3F").
bool ParseHexByte(const char* token, uint8_t* out)
{
    bool ok = false;
    const int value = QByteArray(token).toInt(&ok, 16);
    if (!ok || value < 0 || value > 0xFF)
        return false;
    *out = uint8_t(value);
    return true;
}

bool ParseDecimal(const char* token, int* out)
{
    bool ok = false;
    const int value = QByteArray(token).toInt(&ok, 10);
    if (ok)
        *out = value;
    return ok;
}

}  // namespace

CCopyPrmInfo::~CCopyPrmInfo() = default;

void CCopyPrmInfo::Clear()
{
    m_type = 0;
    m_length = 0;
    m_bankMsb.clear();
    m_bankLsb.clear();
    m_trigger.clear();
    m_banks.clear();
    m_copyData.clear();
}

// A file that opens but holds a broken rule still returns 1 and leaves no rules; only a file that
// does not open returns the result of Fail.
int CCopyPrmInfo::LoadPrmCopyRules(const QString& path)
{
    m_path = path;
    Clear();
    CIniFileJob job(path);
    if (!job.IsOpen())
        return job.Fail();
    if (!LoadRules(job))
        Clear();
    return 1;
}

// Fills m_type, m_length, m_banks and m_copyData on the way, so the caller has to call Clear when
// this returns false.
bool CCopyPrmInfo::LoadRules(CIniFileJob& job)
{
    int parts = 0;
    char repeat[kRowSize];
    char stepText[kRowSize];
    // A part count beyond a short is no device's; it would only exhaust memory.
    if (m_formats == nullptr || !job.SelectSection("PrmCopyInfo") || !job.GetInt("repeat_cnt", &parts)
        || !job.GetString("repeat_address", repeat) || parts < 0 || parts > SHRT_MAX)
        return false;
    m_type = job.FirstTokenInt(repeat, kRowDelimiters);
    job.NextToken(stepText);
    if (!TypeFits(m_type))
        return false;
    // This length governs the addresses read from here on, so it has to be set before any
    // ReadHexAddress.
    m_length = m_formats->AddressLength(m_type);
    QByteArray step;
    if (!ReadHexAddress(stepText, m_length, &step))
        return false;

    std::vector<QByteArray> msb(static_cast<size_t>(parts));
    std::vector<QByteArray> lsb(static_cast<size_t>(parts));
    std::vector<QByteArray> trigger(static_cast<size_t>(parts));
    // These reads depend on "PrmCopyInfo" being selected and so come before ReadCopyData, which
    // selects other sections.
    if (!ReadPartAddresses(job, "BankMSB", step, &msb) || !ReadPartAddresses(job, "BankLSB", step, &lsb)
        || !ReadPartAddresses(job, "Trigger", step, &trigger) || !ReadBanks(job))
        return false;

    // Several banks may share a name; its section is loaded once, in order of first appearance.
    std::vector<QString> names;
    for (const BANK_INFO& bank : m_banks) {
        if (std::find(names.begin(), names.end(), bank.name) == names.end())
            names.push_back(bank.name);
    }
    qint64 items = 0;
    for (const QString& name : names) {
        COPY_PRM_DATA data;
        if (!ReadCopyData(job, name, &data))
            return false;
        // Counted in 64 bits, so that the product cannot overflow. 5000 rows for 256 parts make
        // 1280000 items, above the limit of 1048576, and the rules are refused.
        items += qint64(data.sources.size()) * parts;
        if (items > kMaxCopyItems)
            return false;
        m_copyData.push_back(std::move(data));
    }
    if (!ReachesNoTrigger(trigger, msb, lsb))
        return false;
    m_bankMsb = std::move(msb);
    m_bankLsb = std::move(lsb);
    m_trigger = std::move(trigger);
    return true;
}

// Part 0's address from the key, every next part one step further.
bool CCopyPrmInfo::ReadPartAddresses(CIniFileJob& job, const char* key, const QByteArray& step,
                                     std::vector<QByteArray>* out) const
{
    char row[kRowSize];
    char token[kRowSize];
    if (!job.GetString(key, row))
        return false;
    // The row's first token is read past; the address is the second. From 08 00 00 with step 01 00
    // 00 the parts get 08 00 00, 09 00 00, 0A 00 00 and so on.
    job.FirstToken(row, kRowDelimiters, token);
    job.NextToken(token);
    QByteArray address;
    if (!ReadHexAddress(token, m_length, &address))
        return false;
    for (QByteArray& part : *out) {
        part = address;
        AddAddress(&address, step);
    }
    return true;
}

// Rows of the section still selected: "PrmCopyInfo".
bool CCopyPrmInfo::ReadBanks(CIniFileJob& job)
{
    // A row has four tokens: MSB and LSB in hex, the category in decimal, and the name that leads
    // to the copy section. An MSB written 3F is stored as 63.
    int count = 0;
    if (!job.GetInt("bank_size", &count) || count < 0)
        return false;
    for (int i = 0; i < count; ++i) {
        char row[kRowSize];
        char token[kRowSize];
        BANK_INFO bank;
        if (!job.GetString(QByteArray::number(i).constData(), row))
            return false;
        job.FirstToken(row, kRowDelimiters, token);
        if (!ParseHexByte(token, &bank.msb) || !job.NextToken(token) || !ParseHexByte(token, &bank.lsb)
            || !job.NextToken(token) || !ParseDecimal(token, &bank.category) || !job.NextToken(token))
            return false;
        bank.name = QString::fromLatin1(token);
        m_banks.push_back(bank);
    }
    return true;
}

bool CCopyPrmInfo::ReadCopyData(CIniFileJob& job, const QString& name, COPY_PRM_DATA* data) const
{
    const QByteArray section = "Info" + name.toLatin1();
    char steps[kRowSize];
    char token[kRowSize];
    int count = 0;
    if (!job.SelectSection(section.constData()) || !job.GetString("repeat_address", steps)
        || !job.GetInt("copy_param_size", &count) || count < 0)
        return false;
    data->name = name;
    // The first step moves the source addresses from part to part, the second the destinations, so
    // the two may be spaced differently.
    job.FirstToken(steps, kRowDelimiters, token);
    if (!ReadHexAddress(token, m_length, &data->sourceStep) || !job.NextToken(token)
        || !ReadHexAddress(token, m_length, &data->destinationStep))
        return false;
    for (int i = 0; i < count; ++i) {
        char row[kRowSize];
        if (!job.GetString(QByteArray::number(i).constData(), row) || !ReadCopyRow(job, row, data))
            return false;
    }
    return true;
}

bool CCopyPrmInfo::ReadCopyRow(CIniFileJob& job, const char* row, COPY_PRM_DATA* data) const
{
    char token[kRowSize];
    PRM_ADDRESS source;
    PRM_ADDRESS destination;
    job.FirstToken(row, kRowDelimiters, token);
    if (!ParseDecimal(token, &source.type) || !job.NextToken(token)
        || !ReadHexAddress(token, m_length, &source.address) || !job.NextToken(token)
        || !ParseDecimal(token, &destination.type) || !job.NextToken(token)
        || !ReadHexAddress(token, m_length, &destination.address))
        return false;
    // Addresses are held at the trigger type's length, so a type with longer addresses cannot be
    // represented; shorter ones are accepted.
    if (!TypeFits(source.type) || !TypeFits(destination.type)
        || m_formats->AddressLength(source.type) > m_length || m_formats->AddressLength(destination.type) > m_length)
        return false;
    // Both lists grow together: BuildCopyList pairs them by index.
    data->sources.push_back(std::move(source));
    data->destinations.push_back(std::move(destination));
    return true;
}

// Under the transmit flag reading a bank or destination parameter applies the rules again:
// one that is itself a trigger would never end.
bool CCopyPrmInfo::ReachesNoTrigger(const std::vector<QByteArray>& trigger, const std::vector<QByteArray>& msb,
                                    const std::vector<QByteArray>& lsb) const
{
    const std::set<QByteArray> triggers(trigger.begin(), trigger.end());
    for (const std::vector<QByteArray>* banks : {&msb, &lsb}) {
        for (const QByteArray& bank : *banks) {
            if (triggers.count(bank) != 0)
                return false;
        }
    }
    for (const COPY_PRM_DATA& data : m_copyData) {
        for (const PRM_ADDRESS& destination : data.destinations) {
            // Triggers are addresses of m_type, so a destination of another type cannot hit one.
            if (destination.type != m_type)
                continue;
            QByteArray address = destination.address;
            // Tests the destination as every part would use it, since part 0's address may be
            // harmless while a later step lands on a trigger. The item limit in LoadRules, checked
            // earlier, bounds this walk.
            for (size_t k = 0; k < trigger.size(); ++k, AddAddress(&address, data.destinationStep)) {
                if (triggers.count(address) != 0)
                    return false;
            }
        }
    }
    return true;
}

// Needs m_formats to be set, which LoadRules tests first.
bool CCopyPrmInfo::TypeFits(int type) const
{
    return type >= 0 && type < m_formats->MidiTypeCount() && m_formats->AddressLength(type) > 0;
}

// Null for a part outside the list. The pointer refers to the stored bytes and ends with the next
// load.
const uint8_t* CCopyPrmInfo::At(const std::vector<QByteArray>& list, int k)
{
    if (k < 0 || k >= int(list.size()))
        return nullptr;
    return reinterpret_cast<const uint8_t*>(list[size_t(k)].constData());
}

const uint8_t* CCopyPrmInfo::BankMsbAddress(int k) const
{
    return At(m_bankMsb, k);
}

const uint8_t* CCopyPrmInfo::BankLsbAddress(int k) const
{
    return At(m_bankLsb, k);
}

const uint8_t* CCopyPrmInfo::TriggerAddress(int k) const
{
    return At(m_trigger, k);
}

// Compares only the first length bytes, and the lowest matching part wins. With triggers 08 00 07
// and 08 01 07, the two bytes 08 01 give part 1.
int CCopyPrmInfo::FindTrigger(int type, const uint8_t* address, int length) const
{
    if (type != m_type || address == nullptr || length <= 0 || length > m_length)
        return -1;
    for (size_t k = 0; k < m_trigger.size(); ++k) {
        if (std::memcmp(m_trigger[k].constData(), address, size_t(length)) == 0)
            return int(k);
    }
    return -1;
}

// The first matching row decides when a bank is listed twice; -1 means that the bank is not
// listed.
int CCopyPrmInfo::FindBankCategory(int msb, int lsb) const
{
    for (const BANK_INFO& bank : m_banks) {
        if (bank.msb == msb && bank.lsb == lsb)
            return bank.category;
    }
    return -1;
}

// Goes from the bank numbers to the name and from there to the index that BuildCopyList expects.
int CCopyPrmInfo::FindCopyData(int msb, int lsb) const
{
    for (const BANK_INFO& bank : m_banks) {
        if (bank.msb != msb || bank.lsb != lsb)
            continue;
        for (size_t i = 0; i < m_copyData.size(); ++i) {
            if (m_copyData[i].name == bank.name)
                return int(i);
        }
    }
    return -1;
}

// Appends to both lists without clearing them, so the caller decides what they hold before.
// Returns 0 for arguments out of range, with the lists unchanged, and 1 otherwise, even if the
// copy section has no rows.
int CCopyPrmInfo::BuildCopyList(int index, int k, int length, std::vector<PRM_ADDRESS>* sources,
                                std::vector<PRM_ADDRESS>* destinations) const
{
    if (index < 0 || index >= int(m_copyData.size()) || k < 0 || length <= 0 || length > m_length)
        return 0;
    const COPY_PRM_DATA& data = m_copyData[size_t(index)];
    auto stepped = [k, length](const PRM_ADDRESS& row, const QByteArray& step) {
        PRM_ADDRESS out{row.type, row.address};
        // Part 0 keeps the row's address, part 3 gets the step added three times. The cut to
        // length comes last, because the step has the full address length.
        for (int i = 0; i < k; ++i)
            AddAddress(&out.address, step);
        out.address.truncate(length);
        return out;
    };
    for (size_t i = 0; i < data.sources.size(); ++i) {
        sources->push_back(stepped(data.sources[i], data.sourceStep));
        destinations->push_back(stepped(data.destinations[i], data.destinationStep));
    }
    return 1;
}
