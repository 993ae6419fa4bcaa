// The default ports terla-host names in the editor's settings before the editor starts.
#include "host/app/defaultportkeys.h"
#include "host/app/hostports.h"

#include "platform/uuidguid.h"
#include "utilities/configkeys.h"
#include "utilities/settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Asks HostPortTable for the GUID instead of spelling it out, so the cases check which port is
// chosen and not how its GUID is formed.
QString guidText(bool output, const char* name)
{
    return uuidFromGuid(HostPortTable::portGuid(output, QString::fromLatin1(name), 0)).toString();
}

class DefaultPortKeys : public ::testing::Test {
protected:
    // Both variables must be set before a test body builds HostPorts or opens the settings. The
    // directory member already exists when this body runs, so its path can be used here.
    DefaultPortKeys()
    {
        qputenv("TERLA_MIDI_DRIVER", "loopback");
        qputenv("TERLA_SETTINGS", m_home.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    }

    static QVariant stored(const char* key) { return NS_Utilities::openSettings()->value(ConfigKeys::key(key)); }
    static void store(const char* key, const QVariant& value)
    {
        // An invalid value leaves the key absent, while a null QString makes a valid QVariant and
        // is written as empty text. That is what separates the first two cases.
        if (value.isValid())
            NS_Utilities::openSettings()->setValue(ConfigKeys::key(key), value);
    }

    QTemporaryDir m_home;
};

TEST_F(DefaultPortKeys, EmptyKeysGetTheSimulatedDevicesLoopbackPairsAndHeldValuesStay)
{
    // Stands for a choice already made; the cases only check that it survives.
    const QString held = QStringLiteral("{12345678-9abc-def0-1234-56789abcdef0}");
    const QString rackIn = guidText(false, "Loopback 1");
    const QString rackOut = guidText(true, "Loopback 1");
    const QString surfaceIn = guidText(false, "Loopback 2");
    const QString surfaceOut = guidText(true, "Loopback 2");
    const struct {
        const char* name;
        QVariant in, out, surfaceIn, surfaceOut; // invalid: no key
        QString expectedIn, expectedOut, expectedSurfaceIn, expectedSurfaceOut;
    } cases[] = {
        {"no keys", {}, {}, {}, {}, rackIn, rackOut, surfaceIn, surfaceOut},
        {"empty texts", QString(), QString(), QString(), QString(), rackIn, rackOut, surfaceIn, surfaceOut},
        {"input held", held, {}, {}, {}, held, rackOut, surfaceIn, surfaceOut},
        {"output held", {}, held, {}, {}, rackIn, held, surfaceIn, surfaceOut},
        {"surface input held", {}, {}, held, {}, rackIn, rackOut, held, surfaceOut},
        {"surface output held", {}, {}, {}, held, rackIn, rackOut, surfaceIn, held},
        {"all held, even the null GUID", held, QUuid().toString(), held, QUuid().toString(), held, QUuid().toString(),
         held, QUuid().toString()},
    };
    const HostPorts ports;
    for (const auto& c : cases) {
        // Starts each case without the keys that the previous one wrote.
        NS_Utilities::openSettings()->clear();
        store(ConfigKeys::InGuid, c.in);
        store(ConfigKeys::OutGuid, c.out);
        store(ConfigKeys::InRGuid, c.surfaceIn);
        store(ConfigKeys::OutRGuid, c.surfaceOut);
        writeDefaultPortKeys(ports);
        // All four keys are read back in each case, so a held value must stay and must not keep
        // the others from their defaults. In the case "input held" the first key keeps its text
        // and the other three get the Loopback GUIDs.
        EXPECT_EQ(stored(ConfigKeys::InGuid).toString(), c.expectedIn) << c.name;
        EXPECT_EQ(stored(ConfigKeys::OutGuid).toString(), c.expectedOut) << c.name;
        EXPECT_EQ(stored(ConfigKeys::InRGuid).toString(), c.expectedSurfaceIn) << c.name;
        EXPECT_EQ(stored(ConfigKeys::OutRGuid).toString(), c.expectedSurfaceOut) << c.name;
    }
}

} // namespace
