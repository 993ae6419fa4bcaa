// Surface input: keys, faders and encoders, and what the keys do.
#include "console/surface/remotectrlmng.h"

#include "console/map/prmctrl.h"
#include "console/surface/surfacekeys.h"
#include "console/surface/windowroute.h"


namespace {

constexpr uint8_t kDataMax = 0x7F;
constexpr uint8_t kFirstEncoderController = 0x10;
constexpr uint8_t kLastEncoderController = 0x17;
constexpr uint8_t kClockwise = 0x00;
constexpr uint8_t kCounterClockwise = 0x40;
constexpr int kShiftedStep = 10;
constexpr uint8_t kCounterMax = 255;

// An encoder message with another step size is ignored as a whole, not rounded.
bool IsEncoderStep(int step)
{
    return step == 1 || step == 4 || step == 8 || step == 12 || step == 15;
}

}  // namespace

// One message is handled in three stages: the remote mode is settled, the input is recorded, and
// what was recorded is applied. The reply starts fresh for each message, so a rejected one hands
// back a default reply.
void CRemoteCtrlMng::OnRemoteMidiIn(uint8_t status, uint8_t data1, uint8_t data2, int, REMOTE_REPLY* reply)
{
    m_reply = REMOTE_REPLY();
    // Data bytes have seven bits; a message with more is not one of the surface's.
    if (m_map && data1 <= kDataMax && data2 <= kDataMax) {
        // The mode comes first, so the key that switches remote mode on is also handled as a key,
        // while the one that switches it off is not.
        GMEModeManagement(status, data1, data2);
        if (m_active)
            Dispatch(status, data1, data2);
        // Faders, encoders and knob switches only leave marks in Dispatch; their parameters are
        // written here.
        ApplyEncoders();
    }
    if (reply)
        *reply = m_reply;
}

void CRemoteCtrlMng::Dispatch(uint8_t status, uint8_t data1, uint8_t data2)
{
    if (status == kNoteOn) {
        KeyInput(data1, data2);
    } else if (status == kControlChange) {
        // The low four bits are the channel, so they are masked off to recognise the message type
        // and then compared as part of the full status to find the fader.
        EncoderInput(data1, data2);
    } else if ((status & 0xF0) == kPitchBend) {
        // Only the channels of the surface's faders.
        for (const FADER_INFO& fader : m_d.faders) {
            if (fader.status == status) {
                FaderInput(fader.index, data1, data2);
                return;
            }
        }
    }
}

// Only full presses count, and the key table must be complete because its entries are indexed
// directly below. Pressing the remote key again while active just lights its LED again.
void CRemoteCtrlMng::GMEModeManagement(uint8_t status, uint8_t d1, uint8_t d2)
{
    if (status != kNoteOn || d2 != kPressed || m_d.keys.size() < size_t(kSurfaceKeys))
        return;
    if (d1 == m_d.keys[SurfaceKey::kRemoteOn].id) {
        if (!m_active) {
            m_active = 1;
            EnterRemoteMode();
        }
        SetKeyLed(SurfaceKey::kRemoteOn, kLedOn);
        return;
    }
    for (int key : {SurfaceKey::kModeA, SurfaceKey::kModeB, SurfaceKey::kModeC, SurfaceKey::kModeD}) {
        // The mode keys end remote mode only while the map's surface mode is set, which
        // setupRemotePorts does for the host's plugin ports.
        if (d1 == m_d.keys[size_t(key)].id && m_map->SurfaceMode() && m_active) {
            SetKeyLed(SurfaceKey::kRemoteOn, kLedOff);
            m_active = 0;
            return;
        }
    }
}

// Held asks for the full press value, whereas Down accepts any value but zero.
bool CRemoteCtrlMng::Held(int key) const
{
    return key >= 0 && key < int(m_d.keys.size()) && m_d.keys[size_t(key)].pressed == kPressed;
}

bool CRemoteCtrlMng::Down(int key) const
{
    return key >= 0 && key < int(m_d.keys.size()) && m_d.keys[size_t(key)].pressed != 0;
}

void CRemoteCtrlMng::KeyInput(uint8_t id, uint8_t velocity)
{
    for (KEY_INFO& key : m_d.keys) {
        if (key.id != id)
            continue;
        // The state is stored before the action runs, so that the action can already see this key
        // as down.
        key.pressed = velocity;
        if (velocity == kPressed)
            KeyAction(key.index);
        else if (key.index == SurfaceKey::kShift)
            m_allLatch = false;
        return;
    }
}

// Runs once for each full press. The bank limits are part of the conditions, so a bank key at
// either end changes nothing here.
void CRemoteCtrlMng::KeyAction(int index)
{
    using namespace SurfaceKey;
    if (index >= kStripSelect && index < kStripSelect + kStrips) {
        SelectStrip(index, index - kStripSelect + m_bank * kStrips);
    } else if (index == kMasterSelect) {
        // The master is numbered just behind the last strip of the last bank; ChangeBank and
        // ApplyEncoders use the same number for it.
        SelectStrip(index, m_d.bankCount * kStrips);
    } else if (index >= kMuteSolo && index < kMuteSolo + kStrips) {
        MuteSoloKey(index - kMuteSolo);
    } else if (index == kAll) {
        if (!Down(kShift)) {
            (m_soloView ? m_master.allSoloLed : m_master.allMuteLed) = kLedOn;
            SetKeyLed(kAll, kLedOn);
        }
    } else if (index >= kKnobSwitch && index < kKnobSwitch + kStrips) {
        uint8_t& counter = m_knobCounters[index - kKnobSwitch];
        // The counter stops at its maximum, because wrapping to 0 would lose the press.
        // ApplyEncoders treats any count above zero as one push.
        if (counter < kCounterMax)
            ++counter;
    } else if (index == kWindowSwitch) {
        SetKeyLed(kWindowSwitch, m_d.keys[size_t(kWindowSwitch)].led == 0 ? kLedOn : kLedOff);
        ChangeLcdPage();
    } else if (index == kDisplayMode) {
        m_displayMode = m_displayMode ? 0 : 1;
        DispCurrentWindow();
    } else if (index == kSoloView) {
        m_soloView = !m_soloView;
        SetKeyLed(kSoloView, m_soloView ? kLedOn : kLedOff);
        RenewalStatusLed();
    } else if (index == kBankDown && m_bank > 0) {
        ChangeBank(m_bank - 1);
    } else if (index == kBankUp && m_bank < m_d.bankCount - 1) {
        ChangeBank(m_bank + 1);
    } else if (index == kBack) {
        StepRoute(-1);
    } else if (index == kForward) {
        StepRoute(+1);
    }
    // Reached for each pressed key, including those already handled above.
    JumpByKey(index);
}

void CRemoteCtrlMng::SelectStrip(int keyIndex, int strip)
{
    // The loop runs one past the strips, so the key that follows them in the table is switched off
    // too before the chosen one is lit.
    for (int i = 0; i <= kStrips; ++i)
        SetKeyLed(SurfaceKey::kStripSelect + i, kLedOff);
    SetKeyLed(keyIndex, kLedOn);
    m_selectedStrip = strip;
    ChangeLcdPage();
}

// Callers keep the bank in range. The selection itself does not change; only its LED is shown or
// hidden.
void CRemoteCtrlMng::ChangeBank(int bank)
{
    m_bank = bank;
    RenewalStatusLed();
    // The master belongs to no bank, so its LED stays lit in each of them.
    const bool master = m_selectedStrip == m_d.bankCount * kStrips;
    if (master || PartInBank(m_selectedStrip)) {
        ShowStripLed(m_selectedStrip);
    } else {
        for (int i = 0; i <= kStrips; ++i)
            SetKeyLed(SurfaceKey::kStripSelect + i, kLedOff);
    }
    DispCurrentWindow();
    // The faders are not sent here; ApplyEncoders does it when it sees this mark.
    m_bankChanged = true;
}

// The part must lie in the shown bank, because its key is worked out from its place there.
void CRemoteCtrlMng::TogglePart(int part)
{
    PART_INFO& info = m_parts[size_t(part)];
    const int key = SurfaceKey::kMuteSolo + part - m_bank * kStrips;
    if (m_soloView) {
        info.soloLed = info.soloLed == kLedOn ? kLedOff : kLedOn;
        SetKeyLed(key, info.soloLed);
        m_map->SetPartSolo(part, info.soloLed == kLedOn, true);
    } else {
        info.muteLed = info.muteLed == kLedOn ? kLedOff : kLedOn;
        SetKeyLed(key, info.muteLed);
        // The map gets the reverse of the mute LED: turning the LED on passes false. For solo the
        // LED state is passed as it is.
        m_map->SetPartMute(part, info.muteLed == kLedOff, true);
    }
}

void CRemoteCtrlMng::MuteSoloKey(int strip)
{
    const int part = strip + m_bank * kStrips;
    if (part < 0 || part >= int(m_parts.size()))
        return;
    if (!Down(SurfaceKey::kShift)) {
        TogglePart(part);
        return;
    }
    // The first press under shift copies the part's present state to all parts. Further presses,
    // until shift is released, toggle the part first and then copy the result.
    if (!m_allLatch)
        m_allLatch = true;
    else
        TogglePart(part);
    CopyPartToAll(part);
}

// Which state is copied, mute or solo, depends on the view. Parts in other banks are written as
// well, but only the shown strips have keys to light.
void CRemoteCtrlMng::CopyPartToAll(int part)
{
    const PART_INFO source = m_parts[size_t(part)];
    for (int k = 0; k < int(m_parts.size()); ++k) {
        PART_INFO& info = m_parts[size_t(k)];
        if (m_soloView) {
            info.soloLed = source.soloLed;
            m_map->SetPartSolo(k, info.soloLed == kLedOn, true);
        } else {
            info.muteLed = source.muteLed;
            m_map->SetPartMute(k, info.muteLed != kLedOn, true);
        }
    }
    for (int i = 0; i < kStrips; ++i)
        SetKeyLed(SurfaceKey::kMuteSolo + i, m_soloView ? source.soloLed : source.muteLed);
    (m_soloView ? m_master.allSoloLed : m_master.allMuteLed) = kLedOn;
    SetKeyLed(SurfaceKey::kAll, kLedOn);
}

void CRemoteCtrlMng::FaderInput(int fader, uint8_t d1, uint8_t d2)
{
    // The upper three bits of the first byte are the low bits of a ten-bit position: 0x50 and 0x40
    // give 5 + 64 * 8 = 517. The product is at most 1016, so the sum stays within 1023 before the
    // cap.
    const int position = std::min((d1 >> 4) + d2 * 8, kFaderMax);
    if (fader == kStrips) {
        m_master.position = position;
        m_master.moved = true;
        return;
    }
    // The fader is tied to the part in the shown bank at the time of the message, so a later bank
    // change does not redirect the move.
    const int part = fader + m_bank * kStrips;
    if (part < 0 || part >= int(m_parts.size()))
        return;
    m_parts[size_t(part)].position = position;
    m_parts[size_t(part)].moved = true;
}

void CRemoteCtrlMng::EncoderInput(uint8_t controller, uint8_t value)
{
    if (controller < kFirstEncoderController || controller > kLastEncoderController)
        return;
    // The high half of the value is the direction, the low half the step: 0x04 is four forward,
    // 0x44 four back.
    const uint8_t direction = value & 0xF0;
    const int step = value & 0x0F;
    if ((direction != kClockwise && direction != kCounterClockwise) || !IsEncoderStep(step))
        return;
    for (ENCODER_INFO& encoder : m_d.encoders) {
        // Controllers count from 0x10, so 0x12 belongs to the encoder with id 2.
        if (encoder.id == controller - kFirstEncoderController) {
            encoder.steps += direction == kClockwise ? step : -step;
            return;
        }
    }
}

// Each mark is cleared as it is used, so an input takes effect once. Nothing is applied when the
// message has just ended remote mode.
void CRemoteCtrlMng::ApplyEncoders()
{
    if (!m_active)
        return;
    for (ENCODER_INFO& encoder : m_d.encoders) {
        if (encoder.steps != 0)
            DispEncoderValue(encoder.id, encoder.steps);
        encoder.steps = 0;
    }
    for (int p = 0; p < int(m_parts.size()); ++p) {
        PART_INFO& part = m_parts[size_t(p)];
        if (!part.moved)
            continue;
        WriteFaderParam(p, part.position);
        // A part outside the shown bank is still written to the map, but it has no place on the
        // display.
        if (PartInBank(p)) {
            // When the fader display is already up, one value is enough; otherwise the whole set
            // is drawn.
            if (m_faderDisplay)
                DispFaderValue(p);
            else
                DispFaderValues();
        }
        part.moved = false;
    }
    if (m_master.moved) {
        WriteFaderParam(m_d.bankCount * kStrips, m_master.position);
        m_master.moved = false;
    }
    if (m_bankChanged) {
        SendFaders();
        // The faders are sent twice after a change. Going from bank 0 to 1, the first pass sends
        // and notes bank 1 but keeps the mark; the next message's pass sends again, finds the
        // banks equal and clears it.
        if (m_bank == m_bankSent)
            m_bankChanged = false;
        m_bankSent = m_bank;
    }
    for (int i = 0; i < kStrips; ++i) {
        if (m_knobCounters[i]) {
            KnobPush(SurfaceKey::kKnobSwitch + i);
            m_knobCounters[i] = 0;
        }
    }
}

// Gathers the lines a knob controls in the current window, in table order. The pointers lead into
// the surface definition, so they hold only as long as that is unchanged. An empty result means
// the knob has no use in this window.
std::vector<const FIELD_LINE*> CRemoteCtrlMng::KnobLines(int knob) const
{
    std::vector<const FIELD_LINE*> lines;
    const int window = CurrentWindow();
    if (window < 0)
        return lines;
    const WINDOW_INFO& info = m_d.windows[size_t(window)];
    if (info.mixer) {
        // A bank of -1 makes a line valid in all banks. The display mode picks which set of lines
        // is searched.
        for (const VARIA_STR_INFO& v : info.mixer->modes[m_displayMode].variables)
            if ((v.bank == -1 || v.bank == m_bank) && v.knob == knob)
                lines.push_back(&v);
    } else if (info.edit) {
        for (const PARAM_STR_INFO& p : info.edit->lines)
            if (p.knob == knob)
                lines.push_back(&p);
    }
    return lines;
}

// An encoder acts on the first line of its knob. Plain fields move by the step, masked ones only
// by its sign.
void CRemoteCtrlMng::DispEncoderValue(int encoder, int step)
{
    if (CurrentWindow() < 0)
        return;
    // The window is drawn again before the field is written, since the fader values are on the
    // display.
    if (m_faderDisplay)
        DispCurrentWindow();
    if (Held(SurfaceKey::kShift))
        step *= kShiftedStep;
    int knob = -1;
    for (int i = 0; i < int(m_d.knobs.size()) && knob < 0; ++i) {
        if (m_d.knobs[size_t(i)].encoder == encoder)
            knob = i;
    }
    const std::vector<const FIELD_LINE*> lines = KnobLines(knob);
    if (lines.empty())
        return;
    const FIELD_LINE* line = lines.front();
    REMOTE_FIELD field = FieldOf(*line);
    field.value = step;
    QString text;
    bool written = false;
    if (line->mask < 0 || line->mask >= int(m_d.masks.size())) {
        written = ParamWrite(field, &text, true, kModeStep);
    } else {
        const uint32_t mask = m_d.masks[size_t(line->mask)].value;
        const int current = ReadMaskedValue(*line, false);
        // Forward sets the masked bits and backward clears them, leaving the others alone: with
        // mask 0x02, 0x05 becomes 0x07 forward, and 0x07 becomes 0x05 backward.
        field.value = step > 0 ? int(current | mask) : int(current & ~mask);
        written = ParamWrite(field, &text, true, kModeSet);
    }
    // The display is refreshed only after a write that succeeded, so a refused value is not shown.
    if (written)
        ShowField(*line);
}

void CRemoteCtrlMng::KnobPush(int key)
{
    int knob = -1;
    for (int i = 0; i < int(m_d.knobs.size()) && knob < 0; ++i) {
        if (m_d.knobs[size_t(i)].key == key)
            knob = i;
    }
    if (knob < 0 || CurrentWindow() < 0)
        return;
    if (m_faderDisplay)
        DispCurrentWindow();
    const std::vector<const FIELD_LINE*> lines = KnobLines(knob);
    // With shift the push resets the knob's first line; without it, the first line marked as a
    // toggle is switched, which need not be the same one.
    if (Held(SurfaceKey::kShift)) {
        if (!lines.empty())
            ResetField(*lines.front());
        return;
    }
    for (const FIELD_LINE* line : lines) {
        if (line->toggle) {
            ToggleCtrl(*line);
            return;
        }
    }
}

void CRemoteCtrlMng::ToggleCtrl(const FIELD_LINE& line)
{
    REMOTE_FIELD field = FieldOf(line);
    const int current = ReadMaskedValue(line, false);
    if (line.mask < 0 || line.mask >= int(m_d.masks.size())) {
        // Any value other than 0 counts as on and goes to 0.
        field.value = current == 0 ? 1 : 0;
    } else {
        const uint32_t mask = m_d.masks[size_t(line.mask)].value;
        // One set bit is enough to count as on: with mask 0x06, 0x02 goes to 0x00 and the next
        // push gives 0x06.
        field.value = (uint32_t(current) & mask) ? int(current & ~mask) : int(current | mask);
    }
    QString text;
    if (ParamWrite(field, &text, true, kModeSet))
        ShowField(line);
}

// A plain field is reset by the write mode alone, so its value is not filled in. A masked one
// shares its value with other bits, which have to survive the reset.
void CRemoteCtrlMng::ResetField(const FIELD_LINE& line)
{
    REMOTE_FIELD field = FieldOf(line);
    QString text;
    bool written = false;
    if (line.mask < 0 || line.mask >= int(m_d.masks.size())) {
        written = ParamWrite(field, &text, true, kModeInitial);
    } else {
        const uint32_t mask = m_d.masks[size_t(line.mask)].value;
        const int current = ReadMaskedValue(line, false);
        const int initial = ReadMaskedValue(line, true);
        // With mask 0x02 and an initial value that has that bit, 0x0D becomes 0x0F; the other
        // initial bits are not used.
        field.value = (uint32_t(initial) & mask) ? int(current | mask) : int(current & ~mask);
        written = ParamWrite(field, &text, true, kModeSet);
    }
    if (written)
        ShowField(line);
}

// Answers the whole value, and the callers apply the mask themselves. A value that cannot be read
// counts as 0, so a toggle treats it as off.
int CRemoteCtrlMng::ReadMaskedValue(const FIELD_LINE& line, bool initial)
{
    int value = 0;
    return PlainValue(FieldOf(line), initial ? kTextInitial : kTextCurrent, &value) ? value : 0;
}
