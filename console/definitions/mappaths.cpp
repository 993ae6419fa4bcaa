#include "console/definitions/mappaths.h"

#include "console/definitions/libraryfolder.h"

namespace {

constexpr const char kMultiFolder[] = "QREDITOR/TERLA-RACK";
constexpr const char kVoiceFolder[] = "QREditor/TERLA-RACK/TERLA-RACK(Voice)";
constexpr const char kPresetFile[] = "TERLA-RACKPRESETS";

// The data folder is the library folder's "QREditor" (or its stand-in): a path spelt
// from the library folder drops that first component.
QString UnderDataFolder(const QString& spelt)
{
    return ResolveDataPath(spelt.mid(spelt.indexOf('/') + 1));
}

}  // namespace

QString MultiMapFolder()
{
    return UnderDataFolder(kMultiFolder) + "/";
}

QString VoiceMapFolder()
{
    return UnderDataFolder(kVoiceFolder) + "/";
}

QString SurfaceFolder()
{
    return UnderDataFolder(kMultiFolder);
}

QString PresetFilePath()
{
    return UnderDataFolder(QString(kMultiFolder) + "/" + kPresetFile);
}
