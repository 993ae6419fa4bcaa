/*
 * Picks a MIDI driver from a setting and keeps the pick made through midiDriver for the life of
 * the process. An explicit request for ALSA is honoured even when it is unavailable; without one
 * the loopback steps in and the reason is stored.
 */
#include "platform/mididriverchoice.h"

#include "platform/midiloopback.h"
#include "platform/rtmididriver.h"

#include <QtGlobal>

namespace {

RtMidiDriver& alsaDriver()
{
    static RtMidiDriver driver;
    return driver;
}

QString& fallbackReason()
{
    static QString reason;
    return reason;
}

} // namespace

MidiDriver& chooseMidiDriver(const QString& setting)
{
    if (setting == QLatin1String("loopback"))
        return midiLoopback();
    if (setting == QLatin1String("alsa")) {
        RtMidiDriver& alsa = alsaDriver();
        if (!alsa.available())
            qWarning("MIDI: %s", qPrintable(alsa.unavailableReason()));
        return alsa;
    }
    if (!setting.isEmpty())
        qWarning("TERLA_MIDI_DRIVER=%s is neither alsa nor loopback; choosing by the machine's ports",
                 qPrintable(setting));
    RtMidiDriver& alsa = alsaDriver();
    if (alsa.available())
        return alsa;
    // A machine without MIDI is an ordinary case: the program says so where it wants to.
    fallbackReason() = alsa.unavailableReason();
    return midiLoopback();
}

QString midiDriverFallbackReason()
{
    // The choice has to be made first, because the reason is written while choosing.
    midiDriver();
    return fallbackReason();
}

MidiDriver& midiDriver()
{
    // The initialiser runs once even when threads race here, so later changes to the variable have
    // no effect.
    static MidiDriver* chosen = &chooseMidiDriver(qEnvironmentVariable("TERLA_MIDI_DRIVER"));
    return *chosen;
}
