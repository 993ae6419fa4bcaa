/*
 * Stands in for the hardware of a control surface. The methods for keys, faders and encoders build
 * three-byte messages and change no state, while receive decodes incoming messages into LED
 * values, motor positions and display lines for the getters to read. So faderPosition tells where
 * the last message drove the motor, not what moveFader sent. One mutex guards the decoded state,
 * and takeDisplay runs with receive's lock already held.
 */
#include "simdevice/simulatedsurface.h"

namespace {

constexpr uint8_t NoteOn = 0x90;
constexpr uint8_t ControlChange = 0xB0;
constexpr uint8_t PitchBend = 0xE0;
constexpr uint8_t FirstEncoder = 0x10;
constexpr uint8_t Back = 0x40;
// F0, maker 7D (non-commercial), 10, model 2C, then the command.
const QByteArray Header = QByteArray::fromHex("F07D102C");
constexpr uint8_t DisplayCommand[] = {0x0E, 0x60};
constexpr uint8_t ResetCommand[] = {0x0E, 0x00};
// The display's addresses: the upper line from 00, the lower from 38.
constexpr int UpperAddress = 0x00;
// The upper line's 55 columns end at 36, so address 37 belongs to neither line.
constexpr int LowerAddress = 0x38;
constexpr int FourteenBits = 16383;

bool IsStep(int step)
{
    return step == 1 || step == 4 || step == 8 || step == 12 || step == 15;
}

}  // namespace

SimulatedSurface::SimulatedSurface()
{
    m_lines[Lower] = QByteArray(LineLength, ' ');
    m_lines[Upper] = QByteArray(LineLength, ' ');
}

QByteArray SimulatedSurface::pressKey(int key) const
{
    if (key < 0 || key >= Keys)
        return {};
    const char message[] = {char(NoteOn), char(key), char(0x7F)};
    return QByteArray(message, 3);
}

QByteArray SimulatedSurface::releaseKey(int key) const
{
    if (key < 0 || key >= Keys)
        return {};
    const char message[] = {char(NoteOn), char(key), 0};
    return QByteArray(message, 3);
}

// Position 1000 goes out as 00 7D: 1000 & 7 is 0 and 1000 >> 3 is 125.
QByteArray SimulatedSurface::moveFader(int fader, int position) const
{
    if (fader < 0 || fader >= Faders || position < 0 || position > MaxPosition)
        return {};
    // Three bits in bits 4-6 of the first data byte, seven in the second.
    const char message[] = {char(PitchBend | fader), char((position & 7) << 4), char(position >> 3)};
    return QByteArray(message, 3);
}

QByteArray SimulatedSurface::turnEncoder(int encoder, int steps) const
{
    const int step = steps < 0 ? -steps : steps;
    if (encoder < 0 || encoder >= Encoders || !IsStep(step))
        return {};
    // Direction is a flag, not a sign: encoder 2 turned by -4 sends B0 12 44.
    const char message[] = {char(ControlChange), char(FirstEncoder + encoder), char(steps < 0 ? Back | step : step)};
    return QByteArray(message, 3);
}

void SimulatedSurface::receive(const QByteArray& message)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto byte = [&](int i) { return uint8_t(message.at(i)); };
    // The size is tested first because byte reads without a check of its own. Velocity 0 is stored
    // like any other value.
    if (message.size() == 3 && byte(0) == NoteOn && byte(1) < Keys && byte(2) < 0x80) {
        m_leds[byte(1)] = byte(2);
        return;
    }
    if (message.size() == 3 && (byte(0) & 0xF0) == PitchBend && (byte(0) & 0x0F) < Faders && byte(1) < 0x80 &&
        byte(2) < 0x80) {
        // Low seven bits come first. Adding half the divisor rounds to the nearest position: 00 40
        // is 8192 and gives 512, and 7F 7F gives 1023.
        const int w = byte(1) | byte(2) << 7;
        m_faders[byte(0) & 0x0F] = (w * MaxPosition + FourteenBits / 2) / FourteenBits;
        return;
    }
    // Seven bytes are the four of the header, two of the command and F7.
    if (message.size() >= 7 && message.startsWith(Header) && uint8_t(message.back()) == 0xF7) {
        const QByteArray command = message.mid(4, 2);
        // The reset clears LEDs and text but leaves the fader positions and both counters.
        if (command == QByteArray(reinterpret_cast<const char*>(ResetCommand), 2) && message.size() == 7) {
            m_leds.fill(0);
            m_lines[Lower].fill(' ');
            m_lines[Upper].fill(' ');
            return;
        }
        // The eighth byte is the address; the text after it may be empty and still counts as a
        // display message.
        if (command == QByteArray(reinterpret_cast<const char*>(DisplayCommand), 2) && message.size() >= 8) {
            takeDisplay(message);
            return;
        }
    }
    ++m_ignored;
}

void SimulatedSurface::takeDisplay(const QByteArray& message)
{
    const int address = uint8_t(message.at(6));
    const QByteArray text = message.mid(7, message.size() - 8);
    const Line target = address >= LowerAddress ? Lower : Upper;
    const int column = address - (target == Lower ? LowerAddress : UpperAddress);
    // Catches the gap at 37 and addresses past the lower line's end.
    if (column < 0 || column >= LineLength) {
        ++m_ignored;
        return;
    }
    QByteArray& line = m_lines[target];
    // Text is clipped at the line's end, not wrapped: ten characters at column 50 store five.
    // Replacing equal lengths keeps the line at 55.
    const int n = std::min(int(text.size()), LineLength - column);
    line.replace(column, n, text.left(n));
    ++m_displayMessages;
}

uint8_t SimulatedSurface::led(int key) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return key >= 0 && key < Keys ? m_leds[size_t(key)] : 0;
}

int SimulatedSurface::faderPosition(int fader) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return fader >= 0 && fader < Faders ? m_faders[size_t(fader)] : 0;
}

QByteArray SimulatedSurface::line(Line which) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lines[which];
}

int SimulatedSurface::displayMessages() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_displayMessages;
}

int SimulatedSurface::ignoredMessages() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_ignored;
}
