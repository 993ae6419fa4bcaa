// The wave list of the drum key and of the normal voice's elements.
#include "addons/dialogs/voices/waveselectdialog.h"

#include "addons/dialogs/voices/companionwatch.h"
#include "addons/dialogs/voices/valuelist.h"
#include "addons/dialogs/voices/zlistbox.h"
#include "memapi/imemapi.h"
#include "utilities/iterlavoicedata.h"

#include <QCheckBox>

namespace {
// Lets the user choose a wave number for one element or for the current drum key. execute()
// settles the instance, reads the value and its range, and fills the list; updateFromList() then
// writes the highlighted wave.
constexpr int kElementCount = 4;
} // namespace

WaveSelectDialog::WaveSelectDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : ListForm(parent, name, modal, flags, QStringLiteral("WaveSelectDialog"), QSize(263, 344),
               QStringLiteral("WaveListBox"))
    , WaveListBox(list)
{
    languageChange();
    init();
}

void WaveSelectDialog::init()
{
    element_ = 0;
}

void WaveSelectDialog::languageChange()
{
    setWindowTitle(tr("Wave Select"));
    setTexts();
}

void WaveSelectDialog::setElement(int element)
{
    if (element < 1 || element > kElementCount)
        return;
    element_ = element;
    instance_ = element;
}

// Resolved on each call, so it follows instance_; execute() must set that before the first read.
ParameterAddress WaveSelectDialog::address()
{
    return ParameterAddress::resolve(watch_->api(), namedAddress()).withInstance(instance_);
}

void WaveSelectDialog::execute()
{
    if (watch_->watch(memAPI())) {
        bool ready = true;
        // Elements count from 1 and instances from 0, so element 3 works on instance 2. Without an
        // element the drum key's note is the instance.
        if (element_ > 0) {
            instance_ = element_ - 1;
            watch_->api()->MAPI_applyLayer(this, instance_);
        } else if (ITerlaVoiceData* voices = watch_->voiceData()) {
            instance_ = voices->drumKeyNote();
        } else {
            // No drum key to work on: the list stays empty and nothing is written.
            ready = false;
        }
        if (ready) {
            // Must come before updateList(), which takes the limits of its rows from minValue_ and
            // maxValue_.
            getWaveValue(startValue_, minValue_, maxValue_);
            updateList(startValue_);
        }
        MonitorCheck->hide();
    }
    run();
}

void WaveSelectDialog::getWaveValue(int& value, int& minVal, int& maxVal)
{
    address().read(watch_->api(), value, minVal, maxVal);
}

// Ends by writing the current row, so filling the list also writes to the parameter.
void WaveSelectDialog::updateList(int value)
{
    if (!watch_->api())
        return;
    ValueList::fill(WaveListBox, watch_->api(), address(), minValue_, maxValue_, value);
    updateFromList();
}

// Without a current row nothing is written.
void WaveSelectDialog::updateFromList()
{
    int value = 0;
    if (ValueList::currentValue(WaveListBox, &value))
        setWaveValue(value);
}

void WaveSelectDialog::setWaveValue(int value)
{
    address().write(watch_->api(), value);
}
