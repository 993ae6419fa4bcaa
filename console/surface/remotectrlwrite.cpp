// Parameter writes from the surface, and what a write made elsewhere does to it.
#include "console/surface/remotectrlmng.h"

#include "console/blocks/blk.h"
#include "console/map/prmctrl.h"
#include "console/surface/surfacekeys.h"
#include "console/voices/voicebanks.h"

#include <array>
#include <cstring>

namespace {

constexpr uint8_t kGuardParameter = 0x27;
// Size of the buffers that hold one raw parameter value. ParamWrite turns away larger parameters
// before ParamRange and WriteValue use such buffers.
constexpr int kValueBytes = 8;

// A kind code of 0x00110003 splits into kind 17, a category list, and argument 3.
uint32_t Kind(const REMOTE_FIELD& field) { return field.kind >> 16; }
int KindArgument(const REMOTE_FIELD& field) { return int(field.kind & 0xFFFF); }

}  // namespace

REMOTE_FIELD FieldOf(const FIELD_LINE& line)
{
    REMOTE_FIELD field;
    field.format = line.format;
    field.kind = line.kind;
    if (line.address.size() == 3)
        std::memcpy(field.address, line.address.constData(), 3);
    return field;
}

void CRemoteCtrlMng::WroteFromSurface(const REMOTE_FIELD& field)
{
    m_reply = REMOTE_REPLY{field.address[0], field.address[1], field.address[2]};
}

// Looks up the guard parameter at the field's own middle address byte, so each part has its own
// guard. A failed lookup counts as invalid too.
bool CRemoteCtrlMng::GuardInvalid(const REMOTE_FIELD& field)
{
    const uint8_t guard[3] = {CPrmCtrl::kPartElement, field.address[1], kGuardParameter};
    PRM_INFO info;
    return !m_map->GetParamInfo(field.format, guard, &info) || info.dispStyle == -1;
}

// A bound that the map cannot give becomes 0. Both lookups share one buffer, which is cleared in
// between so that no byte of the minimum is left in the maximum.
void CRemoteCtrlMng::ParamRange(const REMOTE_FIELD& field, const PRM_INFO& info, int* low, int* high)
{
    std::array<uint8_t, kValueBytes> value{};
    *low = m_map->GetParamMin(field.format, field.address, info.minimum, value.data()) ? BytesToValue(info.size, value.data())
                                                                                      : 0;
    value.fill(0);
    *high = m_map->GetParamMax(field.format, field.address, info.maximum, value.data())
                ? BytesToValue(info.size, value.data())
                : 0;
}

// The mode decides what field.value means: the new value for a set, a signed distance for a step,
// nothing for an initial write. Special kinds are tried first and return without filling text; the
// plain path fills it after writing.
bool CRemoteCtrlMng::ParamWrite(REMOTE_FIELD& field, QString* text, bool full, ParamMode mode)
{
    PRM_INFO info;
    if (!m_map || !m_map->GetParamInfo(field.format, field.address, &info) || info.size > kValueBytes)
        return false;
    bool handled = false;
    const bool written = SpecialWrite(field, info, mode, &handled);
    // The handled flag, not the result, decides the route: a handled failure ends the write, an
    // unhandled one goes on as a plain write.
    if (handled) {
        if (!written)
            return false;
        WroteFromSurface(field);
        emit openGuiWindow(-1, -1, -1);
        return true;
    }
    int value = field.value;
    if (mode == kModeStep) {
        int current = 0;
        if (!PlainValue(field, kTextCurrent, &current))
            return false;
        int low = 0;
        int high = 0;
        ParamRange(field, info, &low, &high);
        // In a range of 0 to 127, a step of 3 from 126 gives 127. std::clamp needs ordered bounds,
        // and a missing maximum comes back as 0, so the upper bound is never taken below low.
        value = std::clamp(current + field.value, low, std::max(low, high));
    } else if (mode == kModeInitial) {
        if (!PlainValue(field, kTextInitial, &value))
            return false;
    }
    if (!WriteValue(field, info, value))
        return false;
    WroteFromSurface(field);
    emit openGuiWindow(-1, -1, -1);
    REMOTE_FIELD shown;
    ParamText(field, text, full, kTextCurrent, &shown);
    return true;
}

// The number becomes bytes of the parameter's size, then the form made by EncodeParam, which is
// what gets written. GetParamData is only a check here: its outputs are unused, but its failure
// stops the write.
bool CRemoteCtrlMng::WriteValue(const REMOTE_FIELD& field, const PRM_INFO& info, int value)
{
    std::array<uint8_t, kValueBytes> bytes{};
    std::array<uint8_t, kValueBytes> device{};
    ValueToBytes(info.size, value, bytes.data());
    if (!m_map->EncodeParam(field.format, field.address, bytes.data(), device.data()))
        return false;
    uint8_t* data = nullptr;
    int size = 0;
    if (!m_map->GetParamData(field.format, field.address, &data, &size))
        return false;
    int linked = 0;
    if (!m_map->WriteParam(field.format, field.address, device.data(), &linked, true, true, true))
        return false;
    if (linked)
        m_map->ApplyInitLink(field.format, field.address, device.data(), info.size, info.initLink);
    return true;
}

// Returning false without setting handled passes the field to the plain path in ParamWrite, as the
// default case does.
bool CRemoteCtrlMng::SpecialWrite(REMOTE_FIELD& field, const PRM_INFO& info, ParamMode mode, bool* handled)
{
    const int n = KindArgument(field);
    switch (Kind(field)) {
    case kKindCategory:
        return WriteCategoryStep(field, info, mode, handled);
    case kKindAssigned:
    case kKindPartAssign: {
        *handled = true;
        // A step assigns for zero or more and removes for a negative value, a set toggles, and an
        // initial write removes. The state is then read back into field.value.
        const bool on = mode == kModeStep ? field.value >= 0 : mode == kModeSet && !m_map->IsPartAssigned(n);
        m_map->SetPartAssign(n, on);
        field.value = m_map->IsPartAssigned(n) ? 1 : 0;
        return true;
    }
    case kKindVoice:
        return mode != kModeSet && WriteVoice(field, mode, false, handled);
    case kKindBank:
        return WriteVoice(field, mode, true, handled);
    // An invalid guard makes this a handled failure, so nothing is written; with a valid guard the
    // field takes the plain path.
    case kKindGuarded:
        *handled = GuardInvalid(field);
        return false;
    default:
        return false;
    }
}

bool CRemoteCtrlMng::WriteCategoryStep(REMOTE_FIELD& field, const PRM_INFO& info, ParamMode mode, bool* handled)
{
    const int list = KindArgument(field);
    if (mode == kModeSet || list < 0 || list >= kCategoryTypes || m_d.categories[list].empty())
        return false;
    const std::vector<PARAM_SELECT_CATEGORY_DATA>& rows = m_d.categories[list];
    *handled = true;
    int value = rows.front().low;
    if (mode == kModeStep) {
        int current = 0;
        if (!PlainValue(field, kTextCurrent, &current))
            return false;
        size_t row = 0;
        while (row < rows.size() && !(rows[row].low <= current && current <= rows[row].high))
            ++row;
        if (row == rows.size())
            return false;
        // With rows 0-5 and 10-20, a step of 1 from 5 reaches 6 and becomes 10, and a step of -1
        // from 10 becomes 5. One step crosses at most one row boundary, however large it is, and
        // stops at the outer ends.
        value = current + field.value;
        // Leaving a row moves to the neighbouring row's near end.
        if (value < rows[row].low)
            value = row == 0 ? rows[row].low : rows[row - 1].high;
        else if (value > rows[row].high)
            value = row + 1 == rows.size() ? rows[row].high : rows[row + 1].low;
    }
    field.value = value;
    return WriteValue(field, info, value);
}

// Reads bank MSB, bank LSB and program, chooses a new set of three and writes them through their
// linked addresses. A voice field whose current voice has no name leaves handled unset and goes on
// to the plain path.
bool CRemoteCtrlMng::WriteVoice(REMOTE_FIELD& field, ParamMode mode, bool bankRow, bool* handled)
{
    uint8_t select[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (m_map->ReadParamBytesAt(field.format, field.address, &select[i], i) < 1)
            return false;
    }
    if (!m_banks)
        return false;
    QString name;
    int row = 0;
    const bool known = m_banks->GetBankName(select[0], select[1], &name, &row);
    int msb = select[0];
    int lsb = select[1];
    int program = select[2];
    if (bankRow) {
        *handled = true;
        int to = mode == kModeStep ? std::clamp(row + field.value, 0, m_banks->Count() - 1) : mode == kModeInitial ? 0 : row;
        // A step that is clamped back to the current row fails, so the ends of the list do not
        // reset the program. From an unknown bank the write goes ahead.
        if (known && to == row && mode == kModeStep)
            return false;
        int type = 0;
        int category = 0;
        QString name2;
        if (!m_banks->GetBankAt(to, &type, &msb, &lsb, &name, &name2, &category))
            return false;
        program = 0;
    } else {
        QString voice;
        if (!m_banks->GetVoiceName(msb, lsb, program, &voice))
            return false;
        *handled = true;
        if (mode == kModeInitial) {
            program = 0;
        } else if (program + field.value >= 0 && program + field.value < m_banks->GetVoiceCount(msb, lsb)) {
            program += field.value;
        } else {
            // Past either end of the bank: the neighbouring bank row.
            const int to = field.value > 0 ? row + 1 : row - 1;
            int type = 0;
            int category = 0;
            QString name2;
            if (!m_banks->GetBankAt(to, &type, &msb, &lsb, &name, &name2, &category))
                return false;
            // GetBankAt has replaced msb and lsb, so this counts the voices of the new bank.
            // Stepping down into a bank of 100 voices gives program 99; an empty bank gives 0.
            program = field.value > 0 ? 0 : std::max(m_banks->GetVoiceCount(msb, lsb) - 1, 0);
        }
    }
    const uint8_t values[3] = {uint8_t(msb), uint8_t(lsb), uint8_t(program)};
    for (int i = 0; i < 3; ++i) {
        QByteArray linked;
        if (!m_map->GetLinkedAddress(field.format, field.address, i, &linked) || linked.size() != 3)
            return false;
        const auto* address = reinterpret_cast<const uint8_t*>(linked.constData());
        int link = 0;
        m_map->WriteParam(field.format, address, &values[i], &link, true, true, true);
        // The copy waits for the last pass, when both bank bytes and the program have been through
        // WriteParam.
        if (i == 2)
            m_map->ApplyPrmCopy(field.format, address, 3, 1, &values[i]);
        m_map->QueueChange(address[0], address[1], address[2]);
    }
    field.value = bankRow ? row : program;
    return true;
}

// With eight address pairs and two banks, part 3 is the first address of pair 3, part 11 its
// second address and part 16 the master. FaderRemoteCtrl maps addresses back with the same offset.
bool CRemoteCtrlMng::FaderField(int part, REMOTE_FIELD* field) const
{
    const QByteArray* address = nullptr;
    if (part == m_d.bankCount * kStrips) {
        address = &m_d.masterAddress;
        field->format = m_d.masterFormat;
    } else if (part >= 0 && part < int(m_d.faderAddresses.size())) {
        address = &m_d.faderAddresses[size_t(part)].first;
        field->format = m_d.stripFormat;
    } else if (part >= kStrips && part - kStrips < int(m_d.faderAddresses.size())) {
        address = &m_d.faderAddresses[size_t(part - kStrips)].second;
        field->format = m_d.stripFormat;
    }
    if (!address || address->size() != 3)
        return false;
    // Kind 0 matches no special kind, so ParamWrite takes the plain path for a fader.
    field->kind = 0;
    std::memcpy(field->address, address->constData(), 3);
    return true;
}

void CRemoteCtrlMng::WriteFaderParam(int part, int position)
{
    REMOTE_FIELD field;
    if (!FaderField(part, &field))
        return;
    // Adding half of kFaderMax rounds to the nearest level: position 4 gives 0 and position 5
    // gives 1. Level 64 goes out as position 515 and comes back as 64.
    field.value = (position * kLevelMax + kFaderMax / 2) / kFaderMax;
    QString text;
    ParamWrite(field, &text, true, kModeSet);
}

// True means that the address belongs to a fader, and ParamChanged stops there. This holds even if
// m_parts has no such part, when nothing is sent or shown.
bool CRemoteCtrlMng::FaderRemoteCtrl(const REMOTE_CHANGE& change)
{
    const QByteArray address(reinterpret_cast<const char*>(change.address), 3);
    const int position = FaderPositionOfLevel(change.value);
    if (address == m_d.masterAddress) {
        m_master.position = position;
        SendFader(m_d.bankCount * kStrips);
        return true;
    }
    for (int i = 0; i < int(m_d.faderAddresses.size()); ++i) {
        const FADER_ADDR_INFO& entry = m_d.faderAddresses[size_t(i)];
        const int part = address == entry.first ? i : address == entry.second ? i + kStrips : -1;
        if (part < 0)
            continue;
        if (part < int(m_parts.size())) {
            m_parts[size_t(part)].position = position;
            SendFader(part);
            if (m_faderDisplay)
                DispFaderValue(part);
            else
                DispFaderValues();
        }
        return true;
    }
    return false;
}

void CRemoteCtrlMng::ParamChanged(const REMOTE_CHANGE& change)
{
    if (!m_active || !m_map || FaderRemoteCtrl(change))
        return;
    const int window = CurrentWindow();
    if (window < 0)
        return;
    const WINDOW_INFO& info = m_d.windows[size_t(window)];
    if (!info.mixer && !info.edit)
        return;
    if (m_faderDisplay)
        DispCurrentWindow();
    const QByteArray address(reinterpret_cast<const char*>(change.address), 3);
    if (info.edit) {
        // Bank and program changes show on the voice fields, which sit at the bank MSB.
        QByteArray matched = address;
        if (change.address[0] == CPrmCtrl::kPartElement && change.address[2] <= 2)
            matched[2] = 0;
        for (const PARAM_STR_INFO& line : info.edit->lines) {
            if (line.address != address && line.address != matched)
                continue;
            if (line.mask >= 0) {
                DispWindowValues();
                return;
            }
            ShowField(line);
        }
        return;
    }
    // A middle address byte of 11 belongs to bank 1, as 11 / 8 is 1; changes outside the current
    // bank are ignored.
    if (change.address[1] / kStrips != m_bank)
        return;
    // Only the first two address bytes are compared, so a change to any parameter of a part shows
    // all its lines again. A line with bank -1 applies in every bank.
    for (const VARIA_STR_INFO& line : info.mixer->modes[m_displayMode].variables) {
        if ((line.bank == -1 || line.bank == m_bank) && line.address.left(2) == address.left(2))
            ShowField(line);
    }
}
