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
    } keys[] = {{ConfigKeys::InGuid, false}, {ConfigKeys::OutGuid, true}};
    for (const auto& entry : keys) {
        const QString key = ConfigKeys::key(entry.key);
        if (!settings->value(key).toString().isEmpty())
            continue;
        if (const std::optional<HostPort> port = ports.defaultPort(entry.output))
            settings->setValue(key, HostPorts::settingsText(*port));
    }
}
