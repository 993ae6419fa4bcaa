/*
 * Input and output devices have separate index ranges, and each readable name is tagged by
 * direction so that a device's two ports keep different names.
 */
#include "transport/winportaccessor.h"

#include "platform/multimediamidi.h"

QString WinIMIDIPortAccessor::deviceName(int index, bool output)
{
    const QString name = midiDeviceName(UINT(index), output).value_or(QString());
    if (name.isEmpty())
        return name;
    return name + (output ? QStringLiteral("<[Out]>") : QStringLiteral("<[Inp]>"));
}

int WinIMIDIPortAccessor::deviceCount(bool output)
{
    return int(output ? midiOutGetNumDevs() : midiInGetNumDevs());
}
