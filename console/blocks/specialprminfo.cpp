/*
 * Loads groups of paired parameters, a switch and a partner, and applies a group's rule after one
 * of them has been written. SetContext must come first: loading needs the formats, and running the
 * rule needs the owner's image. RunSpecialFunctions finds the written address in the groups,
 * ApplyExclusiveGroup compares the partner values of members that are on, and SwitchOff clears a
 * switch in the image and queues the change. Switch k and partner k of a group belong together, so
 * both lists must grow in step.
 */
#include "console/blocks/specialprminfo.h"

#include "console/definitions/inifilejob.h"
#include "console/messages/midiformat.h"

#include <climits>
#include <cstring>

namespace {

constexpr int kNameSlot = 64;
constexpr int kRowSize = 512;
// Members that all groups of a map may hold together, repetitions included; every write
// looks through them, and a device has a few hundred.
constexpr size_t kMaxMembers = 1 << 16;
// A switch byte of 0x83 counts as on, since 0x83 & 0x02 is not 0, and becomes 0x01 when switched
// off.
constexpr uint8_t kSwitchOnBit = 0x02;
// Clears the on bit and bit 7 of a switch byte.
constexpr uint8_t kSwitchOffMask = 0x7D;

}  // namespace

CSpecialPrmInfo::~CSpecialPrmInfo() = default;

void CSpecialPrmInfo::SetContext(const CMidiFormat* formats, IParamImage* owner)
{
    m_formats = formats;
    m_owner = owner;
}

const SPECIAL_PRM_DATA* CSpecialPrmInfo::Group(int i) const
{
    return i >= 0 && i < GroupCount() ? &m_groups[size_t(i)] : nullptr;
}

int CSpecialPrmInfo::LoadSpecialParams(const QString& path)
{
    m_path = path;
    m_groups.clear();
    CIniFileJob job(path);
    if (!job.IsOpen() || m_formats == nullptr)
        return job.Fail();
    int count = 0;
    if (!job.SelectSection("param_special_func") || !job.GetInt("size", &count))
        return 1;
    // All names are collected first because LoadGroup selects other sections in the same job,
    // after which the numbered entries would no longer come from this list.
    std::vector<QByteArray> names;
    for (int i = 0; i < count; ++i) {
        char name[kNameSlot];
        if (job.GetString(QByteArray::number(i).constData(), name))
            names.emplace_back(name);
    }
    size_t members = 0;
    for (const QByteArray& name : names) {
        SPECIAL_PRM_DATA group;
        // A skipped group costs only itself; a broken one empties the whole list and fails the
        // load.
        switch (LoadGroup(job, name.constData(), kMaxMembers - members, &group)) {
        case LoadResult::Added:
            members += group.switches.size();
            m_groups.push_back(std::move(group));
            break;
        case LoadResult::Skipped:
            break;
        case LoadResult::Broken:
            m_groups.clear();
            return 0;
        }
    }
    return 1;
}

// Every row of a section adds its members, with their repetitions, to the one group.
CSpecialPrmInfo::LoadResult CSpecialPrmInfo::LoadGroup(CIniFileJob& job, const char* section, size_t room,
                                                       SPECIAL_PRM_DATA* group) const
{
    int repeat = 0;
    int rows = 0;
    char steps[kRowSize];
    if (!job.SelectSection(section) || !job.GetInt("func_type", &group->funcType)
        || !job.GetInt("repeat_cnt", &repeat) || !job.GetString("repeat_address", steps)
        || !job.GetInt("param_size", &rows))
        return LoadResult::Skipped;

    char switchText[kRowSize];
    char partnerText[kRowSize];
    job.FirstToken(steps, kRowDelimiters, switchText);
    job.NextToken(partnerText);
    const int partnerDigits = int(std::strlen(partnerText));
    // A repeat count beyond a short is no device's; it would only exhaust memory.
    if (partnerDigits == 0 || partnerDigits % 2 != 0 || repeat > SHRT_MAX)
        return LoadResult::Broken;
    // The digits of the partner step set the address length for the whole group: "000100" has 6
    // digits, so the group's addresses are read as 3 bytes.
    const int length = partnerDigits / 2;
    QByteArray switchStep;
    QByteArray partnerStep;
    if (!ReadHexAddress(switchText, length, &switchStep) || !ReadHexAddress(partnerText, length, &partnerStep))
        return LoadResult::Broken;

    for (int r = 0; r < rows; ++r) {
        char row[kRowSize];
        if (!job.GetString(QByteArray::number(r).constData(), row))
            return LoadResult::Skipped;
        PRM_ADDRESS sw;
        PRM_ADDRESS partner;
        char token[kRowSize];
        sw.type = job.FirstTokenInt(row, kRowDelimiters);
        job.NextToken(token);
        if (!ReadHexAddress(token, length, &sw.address))
            return LoadResult::Broken;
        partner.type = job.NextTokenInt();
        job.NextToken(token);
        if (!ReadHexAddress(token, length, &partner.address))
            return LoadResult::Broken;
        if (!AddressFits(sw.type, length) || !AddressFits(partner.type, length))
            return LoadResult::Broken;
        // A repeat count of 0 or less still gives the row's own member once.
        const int repetitions = repeat > 1 ? repeat : 1;
        // Checked before adding, so the limit holds over all groups together: 2 rows with a count
        // of 16 take 32 of the room.
        if (group->switches.size() + size_t(repetitions) > room)
            return LoadResult::Broken;
        for (int k = 0; k < repetitions; ++k) {
            // The steps add up: repetition k lies k steps past the row's address, and repetition 0
            // is that address itself.
            if (k > 0) {
                AddAddress(&sw.address, switchStep);
                AddAddress(&partner.address, partnerStep);
            }
            group->switches.push_back(sw);
            group->partners.push_back(partner);
        }
    }
    return LoadResult::Added;
}

// The map reads a member through the type's address length, so the group's addresses
// must be at least that long.
bool CSpecialPrmInfo::AddressFits(int type, int length) const
{
    if (type < 0 || type >= m_formats->MidiTypeCount())
        return false;
    const int needed = m_formats->AddressLength(type);
    return needed > 0 && length >= needed;
}

int CSpecialPrmInfo::RunSpecialFunctions(int type, const uint8_t* address, int length)
{
    // The first member that matches settles the result; later members and groups are not looked
    // at, even when the group's function type is not the exclusive one.
    for (const SPECIAL_PRM_DATA& group : m_groups) {
        for (size_t k = 0; k < group.switches.size(); ++k) {
            const PRM_ADDRESS& sw = group.switches[k];
            const PRM_ADDRESS& partner = group.partners[k];
            const bool switchWritten = sw.type == type && SameAddress(sw.address, address, length);
            const bool partnerWritten = !switchWritten && partner.type == type
                && SameAddress(partner.address, address, length);
            if (!switchWritten && !partnerWritten)
                continue;
            if (group.funcType != kExclusiveGroup)
                return 0;
            return ApplyExclusiveGroup(group, int(k), partnerWritten);
        }
    }
    return 0;
}

// Of the members whose switches are on, only those whose partners hold the written
// member's partner value stay on.
int CSpecialPrmInfo::ApplyExclusiveGroup(const SPECIAL_PRM_DATA& group, int member, bool partnerWritten)
{
    bool on = false;
    // A member that is off conflicts with no other. The call also ends here when its switch cannot
    // be read.
    if (!SwitchOn(group.switches[size_t(member)], &on) || !on)
        return 0;
    std::vector<size_t> others;
    // The switches are all read before one is changed, so an unreadable one leaves the image
    // untouched.
    for (size_t j = 0; j < group.switches.size(); ++j) {
        if (int(j) == member)
            continue;
        if (!SwitchOn(group.switches[j], &on))
            return 0;
        if (on)
            others.push_back(j);
    }
    if (others.empty())
        return 0;
    uint8_t* partner = nullptr;
    if (!FirstByte(group.partners[size_t(member)], &partner))
        return 0;
    const uint8_t value = *partner;
    int changed = 0;
    for (size_t j : others) {
        uint8_t* otherPartner = nullptr;
        uint8_t* otherSwitch = nullptr;
        if (!FirstByte(group.partners[j], &otherPartner))
            return 0;
        if (*otherPartner == value)
            continue;
        // Which side gives way depends on what was written. Let A, B and C be on with partner
        // values 1, 1 and 2: after a write to A's switch, B stays on and C goes off. If A's
        // partner was written instead, A itself goes off when the loop reaches C, and B and C keep
        // their state.
        if (partnerWritten) {
            uint8_t* own = nullptr;
            if (!FirstByte(group.switches[size_t(member)], &own))
                return 0;
            SwitchOff(own, group.switches[size_t(member)]);
            return 1;
        }
        if (!FirstByte(group.switches[j], &otherSwitch))
            return 0;
        SwitchOff(otherSwitch, group.switches[j]);
        changed = 1;
    }
    return changed;
}

bool CSpecialPrmInfo::FirstByte(const PRM_ADDRESS& parameter, uint8_t** byte)
{
    // Only the parameter's first byte is used, and the pointer leads into the current image, so a
    // write through it changes the image.
    int size = 0;
    uint8_t* data = nullptr;
    if (m_owner == nullptr
        || !m_owner->GetParamData(parameter.type, reinterpret_cast<const uint8_t*>(parameter.address.constData()),
                                  &data, &size)
        || data == nullptr || size < 1)
        return false;
    *byte = data;
    return true;
}

bool CSpecialPrmInfo::SwitchOn(const PRM_ADDRESS& parameter, bool* on)
{
    uint8_t* byte = nullptr;
    if (!FirstByte(parameter, &byte))
        return false;
    *on = (*byte & kSwitchOnBit) != 0;
    return true;
}

// Nothing goes to the device: the device keeps its own group rule.
void CSpecialPrmInfo::SwitchOff(uint8_t* byte, const PRM_ADDRESS& parameter)
{
    *byte &= kSwitchOffMask;
    QueueAddressChange(*m_owner, parameter.address);
}
