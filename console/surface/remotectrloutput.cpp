// Surface output: LEDs, fader positions, the enter and leave messages of windows, and
// the fader-value display.
#include "console/surface/remotectrlmng.h"

#include "console/definitions/inifilejob.h"
#include "console/map/prmctrl.h"
#include "console/surface/surfacefields.h"
#include "console/surface/surfacekeys.h"
#include "transport/midiproxyinout.h"

namespace {

constexpr int kShortMessage = 3;
// The largest value that two 7-bit data bytes can hold, 127 * 128 + 127.
constexpr int kFourteenBits = 16383;
constexpr char kFaderTitle[] = "FADER";

}  // namespace

// All output of the surface passes through here. Without a map or a port, or with an empty
// message, the bytes are dropped silently, so callers need not test for these cases.
void CRemoteCtrlMng::SendLongMessage(const uint8_t* bytes, int length)
{
    TMIDIProxyInOut* port = m_map ? m_map->GetMidiPort(1) : nullptr;
    if (port && bytes && length > 0)
        port->outputData(length, bytes);
}

// Identities and values come from the definition file and the memory: the data bytes are
// kept to 7 bits.
void CRemoteCtrlMng::SendShortMessage(uint8_t status, uint8_t d1, uint8_t d2)
{
    // The status goes out as given. A data byte of 200 is sent as 72, since a set top bit would
    // read as a status byte in MIDI.
    const uint8_t bytes[kShortMessage] = {status, uint8_t(d1 & 0x7F), uint8_t(d2 & 0x7F)};
    SendLongMessage(bytes, kShortMessage);
}

void CRemoteCtrlMng::SendLcd(const QByteArray& message)
{
    SendLongMessage(reinterpret_cast<const uint8_t*>(message.constData()), int(message.size()));
}

void CRemoteCtrlMng::SetKeyLed(int index, uint8_t value)
{
    // A definition may hold fewer keys than the code addresses; LEDs of absent keys are ignored.
    if (index < 0 || index >= int(m_d.keys.size()))
        return;
    KEY_INFO& key = m_d.keys[size_t(index)];
    SendShortMessage(kNoteOn, key.id, value);
    // Remembered even when no port took the message. EnterRemoteMode sends these values again, and
    // the window tree reads the kWindowSwitch LED as the state of that switch, so changing an LED
    // by another path would mislead both.
    key.led = value;
}

void CRemoteCtrlMng::SendItemMessage(const QByteArray& text)
{
    QByteArray bytes;
    // Items that cannot be converted, or give fewer than three bytes, are skipped without a
    // report.
    if (!ItemMessageBytes(text, &bytes) || bytes.size() < kShortMessage)
        return;
    const int count = int(bytes.size());
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
    SendLongMessage(b, count);
    // A single note-on may set a key's LED, so it is mirrored into the key records. The bytes
    // kNoteOn, 20, 127 store 127 in each key whose id is 20; the match is by id, not by index.
    if (count != kShortMessage || b[0] != kNoteOn)
        return;
    for (KEY_INFO& key : m_d.keys) {
        if (key.id == b[1])
            key.led = b[2];
    }
}

void CRemoteCtrlMng::SendInitialMessages()
{
    for (const QByteArray& item : m_d.initItems)
        SendItemMessage(item);
}

void CRemoteCtrlMng::SendWindowMessages(int window, bool enter)
{
    // CurrentWindow can give a negative index, which makes entering or leaving a no-op here.
    if (window < 0 || window >= int(m_d.windows.size()))
        return;
    const WINDOW_INFO& w = m_d.windows[size_t(window)];
    const PART_MIXER_FORM* mixer = w.mixer.get();
    const MULTI_EDIT_FORM* edit = w.edit.get();
    // A window with a mixer form uses that form's messages even if it has an edit form too; one
    // with neither sends nothing.
    const std::vector<QByteArray>* messages = mixer ? (enter ? &mixer->enter : &mixer->leave)
                                              : edit ? (enter ? &edit->enter : &edit->leave)
                                                     : nullptr;
    if (!messages)
        return;
    for (const QByteArray& item : *messages)
        SendItemMessage(item);
}

void CRemoteCtrlMng::EnterWindow(int window)
{
    SendWindowMessages(window, true);
}

void CRemoteCtrlMng::LeaveWindow(int window)
{
    SendWindowMessages(window, false);
}

void CRemoteCtrlMng::SendFaderPosition(uint8_t status, int position)
{
    // Scales with rounding to 14 bits and sends the low seven bits first. Position 0 gives 0, 0
    // and kFaderMax gives 16383, sent as 127, 127. Positions must stay in that range: a result of
    // 16384 would have a high part of 128, which the 7-bit mask turns into 0.
    const int w = (position * kFourteenBits + kFaderMax / 2) / kFaderMax;
    SendShortMessage(status, uint8_t(w & 0x7F), uint8_t(w >> 7));
}

bool CRemoteCtrlMng::PartInBank(int part) const
{
    // The master's number lies past the end of the part list, so it is not in any bank.
    return part >= m_bank * kStrips && part < (m_bank + 1) * kStrips && part < int(m_parts.size());
}

bool CRemoteCtrlMng::AllPartsOfBank() const
{
    // Callers test this once and then index every strip of the bank without further checks.
    return (m_bank + 1) * kStrips <= int(m_parts.size());
}

void CRemoteCtrlMng::SendFaders()
{
    // The master's fader is read at index kStrips, so an incomplete fader list sends nothing at
    // all.
    if (m_d.faders.size() < size_t(kSurfaceFaders))
        return;
    for (int i = 0; i < kStrips; ++i) {
        const int part = m_bank * kStrips + i;
        // A part marked as moved is passed over and its motor fader stays where it is; the master
        // is sent regardless of its own mark.
        if (part < int(m_parts.size()) && !m_parts[size_t(part)].moved)
            SendFaderPosition(m_d.faders[size_t(i)].status, m_parts[size_t(part)].position);
    }
    SendFaderPosition(m_d.faders[kStrips].status, m_master.position);
}

void CRemoteCtrlMng::SendFader(int part)
{
    if (m_d.faders.size() < size_t(kSurfaceFaders))
        return;
    // Unlike SendFaders this ignores the moved mark. A part outside the shown bank sends nothing.
    if (part == m_d.bankCount * kStrips)
        SendFaderPosition(m_d.faders[kStrips].status, m_master.position);
    else if (PartInBank(part))
        SendFaderPosition(m_d.faders[size_t(part - m_bank * kStrips)].status, m_parts[size_t(part)].position);
}

void CRemoteCtrlMng::DispFaderValues()
{
    if (!AllPartsOfBank())
        return;
    QByteArray lower;
    for (int i = 0; i < kStrips; ++i) {
        // Rounded to the nearest level, so kFaderMax shows as kLevelMax.
        const int level = (m_parts[size_t(m_bank * kStrips + i)].position * kLevelMax + kFaderMax / 2) / kFaderMax;
        const QByteArray text = QByteArray::number(level);
        const QByteArray message = m_lcd.MakeLcdMsg(i, CLcdDisplay::kLowerLine, i == 0, text.constData(),
                                                     int(text.size()));
        // Of the messages made in the loop only the last non-empty one is sent, so the lower line
        // goes out once.
        if (!message.isEmpty())
            lower = message;
    }
    SendLcd(m_lcd.MakeLcdMsg(0, CLcdDisplay::kUpperLine, true, kFaderTitle, int(sizeof kFaderTitle - 1)));
    SendLcd(lower);
    // The negative delay selects the definition's display time, after which the window replaces
    // the fader values.
    ScheduleRefresh(kSurfaceRefreshWindow, -1);
    m_faderDisplay = true;
}

void CRemoteCtrlMng::DispFaderValue(int part)
{
    if (PartInBank(part)) {
        const int level = (m_parts[size_t(part)].position * kLevelMax + kFaderMax / 2) / kFaderMax;
        // Padded to the segment's text width so that 99 fully overwrites an earlier 100.
        const QByteArray text = QByteArray::number(level).leftJustified(CLcdDisplay::kSegmentText, ' ');
        SendLcd(m_lcd.MakeLcdPartMsg(part - m_bank * kStrips, CLcdDisplay::kLowerLine, text.constData(),
                                     int(text.size())));
    }
    // Runs for a part outside the bank too, so the countdown starts afresh either way.
    ScheduleRefresh(kSurfaceRefreshWindow, -1);
}

void CRemoteCtrlMng::RenewalStatusLed()
{
    if (!AllPartsOfBank())
        return;
    for (int i = 0; i < kStrips; ++i) {
        const PART_INFO& part = m_parts[size_t(m_bank * kStrips + i)];
        // The same keys show solo or mute state depending on the view, so this has to run after a
        // change of view or bank.
        SetKeyLed(SurfaceKey::kMuteSolo + i, m_soloView ? part.soloLed : part.muteLed);
    }
    SetKeyLed(SurfaceKey::kAll, m_soloView ? m_master.allSoloLed : m_master.allMuteLed);
}

// Only lights an LED; the one lit before has to be put out elsewhere. A part outside the shown
// bank lights nothing.
void CRemoteCtrlMng::ShowStripLed(int strip)
{
    if (strip == m_d.bankCount * kStrips)
        SetKeyLed(SurfaceKey::kMasterSelect, kLedOn);
    else if (PartInBank(strip))
        SetKeyLed(SurfaceKey::kStripSelect + strip - m_bank * kStrips, kLedOn);
}

void CRemoteCtrlMng::UpdateSoloLed(int part, bool soloed)
{
    if (part < 0 || part >= int(m_parts.size()))
        return;
    // Stored even when the key shows another bank or the mute view, so that RenewalStatusLed can
    // show it later.
    m_parts[size_t(part)].soloLed = soloed ? kLedOn : kLedOff;
    if (m_soloView && PartInBank(part))
        SetKeyLed(SurfaceKey::kMuteSolo + part - m_bank * kStrips, m_parts[size_t(part)].soloLed);
}

void CRemoteCtrlMng::UpdateMuteLed(int part, bool muted)
{
    if (part < 0 || part >= int(m_parts.size()))
        return;
    // Inverted against the argument: a muted part has its LED off.
    m_parts[size_t(part)].muteLed = muted ? kLedOff : kLedOn;
    if (!m_soloView && PartInBank(part))
        SetKeyLed(SurfaceKey::kMuteSolo + part - m_bank * kStrips, m_parts[size_t(part)].muteLed);
}
