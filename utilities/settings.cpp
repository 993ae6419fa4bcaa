/*
 * Reads TERLA_SETTINGS afresh on each call, so a change to it affects the QSettings objects opened
 * afterwards, not those already open.
 */
#include "utilities/settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace NS_Utilities {

QString settingsFilePath()
{
    const QString chosen = qEnvironmentVariable("TERLA_SETTINGS");
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/terla/settings.ini");
}

std::unique_ptr<QSettings> openSettings()
{
    return std::make_unique<QSettings>(settingsFilePath(), QSettings::IniFormat);
}

} // namespace NS_Utilities
