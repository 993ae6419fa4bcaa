/*
 * Goes through four settings keys, each tied to a direction and to either the surface or the
 * ordinary ports, and asks HostPorts for a default only where the stored text is empty.
 */
#include "host/app/defaultportkeys.h"

#include "host/app/hostports.h"
#include "utilities/configkeys.h"
#include "utilities/settings.h"

#include <QSettings>

void writeDefaultPortKeys(const HostPorts& ports)
{
    const std::unique_ptr<QSettings> settings = NS_Utilities::openSettings();
    const struct {
        const char* key;
        bool output;
        bool surface;
    } keys[] = {{ConfigKeys::InGuid, false, false},
                {ConfigKeys::OutGuid, true, false},
                {ConfigKeys::InRGuid, false, true},
                {ConfigKeys::OutRGuid, true, true}};
    for (const auto& entry : keys) {
        const QString key = ConfigKeys::key(entry.key);
        if (!settings->value(key).toString().isEmpty())
            continue;
        const std::optional<HostPort> port
            = entry.surface ? ports.defaultSurfacePort(entry.output) : ports.defaultPort(entry.output);
        // Without a default the key stays untouched; off the loopback driver that holds for both
        // surface keys, as defaultSurfacePort() then returns nothing.
        if (port)
            settings->setValue(key, HostPorts::settingsText(*port));
    }
}
