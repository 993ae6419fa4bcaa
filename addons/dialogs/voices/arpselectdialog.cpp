// The arpeggio type and audition phrase list.
#include "addons/dialogs/voices/arpselectdialog.h"

#include "addons/dialogs/voices/companionwatch.h"
#include "addons/dialogs/voices/valuelist.h"
#include "addons/dialogs/voices/zlistbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

namespace {

// The ranges of a list that does not take its parameter's.
constexpr int kPresetMin = 0;
// The bounds are inclusive: 0 to 1786 makes 1787 presets, and 8192 to 8447 makes 256 user values.
constexpr int kPresetMax = 1786;
constexpr int kUserMin = 8192;
constexpr int kUserMax = 8447;

} // namespace

ArpSelectDialog::ArpSelectDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : ListForm(parent, name, modal, flags, QStringLiteral("ArpSelectDialog"), QSize(274, 328),
               QStringLiteral("ArpListBox"))
    , ArpListBox(list)
{
    languageChange();
    connect(BankCombo, qOverload<int>(&QComboBox::activated), this, &ArpSelectDialog::selectBank);
}

void ArpSelectDialog::languageChange()
{
    setWindowTitle(tr("Arp Select"));
    setTexts();
}

// Resolved anew at each use from the hook's name and the watched API, which is null before
// execute() and once the companion is gone.
ParameterAddress ArpSelectDialog::address()
{
    return ParameterAddress::resolve(watch_->api(), namedAddress());
}

// With the parameter's own range there is no separate user part: the preset and user bounds are
// then the same minimum and maximum.
int ArpSelectDialog::presetMin()
{
    return useParameterRange() ? address().minValue(watch_->api()) : kPresetMin;
}

int ArpSelectDialog::presetMax()
{
    return useParameterRange() ? address().maxValue(watch_->api()) : kPresetMax;
}

int ArpSelectDialog::userMin()
{
    return useParameterRange() ? address().minValue(watch_->api()) : kUserMin;
}

int ArpSelectDialog::userMax()
{
    return useParameterRange() ? address().maxValue(watch_->api()) : kUserMax;
}

void ArpSelectDialog::execute()
{
    const QString text = caption();
    if (!text.isEmpty())
        setWindowTitle(text);
    // The order counts. The address needs the watched API, and the starting value must be read
    // before updateList(), which already writes to the parameter; reject() could not restore it
    // otherwise.
    watch_->watch(memAPI());
    int minVal = 0, maxVal = 0;
    getArpValue(startValue_, minVal, maxVal);
    updateList(startValue_);
    MonitorCheck->hide();
    run();
}

void ArpSelectDialog::getArpValue(int& value, int& minVal, int& maxVal)
{
    address().read(watch_->api(), value, minVal, maxVal);
}

void ArpSelectDialog::updateList(int value)
{
    if (!watch_->api())
        return;
    const int first = presetMin();
    const int last = presetMax();
    // With the default range, 16383 lies outside 0 to 1786 and equals kNoType, so the list gets
    // the single "No Type" entry; 5 gives the preset list. A parameter range that includes 16383
    // lists it as an ordinary value.
    mode_ = (value < first || value > last) && value == kNoType ? NoTypeMode : PresetMode;
    if (mode_ == PresetMode) {
        const QSignalBlocker blocker(BankCombo);
        BankCombo->setCurrentIndex(PresetMode);
        ValueList::fill(ArpListBox, watch_->api(), address(), first, last, value);
    } else {
        ValueList::fillOne(ArpListBox, tr("No Type"), kNoType);
    }
    // The highlighted entry is written right after the fill, so changing the list changes the
    // parameter without a click.
    updateFromList();
}

void ArpSelectDialog::updateFromList()
{
    int value = 0;
    // Without a current entry nothing is written, and the parameter keeps its value.
    if (ValueList::currentValue(ArpListBox, &value))
        setArpValue(mode_ == NoTypeMode ? kNoType : value);
}

void ArpSelectDialog::setArpValue(int value)
{
    address().write(watch_->api(), value);
}

// A bank change starts at the first value of that bank. The combo holds two entries, so an index
// other than 0 or 1 comes from a direct call and gives "No Type".
void ArpSelectDialog::selectBank(int bank)
{
    if (bank == 0)
        updateList(presetMin());
    else if (bank == 1)
        updateList(userMin());
    else
        updateList(kNoType);
}
