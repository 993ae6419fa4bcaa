#pragma once
// The configuration keys that back the preferences in the editor's settings file, each
// under the product's group.
#include <QString>

namespace ConfigKeys {

inline const char* const Product = "RACK_XDK";
inline const char* const ProductSuffix = " Terla Editor";

inline const char* const ConsoleId = "ConsoleID";
inline const char* const DumpTransmitInterval = "DumpTransmitInterval";
inline const char* const VerticalDials = "VerticalDials";
inline const char* const InPort = "InPort";
inline const char* const InGuid = "InGuid";
inline const char* const OutPort = "OutPort";
inline const char* const OutGuid = "OutGuid";
inline const char* const InRPort = "InRPort";
inline const char* const InRGuid = "InRGuid";
inline const char* const OutRPort = "OutRPort";
inline const char* const OutRGuid = "OutRGuid";
inline const char* const MidiCh = "MidiCh";
inline const char* const VoiceSeachMode = "VoiceSeachMode";

// "RACK_XDK Terla Editor/<name>": the key as the settings file holds it.
inline QString key(const char* name)
{
    return QString::fromLatin1(Product) + QString::fromLatin1(ProductSuffix) + QLatin1Char('/')
           + QString::fromLatin1(name);
}

} // namespace ConfigKeys
