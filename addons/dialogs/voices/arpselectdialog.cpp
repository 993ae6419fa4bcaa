// The arpeggio type and audition phrase list.
#include "addons/dialogs/voices/arpselectdialog.h"

#include "addons/dialogs/voices/companionwatch.h"
#include "addons/dialogs/voices/listform.h"
#include "addons/dialogs/voices/valuelist.h"
#include "addons/dialogs/voices/zlistbox.h"
#include "utilities/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The ranges of a list that does not take its parameter's.
constexpr int kPresetMin = 0;
constexpr int kPresetMax = 1786;
constexpr int kUserMin = 8192;
constexpr int kUserMax = 8447;

} // namespace

ArpSelectDialog::ArpSelectDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), watch_(new CompanionWatch(this))
{
    setObjectName(name.isEmpty() ? QStringLiteral("ArpSelectDialog") : name);
    setModal(modal);
    setMinimumSize(274, 328);

    form_ = ListForm::build(this, QStringLiteral("ArpSelectDialogLayout"), QStringLiteral("ArpListBox"));
    textLabel1 = form_.textLabel1;
    BankCombo = form_.BankCombo;
    ArpListBox = form_.list;
    MonitorCheck = form_.MonitorCheck;
    OKButton = form_.OKButton;
    CancelButton = form_.CancelButton;

    languageChange();

    connect(ArpListBox, &QListWidget::currentRowChanged, this, &ArpSelectDialog::selectVoice);
    connect(BankCombo, qOverload<int>(&QComboBox::activated), this, &ArpSelectDialog::selectBank);
    connect(OKButton, &QPushButton::clicked, this, &ArpSelectDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &ArpSelectDialog::reject);
    connect(MonitorCheck, &QCheckBox::stateChanged, this, &ArpSelectDialog::selectVoice);
}

void ArpSelectDialog::languageChange()
{
    setWindowTitle(tr("Arp Select"));
    form_.setTexts();
}

ParameterAddress ArpSelectDialog::address()
{
    return ParameterAddress::resolve(watch_->api(), namedAddress());
}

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
    QPointer<ArpSelectDialog> self(this);
    const QString text = caption();
    if (!text.isEmpty())
        setWindowTitle(text);
    watch_->watch(memAPI());
    int minVal = 0, maxVal = 0;
    getArpValue(startValue_, minVal, maxVal);
    updateList(startValue_);
    MonitorCheck->hide();
    form_.takeOutBank();
    NS_Utilities::execDialog(this);
    if (self)
        deleteLater();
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
    mode_ = (value < first || value > last) && value == kNoType ? NoTypeMode : PresetMode;
    if (mode_ == PresetMode) {
        const QSignalBlocker blocker(BankCombo);
        BankCombo->setCurrentIndex(PresetMode);
        ValueList::fill(ArpListBox, watch_->api(), address(), first, last, value);
    } else {
        ValueList::fillOne(ArpListBox, tr("No Type"), kNoType);
    }
    updateFromList();
}

void ArpSelectDialog::updateFromList()
{
    int value = 0;
    if (ValueList::currentValue(ArpListBox, &value))
        setArpValue(mode_ == NoTypeMode ? kNoType : value);
}

void ArpSelectDialog::setArpValue(int value)
{
    address().write(watch_->api(), value);
}

void ArpSelectDialog::selectVoice(int)
{
    updateFromList();
}

void ArpSelectDialog::selectBank(int bank)
{
    if (bank == 0)
        updateList(presetMin());
    else if (bank == 1)
        updateList(userMin());
    else
        updateList(kNoType);
}

void ArpSelectDialog::accept()
{
    updateFromList();
    QDialog::accept();
}

void ArpSelectDialog::reject()
{
    setArpValue(startValue_);
    QDialog::reject();
}
