#pragma once
// The configuration keys that back the preferences in the editor's settings file, each
// under the product's group.
#include <QString>

namespace ConfigKeys {

inline constexpr const char* Product = "RACK_XDK";
inline constexpr const char* ProductSuffix = " Terla Editor";

inline constexpr const char* ConsoleId = "ConsoleID";
inline constexpr const char* DumpTransmitInterval = "DumpTransmitInterval";
inline constexpr const char* VerticalDials = "VerticalDials";
inline constexpr const char* InPort = "InPort";
inline constexpr const char* InGuid = "InGuid";
inline constexpr const char* OutPort = "OutPort";
inline constexpr const char* OutGuid = "OutGuid";
inline constexpr const char* InRPort = "InRPort";
inline constexpr const char* InRGuid = "InRGuid";
inline constexpr const char* OutRPort = "OutRPort";
inline constexpr const char* OutRGuid = "OutRGuid";
inline constexpr const char* MidiCh = "MidiCh";
inline constexpr const char* VoiceSeachMode = "VoiceSeachMode";

// "RACK_XDK Terla Editor/<name>": the key as the settings file holds it.
inline QString key(const char* name)
{
    return QString::fromLatin1(Product) + QString::fromLatin1(ProductSuffix) + QLatin1Char('/')
        + QString::fromLatin1(name);
}

} // namespace ConfigKeys
