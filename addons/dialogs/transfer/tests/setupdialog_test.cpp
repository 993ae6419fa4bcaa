// The setup dialog: what it shows from the preferences and the settings, what OK stores
// in both and hands to the port objects, and that Cancel stores nothing.
#include "addons/dialogs/tests/dialogsservices.h"
#include "addons/dialogs/transfer/tests/dialogshot.h"
#include "addons/dialogs/transfer/setupdialog.h"
#include "addons/dialogs/transfer/tests/transferfixture.h"
#include "transport/midiportaccessor.h"
#include "transport/midiproxyinout.h"
#include "transport/portlabel.h"
#include "utilities/configkeys.h"
#include "utilities/settings.h"
#include "widgets/knob.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <array>

namespace {

// A port object with the host's ports of both directions.
class PortObject : public TMIDIProxyInOut, public IMIDIPortAccessor {
public:
    int read(int, const void*, bool, bool) override { return 0; }
    bool outputData(int, const void*) override { return true; }
    // Direction 0 is the input and 1 the output. Any other value gives a null identity and does
    // not index past the array.
    QUuid currentPortGuid(int direction) override { return direction == 0 || direction == 1 ? current[direction] : QUuid(); }
    // Records the call and also takes the ports over as current, so that currentPortGuid() reports
    // the new pair afterwards, as after a real selection.
    int selectPorts(const QUuid ports[2], int channel) override
    {
        selections.push_back({{ports[0], ports[1]}, channel});
        current[0] = ports[0];
        current[1] = ports[1];
        return 0;
    }
    void setChannelInput(bool) override {}
    bool channelInput() override { return false; }

    void Release() override {}
    QUuid portIdentity(const QString&, bool) override { return QUuid(); }
    QString portName(const QUuid&) override { return QString(); }
    // The flag is the index: false picks the inputs in maps[0], true the outputs in maps[1].
    int numberOfPlugs(bool output) override { return int(maps[output].size()); }
    const TSystemMIDIMap& plugs(bool output) override { return maps[output]; }

    // Adds a port under a fresh identity and returns it, so that a test can look for that identity
    // in what was stored. The number goes into the label and decides the port's place in the
    // combo.
    QUuid add(bool output, int number, const QString& name)
    {
        const QUuid id = QUuid::createUuid();
        maps[output].insert(id, PortLabel::make(number, name));
        return id;
    }

    TSystemMIDIMap maps[2];
    QUuid current[2];
    // One entry for each selectPorts() call: the input and output identity, then the channel.
    std::vector<std::pair<std::array<QUuid, 2>, int>> selections;
};

// How every knob drags, as the knobs read it.
struct KnobMode : CDial {
    using CDial::verticalMode;
};

class SetupDialogTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        // Index 0 is the device and 1 the control surface; the bindings and channels checked below
        // use the same numbers.
        api->ports[0] = &device;
        api->ports[1] = &surface;
        api->services = &services;
    }

    // Runs the dialog; the scenario sets its widgets, then OK or Cancel is clicked.
    void run(const std::function<void(SetupDialog*)>& scenario, bool ok)
    {
        // Whatever the dialog should show must be set up before run(), since it reads ports,
        // preferences and settings when it opens.
        dialog = make<SetupDialog>();
        whileRunning([&](QDialog*) {
            // The scenario only sets or checks widgets; the click that ends the dialog comes after
            // it, so choices are in place when OK reads them.
            scenario(dialog);
            QTest::mouseClick(ok ? dialog->OKButton : dialog->CancelButton, Qt::LeftButton);
        });
        dialog->execute();
    }

    // Opens the settings afresh for each read, so the test sees what was stored and not a value
    // kept by the dialog.
    static QVariant setting(const char* key) { return NS_Utilities::openSettings()->value(ConfigKeys::key(key)); }
    static void setSetting(const char* key, const QVariant& value)
    {
        NS_Utilities::openSettings()->setValue(ConfigKeys::key(key), value);
    }

    PortObject device, surface;
    DialogsServices services;
    // Turns null when the dialog is deleted, so no dangling pointer is left between runs.
    QPointer<SetupDialog> dialog;
};

TEST_F(SetupDialogTest, DeviceNumberFromTheSettingsIsShownAndStoredInBoth)
{
    // The two stores disagree on purpose: the settings' 5 wins over the preference's 0. The combo
    // counts from 1, so 5 is shown as 6, and OK brings both stores to 5.
    prefs.values[PrefConsoleId] = 0;
    setSetting(ConfigKeys::ConsoleId, 5);
    run([](SetupDialog* d) { EXPECT_EQ(d->DeviceNoComboBox->currentText(), "6"); }, true);
    EXPECT_EQ(prefs.values.value(PrefConsoleId).toInt(), 5);
    EXPECT_EQ(setting(ConfigKeys::ConsoleId).toInt(), 5);
    EXPECT_EQ(services.refreshes, 1) << "the port lists are refreshed first";
}

TEST_F(SetupDialogTest, WithoutPortsOnlyNotAssignedAndAPortAssignedBefore)
{
    const QUuid gone = QUuid::createUuid();
    // An assigned port that is not listed gets an extra "N/A - " entry with its stored name or,
    // lacking one, its identity.
    const struct {
        const char* name;
        QVariant guid, portName;
        QStringList shown;
    } cases[] = {
        {"nothing assigned", QVariant(), QVariant(), {"Not Assigned"}},
        {"assigned with a name", gone.toString(), "Old Rack In", {"Not Assigned", "N/A - Old Rack In"}},
        {"assigned without a name", gone.toString(), QVariant(), {"Not Assigned", "N/A - " + gone.toString()}},
    };
    for (const auto& c : cases) {
        prefs.values.clear();
        prefs.values[PrefMidiInGuid] = c.guid;
        prefs.values[PrefMidiInPortName] = c.portName;
        run([&](SetupDialog* d) {
                QStringList items;
                for (int i = 0; i < d->MIDIInComboBox->count(); ++i)
                    items << d->MIDIInComboBox->itemText(i);
                EXPECT_EQ(items, c.shown) << c.name;
                // The last entry is the chosen one: index 0 when nothing was assigned, index 1
                // when the missing port has its own entry.
                EXPECT_EQ(d->MIDIInComboBox->currentIndex(), c.shown.size() - 1) << c.name;
                for (QComboBox* other : {d->MIDIOutComboBox, d->MIDIInRemoteComboBox, d->MIDIOutRemoteComboBox})
                    EXPECT_EQ(other->count(), 1) << c.name;
            },
            true);
        // OK with the port that is gone still chosen un-assigns it.
        EXPECT_TRUE(QUuid::fromString(prefs.values.value(PrefMidiInGuid).toString()).isNull()) << c.name;
        // A missing value and a stored null identity both parse to a null QUuid, so either counts
        // as un-assigned.
        EXPECT_TRUE(QUuid::fromString(setting(ConfigKeys::InGuid).toString()).isNull()) << c.name;
        EXPECT_FALSE(prefs.values.value(PrefMidiInPortName).isValid()) << c.name;
    }
}

TEST_F(SetupDialogTest, TheInputTagIsShownWithoutAndStoredWith)
{
    // With "Not Assigned" at index 0, this port takes index 1 and moves "Rack In" to index 2. The
    // outputs have no such neighbour, so "Rack Out" is at index 1.
    device.add(false, 1, "Other In");
    const QUuid rackIn = device.add(false, 2, "Rack In <[Inp]>");
    const QUuid rackOut = device.add(true, 2, "Rack Out <[Out]>");
    run([&](SetupDialog* d) {
            EXPECT_EQ(d->MIDIInComboBox->itemText(2), "Rack In");
            EXPECT_EQ(d->MIDIOutComboBox->itemText(1), "Rack Out");
            d->MIDIInComboBox->setCurrentIndex(2);
            d->MIDIOutComboBox->setCurrentIndex(1);
        },
        true);
    // The stored name keeps the tag that the combo leaves out, so it cannot be taken from the
    // visible item text; the item carries the full name as data.
    EXPECT_EQ(prefs.values.value(PrefMidiInPortName).toString(), "Rack In <[Inp]>");
    EXPECT_EQ(setting(ConfigKeys::InPort).toString(), "Rack In <[Inp]>");
    EXPECT_EQ(setting(ConfigKeys::InGuid).toString(), rackIn.toString());
    EXPECT_EQ(prefs.values.value(PrefMidiOutGuid).toString(), rackOut.toString());
    EXPECT_EQ(setting(ConfigKeys::OutPort).toString(), "Rack Out <[Out]>");
    // The device's port object takes the chosen pair, then both objects are bound again.
    ASSERT_FALSE(device.selections.empty());
    EXPECT_EQ(device.selections.back().first, (std::array<QUuid, 2>{rackIn, rackOut}));
    // The channel tells the two objects apart: 0 for the device, 1 for the control surface.
    EXPECT_EQ(device.selections.back().second, 0);
    EXPECT_EQ(surface.selections.back().second, 1);
    EXPECT_EQ(api->bindings, (std::vector<std::pair<TMIDIProxyInOut*, int>>{{&device, 0}, {&surface, 1}}));
}

// The new port, number 0, would push "A In" to index 2 and "B In" to index 3. If OK looked index 2
// up in the current list it would store "A In"; it has to use the identity the chosen item has
// carried since the dialog opened.
TEST_F(SetupDialogTest, APortListChangedWhileOpenCannotMakeOKChooseAnotherPort)
{
    device.add(false, 1, "A In");
    const QUuid chosen = device.add(false, 2, "B In");
    run([&](SetupDialog* d) {
            d->MIDIInComboBox->setCurrentIndex(2);
            // A device is plugged in while the dialog is open; it sorts first.
            device.add(false, 0, "New In");
        },
        true);
    EXPECT_EQ(prefs.values.value(PrefMidiInGuid).toString(), chosen.toString());
    EXPECT_EQ(setting(ConfigKeys::InPort).toString(), "B In");
}

TEST_F(SetupDialogTest, DialMovementIsStoredAndTakesEffectAtOnce)
{
    // The mode is shared by all knobs of the process, so it is set to a known value here and put
    // back at the end for the tests that follow.
    CDial::setVerticalMode(false);
    run([](SetupDialog* d) {
            EXPECT_EQ(d->DialMovementComboBox->currentIndex(), 0);
            d->DialMovementComboBox->setCurrentIndex(1);
            EXPECT_EQ(d->DialMovementComboBox->currentText(), "Up/Down or Left/Right");
        },
        true);
    EXPECT_EQ(setting(ConfigKeys::VerticalDials).toInt(), 1);
    // Read from the knobs themselves, since a stored setting alone would not prove that the change
    // took effect without a restart.
    EXPECT_TRUE(KnobMode::verticalMode());
    CDial::setVerticalMode(false);
}

TEST_F(SetupDialogTest, TheIntervalChangesOnlyWhenTheUserPicksAnother)
{
    // A stored 25 is not among the offered intervals, so the combo falls back to its first entry,
    // 15 ms. OK must then keep 25 and not write the 15 that merely happened to be shown. A stored
    // 0 shows the default of 30 ms but likewise stays 0.
    const struct {
        const char* name;
        QVariant stored;
        const char* shown;
        int pick;           // -1: left as shown
        QVariant afterwards;  // what preference 516 holds after OK
    } cases[] = {
        {"never set: the engine's pause", 0, "30 ms", -1, 0},
        {"in the table", 50, "50 ms", -1, 50},
        {"not in the table", 25, "15 ms", -1, 25},
        {"picked", 0, "30 ms", 4, 100},
    };
    for (const auto& c : cases) {
        prefs.values[PrefDumpTransmitInterval] = c.stored;
        run([&](SetupDialog* d) {
                EXPECT_EQ(d->DumpIntervalComboBox->currentText(), c.shown) << c.name;
                if (c.pick >= 0)
                    d->DumpIntervalComboBox->setCurrentIndex(c.pick);
            },
            true);
        EXPECT_EQ(prefs.values.value(PrefDumpTransmitInterval), c.afterwards) << c.name;
        // The setting exists only after a pick. The picked case has to stay last, because its
        // entry would still be there for a case after it.
        EXPECT_EQ(setting(ConfigKeys::DumpTransmitInterval).isValid(), c.pick >= 0) << c.name;
    }
}

TEST_F(SetupDialogTest, CancelStoresNothingButThePortsWereReselected)
{
    const QUuid in = device.add(false, 1, "Rack In");
    // Makes the port current on the object itself, without any preference, so that the selection
    // made on opening has something to carry over.
    device.current[0] = in;
    run([](SetupDialog* d) {
            d->DeviceNoComboBox->setCurrentIndex(3);
            d->DialMovementComboBox->setCurrentIndex(1);
            // Chooses "Not Assigned", which Cancel has to ignore: the selection checked below
            // still holds the old input.
            d->MIDIInComboBox->setCurrentIndex(0);
        },
        false);
    EXPECT_EQ(prefs.writes, 0);
    EXPECT_TRUE(NS_Utilities::openSettings()->allKeys().isEmpty());
    EXPECT_TRUE(api->bindings.empty());
    // The one selection comes from opening the dialog, with the ports that were current then: the
    // input and a null output. A second one would mean that Cancel had bound the ports.
    ASSERT_EQ(device.selections.size(), 1u);
    EXPECT_EQ(device.selections[0].first, (std::array<QUuid, 2>{in, QUuid()}));
    EXPECT_EQ(surface.selections.size(), 1u);
}

TEST_F(SetupDialogTest, NothingIsShownWithoutPreferencesOrAPortObject)
{
    // Each case takes away just one of the three things the dialog needs, so a failure names the
    // one that was not checked.
    const struct {
        const char* name;
        bool prefs, device, surface;
    } cases[] = {{"no preferences", false, true, true}, {"no device port", true, false, true},
                 {"no surface port", true, true, false}};
    for (const auto& c : cases) {
        runs = 0;
        // A separate api for each case leaves the fixture's own untouched.
        TransferApi* other = new TransferApi(companion.get(), c.prefs ? &prefs : nullptr);
        other->ports[0] = c.device ? &device : nullptr;
        other->ports[1] = c.surface ? &surface : nullptr;
        QPointer<Tested<SetupDialog>> form = new Tested<SetupDialog>();
        form->api = other;
        whileRunning([](QDialog*) {});
        form->execute();
        EXPECT_EQ(runs, 0) << c.name;
        // The dialog also has to delete itself on this early way out, where it was never shown;
        // sending the deferred deletions makes that visible.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << c.name;
        // Released only after the dialog is gone, since the dialog still points to this api until
        // then.
        other->Release();
    }
}

TEST_F(SetupDialogTest, EveryTextIsReadable)
{
    // Both rounds overwrite the current pair, so "Loopback 2" ends up selected while "Loopback 1"
    // is merely listed.
    for (int pair = 1; pair <= 2; ++pair) {
        device.current[0] = device.add(false, pair, QStringLiteral("Loopback %1").arg(pair));
        device.current[1] = device.add(true, pair, QStringLiteral("Loopback %1").arg(pair));
    }
    // Listed for the surface but not made current, so the render shows combos with and without a
    // chosen port.
    surface.add(false, 1, "Control Surface In <[Inp]>");
    run([](SetupDialog* d) {
            d->show();
            EXPECT_EQ(d->MIDIInComboBox->currentText(), "Loopback 2");
            EXPECT_GE(d->width(), 397);
            EXPECT_GE(d->height(), 255);
            expectReadableAndSave(d, QStringLiteral("setup-dialog.png"));
        },
        false);
}

} // namespace
