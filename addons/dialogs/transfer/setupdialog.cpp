/*
 * Lets the user choose the MIDI ports of the device and the control surface, the device number,
 * the bulk interval and the dial behaviour. execute() fills the widgets from the port objects, the
 * preferences and the saved settings, runs the dialog, and on OK store() writes the choices back
 * to preferences and settings and binds the ports again. The four port rows share one table,
 * PortLines, which ties each combo to its channel, direction and storage keys. A dialog that is
 * cancelled stores nothing, and execute() ends by scheduling the dialog's deletion.
 */
#include "addons/dialogs/transfer/setupdialog.h"

#include "memapi/imemapi.h"

#include <QObject>
#include "platform/portrecord.h"
#include "platform/uuidguid.h"
#include "transport/midiportaccessor.h"
#include "transport/midiproxyinout.h"
#include "transport/miditransport.h"
#include "utilities/configkeys.h"
#include "utilities/dialogs.h"
#include "utilities/docusaveload.h"
#include "utilities/iclientservices.h"
#include "utilities/iprefsquery.h"
#include "utilities/settings.h"
#include "widgets/knob.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>

#include <algorithm>

namespace {

// These numbers select the port object in MAPI_portAccessor() and are passed on to selectPorts()
// and MAPI_setPortAccessor(), so the same value must be used for one port object throughout.
constexpr int DeviceChannel = 0;
constexpr int SurfaceChannel = 1;
// Has to stay a power of two: showCurrentValues() uses DeviceNumbers - 1 as a bit mask.
constexpr int DeviceNumbers = 16;
constexpr int MinimumWidth = 397;
constexpr int MinimumHeight = 255;

QString settingsKey(const QString& name)
{
    return ConfigKeys::key(name.toLatin1().constData());
}

// The port object's ports of one direction; empty when it lists none.
PortList portsOf(TMIDIProxyInOut* port, bool output)
{
    // Zeroed first, so a port object that is null or lists no ports gives a null array and a count
    // of 0. The caller hands the list to FreePortList() when done with it.
    PortList list {};
    if (auto* accessor = dynamic_cast<IMIDIPortAccessor*>(port))
        TMIDITransport::MIDIPorts(accessor, output, &list);
    return list;
}

QString nameOf(const PortRecord& record)
{
    // fromUtf16() copies the characters, so the result stays valid after the list that held the
    // record is freed.
    return record.name ? QString::fromUtf16(record.name) : QString();
}

QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QComboBox* makeCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

// A short combo with a spacer behind it, in a row of its own.
QHBoxLayout* spacedRow(QComboBox* combo, const char* name)
{
    // Made without a parent; addLayout() in the constructor gives the row to the grid, which then
    // owns it together with its spacer.
    auto* row = new QHBoxLayout();
    row->setObjectName(QString::fromLatin1(name));
    row->setSpacing(6);
    row->addWidget(combo);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

} // namespace

// One port row as data. The combo is a pointer to member, not a pointer to a widget, so a single
// constant table serves every instance and is resolved with this->*line.combo. The two prefs ids
// and the two settings keys name the places where the port's name and id are kept.
struct SetupDialog::PortLine {
    QComboBox* SetupDialog::*combo;
    int channel;
    bool output;
    int namePref;
    int guidPref;
    const char* nameKey;
    const char* guidKey;
};

// Device in, device out, surface in, surface out: the order in which they are filled and stored.
const std::array<SetupDialog::PortLine, 4> SetupDialog::PortLines = {{
    {&SetupDialog::MIDIInComboBox, DeviceChannel, false, PrefMidiInPortName, PrefMidiInGuid, ConfigKeys::InPort,
     ConfigKeys::InGuid},
    {&SetupDialog::MIDIOutComboBox, DeviceChannel, true, PrefMidiOutPortName, PrefMidiOutGuid, ConfigKeys::OutPort,
     ConfigKeys::OutGuid},
    {&SetupDialog::MIDIInRemoteComboBox, SurfaceChannel, false, PrefRemoteInPortName, PrefRemoteInGuid,
     ConfigKeys::InRPort, ConfigKeys::InRGuid},
    {&SetupDialog::MIDIOutRemoteComboBox, SurfaceChannel, true, PrefRemoteOutPortName, PrefRemoteOutGuid,
     ConfigKeys::OutRPort, ConfigKeys::OutRGuid},
}};

// Builds the widgets first, then fills them: languageChange() sets texts on all of them and so
// needs them to exist. init() comes last and runs once, because it appends the intervals without
// clearing the combo.
SetupDialog::SetupDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("SetupDialog") : name);
    setModal(modal);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    policy.setHorizontalStretch(100);
    setSizePolicy(policy);

    SetupDialogLayout = new QVBoxLayout(this);
    SetupDialogLayout->setObjectName(QStringLiteral("SetupDialogLayout"));
    SetupDialogLayout->setContentsMargins(11, 11, 11, 11);
    SetupDialogLayout->setSpacing(6);
    auto* layout28 = new QVBoxLayout();
    layout28->setObjectName(QStringLiteral("layout28"));
    layout28->setSpacing(6);

    GroupBox = new QGroupBox(this);
    GroupBox->setObjectName(QStringLiteral("GroupBox"));
    auto* groupLayout = new QVBoxLayout(GroupBox);
    groupLayout->setAlignment(Qt::AlignTop);
    groupLayout->setContentsMargins(11, 11, 11, 11);
    groupLayout->setSpacing(6);
    layout9 = new QGridLayout();
    layout9->setObjectName(QStringLiteral("layout9"));
    layout9->setSpacing(6);

    MIDIInRemotePortLabel = makeLabel(GroupBox, "MIDIInRemotePortLabel");
    MIDIOutRemoteLabel = makeLabel(GroupBox, "MIDIOutRemoteLabel");
    MIDIInLabel = makeLabel(GroupBox, "MIDIInLabel");
    MIDIOutLabel = makeLabel(GroupBox, "MIDIOutLabel");
    DeviceNoLabel = makeLabel(GroupBox, "DeviceNoLabel");
    DumpIntervalLabel = makeLabel(GroupBox, "DumpIntervalLabel");
    DialMovementLabel = makeLabel(GroupBox, "DialMovementLabel");
    MIDIInRemoteComboBox = makeCombo(GroupBox, "MIDIInRemoteComboBox");
    MIDIOutRemoteComboBox = makeCombo(GroupBox, "MIDIOutRemoteComboBox");
    MIDIInComboBox = makeCombo(GroupBox, "MIDIInComboBox");
    MIDIOutComboBox = makeCombo(GroupBox, "MIDIOutComboBox");
    DeviceNoComboBox = makeCombo(GroupBox, "DeviceNoComboBox");
    DumpIntervalComboBox = makeCombo(GroupBox, "DumpIntervalComboBox");
    DialMovementComboBox = makeCombo(GroupBox, "DialMovementComboBox");

    // On screen the surface rows come before the device rows, the reverse of PortLines. Nothing
    // depends on the two orders matching, since each table line names its own combo.
    QLabel* labels[] = {MIDIInRemotePortLabel, MIDIOutRemoteLabel, MIDIInLabel, MIDIOutLabel};
    QComboBox* portCombos[] = {MIDIInRemoteComboBox, MIDIOutRemoteComboBox, MIDIInComboBox, MIDIOutComboBox};
    for (int row = 0; row < 4; ++row) {
        // Labels span columns 0 and 1 and the combos stand in column 2. The ports take rows 0 to 3
        // and the three short combos rows 4 to 6.
        layout9->addWidget(labels[row], row, 0, 1, 2);
        layout9->addWidget(portCombos[row], row, 2);
    }
    layout9->addWidget(DeviceNoLabel, 4, 0, 1, 2);
    layout9->addLayout(spacedRow(DeviceNoComboBox, "layout5"), 4, 2);
    layout9->addWidget(DumpIntervalLabel, 5, 0, 1, 2);
    layout9->addLayout(spacedRow(DumpIntervalComboBox, "layout6"), 5, 2);
    layout9->addWidget(DialMovementLabel, 6, 0, 1, 2);
    layout9->addLayout(spacedRow(DialMovementComboBox, "layout22"), 6, 2);
    groupLayout->addLayout(layout9);
    layout28->addWidget(GroupBox);
    SetupDialogLayout->addLayout(layout28);

    auto* layout27 = new QHBoxLayout();
    layout27->setObjectName(QStringLiteral("layout27"));
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    layout27->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout27->addWidget(OKButton);
    layout27->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout27->addWidget(CancelButton);
    layout27->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    SetupDialogLayout->addLayout(layout27);

    languageChange();
    // Done after the texts are set, so that longer translations can widen the window beyond the
    // minimum.
    resize(minimumSizeHint().expandedTo(QSize(MinimumWidth, MinimumHeight)));

    // The buttons only set the dialog's result; execute() reads it and decides whether to store.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(MIDIInRemoteComboBox, MIDIOutRemoteComboBox);
    setTabOrder(MIDIOutRemoteComboBox, MIDIInComboBox);
    setTabOrder(MIDIInComboBox, MIDIOutComboBox);
    setTabOrder(MIDIOutComboBox, DeviceNoComboBox);
    setTabOrder(DeviceNoComboBox, DumpIntervalComboBox);
    setTabOrder(DumpIntervalComboBox, DialMovementComboBox);
    setTabOrder(DialMovementComboBox, OKButton);
    setTabOrder(OKButton, CancelButton);
    init();
}

void SetupDialog::languageChange()
{
    setWindowTitle(tr("Setup"));
    GroupBox->setTitle(QString());
    MIDIInRemotePortLabel->setText(tr("MIDI In Remote Port :"));
    MIDIOutRemoteLabel->setText(tr("MIDI Out Remote Port :"));
    MIDIInLabel->setText(tr("MIDI In Port :"));
    MIDIOutLabel->setText(tr("MIDI Out Port :"));
    DeviceNoLabel->setText(tr("Device No. :"));
    DumpIntervalLabel->setText(tr("Bulk Interval :"));
    DialMovementLabel->setText(tr("Dial Mouse Control:"));
    // clear() loses the selection, so the index is kept and set again afterwards. With "5" chosen,
    // index 4 is saved and restored; on the first call the combo is empty, the index is -1 and
    // std::max turns it into 0. The dial combo below works the same way.
    const int device = DeviceNoComboBox->currentIndex();
    DeviceNoComboBox->clear();
    for (int number = 1; number <= DeviceNumbers; ++number)
        DeviceNoComboBox->addItem(QString::number(number));
    DeviceNoComboBox->setCurrentIndex(std::max(device, 0));
    const int dial = DialMovementComboBox->currentIndex();
    DialMovementComboBox->clear();
    DialMovementComboBox->addItem(tr("Rotate"));
    DialMovementComboBox->addItem(tr("Up/Down or Left/Right"));
    DialMovementComboBox->setCurrentIndex(std::max(dial, 0));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
}

void SetupDialog::init()
{
    // Entries are added in the order of Intervals, so a combo index is also an index into that
    // array. showCurrentValues() and store() both rely on this.
    for (int interval : Intervals)
        DumpIntervalComboBox->addItem(tr("%1 ms").arg(interval));
}

// Shows the dialog and applies the result. The dialog must be created with new, since it ends in
// deleteLater() here, whether or not it was shown, and the caller should not use it afterwards.
void SetupDialog::execute()
{
    IMemAPI* api = memAPI();
    if (!api) {
        deleteLater();
        return;
    }
    // Comes before the port lists are read, because the combos are filled once and do not follow
    // later changes while the dialog is open.
    if (IClientServices* services = api->MAPI_cs())
        services->UI_refreshMidiPorts();
    // execDialog() runs an event loop in which the parent may go and take this dialog with it.
    // Every use of the dialog after that call depends on this pointer still being set.
    QPointer<SetupDialog> self(this);
    {
        // The block ends the life of the settings object before the dialog is scheduled for
        // deletion, and QSettings writes out pending changes when it is destroyed.
        const std::unique_ptr<QSettings> settings = NS_Utilities::openSettings();
        IPrefsQuery* prefs = api->MAPI_prefs();
        TMIDIProxyInOut* surface = api->MAPI_portAccessor(SurfaceChannel);
        TMIDIProxyInOut* device = api->MAPI_portAccessor(DeviceChannel);
        // With one of the three absent the dialog is not shown at all, so store() can use them
        // without further checks.
        if (prefs && surface && device) {
            showCurrentValues(prefs, *settings);
            for (const PortLine& line : PortLines)
                SetupMidiComboBox(prefs, *settings, line.channel == DeviceChannel ? device : surface, line.output,
                                  line.namePref, line.guidPref, QString::fromLatin1(line.nameKey),
                                  QString::fromLatin1(line.guidKey), this->*line.combo);
            for (auto [port, channel] : {std::pair {device, DeviceChannel}, std::pair {surface, SurfaceChannel}}) {
                // Index 0 is the input and index 1 the output, the same numbering as in
                // SetupMidiComboBox() and in the arrays that store() builds. Each port object gets
                // back the pair it already has, after the combos have been filled from it.
                const QUuid current[2] = {port->currentPortGuid(0), port->currentPortGuid(1)};
                port->selectPorts(current, channel);
            }
            const int result = NS_Utilities::execDialog(this);
            // store() reads the combos, so it must not run once the dialog is gone, even if the
            // result says accepted.
            if (self && result == QDialog::Accepted)
                store(api, prefs, *settings, device, surface);
        }
    }
    if (self)
        deleteLater();
}

// Chooses the entries for the dial mode, device number and interval. The last two come from the
// preferences, with the saved settings as fallback when the preference reads 0.
void SetupDialog::showCurrentValues(IPrefsQuery* prefs, QSettings& settings)
{
    DialMovementComboBox->setCurrentIndex(
        settings.value(ConfigKeys::key(ConfigKeys::VerticalDials), 0).toInt() == 1 ? 1 : 0);
    int device = prefs->PQ_get(PrefConsoleId).toInt();
    // 0 means both "not set" and the first device, so it falls through to the settings. If these
    // give 0 as well, the combo shows "1".
    if (device == 0)
        device = settings.value(ConfigKeys::key(ConfigKeys::ConsoleId), 0).toInt();
    // The mask keeps the index within 0 to 15 whatever was stored: 4 stays 4 and shows "5", while
    // 17 becomes 1 and shows "2".
    DeviceNoComboBox->setCurrentIndex(device & (DeviceNumbers - 1));
    int interval = prefs->PQ_get(PrefDumpTransmitInterval).toInt();
    if (interval == 0)
        interval = settings.value(ConfigKeys::key(ConfigKeys::DumpTransmitInterval), 0).toInt();
    // Never set: the pause that applies is the engine's own.
    if (interval == 0)
        interval = DefaultIntervalMs;
    const auto entry = std::find(Intervals.begin(), Intervals.end(), interval);
    // An interval that is not in the list is shown as the first entry. The index is remembered so
    // that store() can tell a choice by the user from this substitute.
    DumpIntervalComboBox->setCurrentIndex(entry == Intervals.end() ? 0 : int(entry - Intervals.begin()));
    shownInterval_ = DumpIntervalComboBox->currentIndex();
}

// Writes the general values first and the ports after them, and binds last, so that the binding
// finds the new device number and ports in the preferences.
void SetupDialog::store(IMemAPI* api, IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* device,
                        TMIDIProxyInOut* surface)
{
    // The owner need not be a document; the cast then gives null and the step is left out. For a
    // document, every OK marks it dirty, even if no value was changed.
    if (auto* document = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(api->MAPI_qself()))
        document->DSL_setDocumentDirty(true);

    const int dial = DialMovementComboBox->currentIndex();
    settings.setValue(ConfigKeys::key(ConfigKeys::VerticalDials), dial);
    CDial::setVerticalMode(dial == 1);

    const int interval = DumpIntervalComboBox->currentIndex();
    // Written only if the entry was changed. A stored interval that the list lacks, or the default
    // shown for an unset one, thus survives an OK that was meant for another field. The range
    // check also covers -1, the index of an empty combo.
    if (interval != shownInterval_ && interval >= 0 && interval < int(Intervals.size())) {
        prefs->PQ_set(PrefDumpTransmitInterval, Intervals[size_t(interval)]);
        settings.setValue(ConfigKeys::key(ConfigKeys::DumpTransmitInterval), Intervals[size_t(interval)]);
    }

    // The stored number counts from 0 while the combo shows it from 1: "5" is stored as 4, which
    // showCurrentValues() takes back as an index.
    const int number = DeviceNoComboBox->currentIndex();
    prefs->PQ_set(PrefConsoleId, number);
    settings.setValue(ConfigKeys::key(ConfigKeys::ConsoleId), number);

    const QUuid devicePorts[2] = {savePortLine(PortLines[0], prefs, settings, device),
                                  savePortLine(PortLines[1], prefs, settings, device)};
    device->selectPorts(devicePorts, DeviceChannel);
    const QUuid surfacePorts[2] = {savePortLine(PortLines[2], prefs, settings, surface),
                                   savePortLine(PortLines[3], prefs, settings, surface)};
    surface->selectPorts(surfacePorts, SurfaceChannel);

    // Binding opens the ports and applies the device number.
    api->MAPI_setPortAccessor(device, prefs, DeviceChannel, nullptr);
    api->MAPI_setPortAccessor(surface, prefs, SurfaceChannel, nullptr);
}

// Unpacks a table line for saveMidiComboBox() and returns the id it saved, null if the row is not
// assigned.
QUuid SetupDialog::savePortLine(const PortLine& line, IPrefsQuery* prefs, QSettings& settings,
                                TMIDIProxyInOut* port)
{
    return saveMidiComboBox(prefs, settings, port, line.output, line.namePref, line.guidPref,
                            QString::fromLatin1(line.nameKey), QString::fromLatin1(line.guidKey), this->*line.combo);
}

// Fills one port combo and selects the assigned port. The id is looked for in three places, and
// the first that is not null wins: the port object's current port, the preferences, then the
// settings.
void SetupDialog::SetupMidiComboBox(IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* port, bool output,
                                    int namePrefId, int guidPrefId, const QString& nameKey, const QString& guidKey,
                                    QComboBox* combo)
{
    if (!prefs || !port || !combo)
        return;
    PortList list = portsOf(port, output);
    QUuid assigned = port->currentPortGuid(output ? 1 : 0);
    if (assigned.isNull())
        assigned = QUuid::fromString(prefs->PQ_get(guidPrefId).toString());
    if (assigned.isNull())
        assigned = QUuid::fromString(settings.value(settingsKey(guidKey)).toString());
    const QVariant namePref = prefs->PQ_get(namePrefId);
    // The name serves only to label a port that is no longer listed. A null preference means that
    // none was stored there, so the settings are asked.
    const QString assignedName
        = namePref.isNull() ? settings.value(settingsKey(nameKey)).toString() : namePref.toString();

    combo->clear();
    // Carries no PortGuidRole data, and neither does the "N/A" entry below, so saveMidiComboBox()
    // reads a null id from both and stores "not assigned".
    combo->addItem(tr("Not Assigned"));
    combo->setCurrentIndex(0);
    const QString tag = output ? QStringLiteral("<[Out]>") : QStringLiteral("<[Inp]>");
    bool matched = false;
    for (uint32_t i = 0; list.ports && i < list.count; ++i) {
        const QString name = nameOf(list.ports[i]);
        // Only the text on screen loses the direction tag: "Port 1 <[Out]>" is shown as "Port 1",
        // while PortNameRole keeps the full name for saving.
        const QString shown = QString(name).remove(tag).trimmed();
        if (shown.isEmpty())
            break;
        const QUuid id = uuidFromGuid(list.ports[i].id);
        combo->addItem(shown);
        combo->setItemData(combo->count() - 1, id, PortGuidRole);
        combo->setItemData(combo->count() - 1, name, PortNameRole);
        // The first port with the assigned id is selected; a later one with the same id is listed
        // but does not take the selection over.
        if (!matched && id == assigned) {
            combo->setCurrentIndex(combo->count() - 1);
            matched = true;
        }
    }
    // A port the host no longer offers; OK with it chosen un-assigns it.
    if (!matched && !assigned.isNull()) {
        combo->addItem(QStringLiteral("N/A - ") + (assignedName.isEmpty() ? assigned.toString() : assignedName));
        combo->setCurrentIndex(combo->count() - 1);
    }
    // The combo holds copies of the names and ids, so the list can go here. An empty list takes
    // this path too.
    FreePortList(&list);
}

// Stores the chosen port of one combo in the preferences and the settings, and returns its id for
// selectPorts().
QUuid SetupDialog::saveMidiComboBox(IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* port, bool output,
                                    int namePrefId, int guidPrefId, const QString& nameKey, const QString& guidKey,
                                    QComboBox* combo)
{
    if (!prefs || !port || !combo)
        return QUuid();
    // The item keeps its port's identity, so a list that changed since the dialog opened
    // cannot make the choice another port.
    const QUuid chosen = combo->currentData(PortGuidRole).toUuid();
    QString name;
    if (!chosen.isNull()) {
        name = combo->currentData(PortNameRole).toString();
        // The list is read again to pick up the port's present name. If the port has disappeared
        // since the combo was filled, the name kept with the item is stored instead.
        PortList list = portsOf(port, output);
        const GUID wanted = guidFromUuid(chosen);
        for (uint32_t i = 0; list.ports && i < list.count; ++i) {
            if (list.ports[i].id == wanted)
                name = nameOf(list.ports[i]);
        }
        FreePortList(&list);
    }
    // Both stores are written even when nothing is assigned. SetupMidiComboBox() falls back from
    // one to the other, so an old id left in the settings would bring back a port that the user
    // had just removed.
    prefs->PQ_set(guidPrefId, chosen.toString());
    prefs->PQ_set(namePrefId, chosen.isNull() ? QVariant() : QVariant(name));
    settings.setValue(settingsKey(nameKey), name);
    settings.setValue(settingsKey(guidKey), chosen.toString());
    return chosen;
}
