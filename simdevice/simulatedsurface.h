#pragma once
// A simulated control surface of our own: 61 keys with LEDs, eight strip faders and a
// master fader with motors, eight encoders and a display of two lines of 55 characters.
// Its messages are built in, not read from the editor's definition files.
//
//     SimulatedSurface surface;
//     QByteArray press = surface.pressKey(0);   // to send to the editor
//     surface.receive(message);                 // what the editor sent
//     surface.led(0); surface.line(SimulatedSurface::Upper);
//
// To put it on a loopback port pair, see SimulatedSurfaceOnLoopback.
#include "terla_simdevice_export.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <mutex>

class TERLA_SIMDEVICE_EXPORT SimulatedSurface {
public:
    static constexpr int Keys = 61;
    static constexpr int Faders = 9;  // 8 is the master
    static constexpr int Encoders = 8;
    static constexpr int LineLength = 55;
    static constexpr int MaxPosition = 1023;
    enum Line { Lower = 0, Upper = 1 };

    SimulatedSurface();

    // What the surface sends. A key is a note on, velocity 127 pressed and 0 released; a
    // fader a pitch bend with 10 bits; an encoder a controller 10-17 with the step in the
    // low nibble, 40 added when turned back. Empty for a key, fader or step it lacks.
    QByteArray pressKey(int key) const;
    QByteArray releaseKey(int key) const;
    QByteArray moveFader(int fader, int position) const;
    QByteArray turnEncoder(int encoder, int steps) const;

    // One whole message from the editor: LEDs, motor faders, display texts, the reset.
    // Anything else is counted as ignored.
    void receive(const QByteArray& message);

    uint8_t led(int key) const;
    int faderPosition(int fader) const;
    QByteArray line(Line line) const;
    int displayMessages() const;
    int ignoredMessages() const;

private:
    void takeDisplay(const QByteArray& message);

    mutable std::mutex m_lock;
    std::array<uint8_t, Keys> m_leds {};
    std::array<int, Faders> m_faders {};
    QByteArray m_lines[2];
    int m_displayMessages = 0;
    int m_ignored = 0;
};
