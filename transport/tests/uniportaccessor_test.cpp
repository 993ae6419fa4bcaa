/*
 * Checks that ports keep their identities from one accessor to the next through the stored
 * settings. Each test has its own settings file in a temporary folder, and a run of the program is
 * played by creating a ListedDevices, reading its maps and releasing it. The release is what
 * writes the store, so a test has to release one accessor before it looks at the stored lists or
 * creates the next. Some tests write the lists themselves first, to start from damaged data.
 */
#include "transport/uniportaccessor.h"

#include "utilities/settings.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// In each direction names and identities are two separate lists, matched by position.
const QString InputNames = QStringLiteral("/preferences/SystemPorts/Input/portNames");
const QString InputIds = QStringLiteral("/preferences/SystemPorts/Input/portIds");
const QString OutputNames = QStringLiteral("/preferences/SystemPorts/Output/portNames");
const QString OutputIds = QStringLiteral("/preferences/SystemPorts/Output/portIds");

// The machine's devices as a back end would list them.
class ListedDevices : public UniIMIDIPortAccessor {
public:
    ListedDevices(QStringList inputs, QStringList outputs)
        : UniIMIDIPortAccessor(QStringLiteral("terla"), QStringLiteral("rack"))
        , m_inputs(std::move(inputs))
        , m_outputs(std::move(outputs))
    {
        // Called here and not by the base constructor, because the virtual calls below reach this
        // class only once the base is built, and they need the two lists filled.
        init();
    }

protected:
    // The index counts from 0 and the label's number from 1, so "Keys" at index 0 becomes
    // "1;Keys".
    QString deviceName(int index, bool output) override { return (output ? m_outputs : m_inputs).at(index); }
    int deviceCount(bool output) override { return (output ? m_outputs : m_inputs).size(); }

private:
    QStringList m_inputs;
    QStringList m_outputs;
};

class PortIdentityStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Has to come before any accessor is created or any list is stored, so that they all use
        // this test's file.
        qputenv("TERLA_SETTINGS", m_folder.filePath("settings.ini").toUtf8());
    }

    // A key that was never written gives an empty list.
    static QStringList stored(const QString& key) { return NS_Utilities::openSettings()->value(key).toStringList(); }

    static void store(const QString& key, const QStringList& values) { NS_Utilities::openSettings()->setValue(key, values); }

    // The identity of the port with this label, from a fresh accessor that is then released.
    static QUuid identityOf(const QStringList& inputs, const QString& label)
    {
        auto* ports = new ListedDevices(inputs, {});
        // A label that is not in the map gives a null identity.
        const QUuid id = ports->plugs(false).key(label);
        ports->Release();
        return id;
    }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(PortIdentityStore, IdentitiesLastAcrossInstances)
{
    // The comma in the second name is also what separates list entries in an ini file, so this
    // name shows that it comes back as one entry.
    auto* first = new ListedDevices({"Keys", "Pads, left"}, {"Rack"});
    // Copied, because the maps are compared after the first accessor has been released.
    const TSystemMIDIMap inputs = first->plugs(false);
    const TSystemMIDIMap outputs = first->plugs(true);
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_EQ(first->numberOfPlugs(true), 1);
    EXPECT_TRUE(inputs.values().contains("1;Keys"));
    EXPECT_TRUE(inputs.values().contains("2;Pads, left"));
    // Nothing is written before the release.
    EXPECT_TRUE(stored(InputIds).isEmpty());
    first->Release();

    EXPECT_EQ(stored(InputNames).size(), 2);
    EXPECT_EQ(stored(OutputIds), QStringList {outputs.firstKey().toString()});

    auto* second = new ListedDevices({"Keys", "Pads, left"}, {"Rack"});
    EXPECT_EQ(second->plugs(false), inputs);
    EXPECT_EQ(second->plugs(true), outputs);
    second->Release();
    // Ports that are already stored are recognised and not added a second time.
    EXPECT_EQ(stored(InputNames).size(), 2);
}

TEST_F(PortIdentityStore, MovedDeviceGetsNewIdentityAndOldEntryStays)
{
    const QUuid before = identityOf({"Keys", "Pads", "Drums"}, "3;Drums");
    const QStringList namesBefore = stored(InputNames);
    // The number is part of what is matched: Spare pushes Drums from index 2 to 3, its label
    // changes from "3;Drums" to "4;Drums", and no stored entry fits.
    const QUuid after = identityOf({"Keys", "Pads", "Spare", "Drums"}, "4;Drums");
    EXPECT_FALSE(after.isNull());
    EXPECT_NE(after, before);
    const QStringList names = stored(InputNames);
    const QStringList ids = stored(InputIds);
    // Old entries keep their places and new ones follow, so names and identities stay matched by
    // position.
    EXPECT_EQ(names.mid(0, namesBefore.size()), namesBefore);
    EXPECT_TRUE(names.contains("3;Drums"));
    // Looked up by position in the names list, so the test does not depend on the order in which
    // new entries were added.
    EXPECT_EQ(ids.at(names.indexOf("4;Drums")), after.toString());
    EXPECT_EQ(names.size(), ids.size());
}

TEST_F(PortIdentityStore, RepeatedOrMissingIdentitiesAreReplacedOnceAndForAll)
{
    const QString shared = QUuid::createUuid().toString();
    // Three names against two identities, so the third name has no partner.
    store(InputNames, {"1;Keys", "2;Pads", "3;Drums"});
    // Pads repeats Keys' identity, Drums has none, and the output repeats it too.
    store(InputIds, {shared, shared});
    store(OutputNames, {"1;Rack"});
    store(OutputIds, {shared});

    auto* ports = new ListedDevices({"Keys", "Pads", "Drums"}, {"Rack"});
    const TSystemMIDIMap inputs = ports->plugs(false);
    EXPECT_EQ(inputs.size(), 3);
    // The first holder keeps the shared identity; the later ones are given new ones.
    EXPECT_EQ(inputs.value(QUuid(shared)), QStringLiteral("1;Keys"));
    const QUuid pads = inputs.key("2;Pads");
    const QUuid drums = inputs.key("3;Drums");
    // Identities must differ across both directions, since a lookup by identity alone could not
    // tell an input from an output.
    const QUuid rack = ports->plugs(true).key("1;Rack");
    EXPECT_FALSE(pads.isNull());
    EXPECT_FALSE(drums.isNull());
    EXPECT_NE(pads, QUuid(shared));
    EXPECT_NE(rack, QUuid(shared));
    EXPECT_FALSE(rack.isNull());
    ports->Release();
    // The list of identities has grown from two to the three names, so each name has its partner
    // again.
    EXPECT_EQ(stored(InputNames).size(), stored(InputIds).size());

    // The replacements are kept: the next run gives the same identities.
    EXPECT_EQ(identityOf({"Keys", "Pads", "Drums"}, "2;Pads"), pads);
    EXPECT_EQ(identityOf({"Keys", "Pads", "Drums"}, "3;Drums"), drums);
}

TEST_F(PortIdentityStore, LookupsByNameAndIdentity)
{
    auto* ports = new ListedDevices({"Keys<[Inp]>"}, {"Rack<[Out]>", "Surface;B"});
    const QUuid rack = ports->plugs(true).key("1;Rack<[Out]>");
    // The direction asked for does not matter.
    EXPECT_EQ(ports->portIdentity("Rack<[Out]>", false), rack);
    // The stored label keeps the whole name, but the lookup compares only the part up to the next
    // semicolon, so "Surface" finds "2;Surface;B".
    EXPECT_EQ(ports->portIdentity("Surface", true), ports->plugs(true).key("2;Surface;B"));
    // Names are compared with regard to case, and no match gives a null identity.
    EXPECT_TRUE(ports->portIdentity("rack<[out]>", true).isNull());
    // The answer is the whole label with its number, not the bare name.
    EXPECT_EQ(ports->portName(rack), QStringLiteral("1;Rack<[Out]>"));
    EXPECT_EQ(ports->portName(QUuid::createUuid()), QStringLiteral("<unknown port name>"));
    ports->Release();
}
