// The arpeggio type and audition phrase list.
#include "addons/dialogs/voices/arpselectdialog.h"

#include "addons/dialogs/voices/companionwatch.h"
#include "addons/dialogs/voices/valuelist.h"
#include "addons/dialogs/voices/zlistbox.h"
#include "utilities/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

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

    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setObjectName(QStringLiteral("ArpSelectDialogLayout"));
    dialogLayout->setContentsMargins(11, 11, 11, 11);
    dialogLayout->setSpacing(6);

    listLayout_ = new QVBoxLayout;
    listLayout_->setObjectName(QStringLiteral("layout5"));
    listLayout_->setSpacing(6);
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    BankCombo = new QComboBox(this);
    BankCombo->setObjectName(QStringLiteral("BankCombo"));
    ArpListBox = new ZListBox(this, QStringLiteral("ArpListBox"));
    listLayout_->addWidget(textLabel1);
    listLayout_->addWidget(BankCombo);
    listLayout_->addWidget(ArpListBox);
    dialogLayout->addLayout(listLayout_);

    auto* buttonLayout = new QHBoxLayout;
    buttonLayout->setObjectName(QStringLiteral("layout4"));
    MonitorCheck = new QCheckBox(this);
    MonitorCheck->setObjectName(QStringLiteral("MonitorCheck"));
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttonLayout->addWidget(MonitorCheck);
    buttonLayout->addWidget(OKButton);
    buttonLayout->addWidget(CancelButton);
    dialogLayout->addLayout(buttonLayout);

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
    textLabel1->setText(tr("Bank:"));
    BankCombo->clear();
    BankCombo->addItems({tr("Preset"), tr("User")});
    MonitorCheck->setText(tr("Monitor"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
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
    BankCombo->hide();
    textLabel1->hide();
    listLayout_->removeWidget(BankCombo);
    listLayout_->removeWidget(textLabel1);
    NS_Utilities::execDialog(this);
    if (self)
        deleteLater();
}

void ArpSelectDialog::getArpValue(int& value, int& minVal, int& maxVal)
{
    IMemAPI* api = watch_->api();
    const ParameterAddress parameter = address();
    if (!api || !parameter.valid())
        return;
    value = parameter.value(api);
    minVal = parameter.minValue(api);
    maxVal = parameter.maxValue(api);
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
