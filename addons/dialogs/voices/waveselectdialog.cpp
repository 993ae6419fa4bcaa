// The wave list of the drum key and of the normal voice's elements.
#include "addons/dialogs/voices/waveselectdialog.h"

#include "addons/dialogs/voices/companionwatch.h"
#include "addons/dialogs/voices/valuelist.h"
#include "addons/dialogs/voices/zlistbox.h"
#include "memapi/imemapi.h"
#include "utilities/dialogs.h"
#include "utilities/iterlavoicedata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kElementCount = 4;
} // namespace

WaveSelectDialog::WaveSelectDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), watch_(new CompanionWatch(this))
{
    setObjectName(name.isEmpty() ? QStringLiteral("WaveSelectDialog") : name);
    setModal(modal);
    setMinimumSize(263, 344);

    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setObjectName(QStringLiteral("WaveSelectDialogLayout"));
    dialogLayout->setContentsMargins(11, 11, 11, 11);
    dialogLayout->setSpacing(6);

    listLayout_ = new QVBoxLayout;
    listLayout_->setObjectName(QStringLiteral("layout5"));
    listLayout_->setSpacing(6);
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    BankCombo = new QComboBox(this);
    BankCombo->setObjectName(QStringLiteral("BankCombo"));
    WaveListBox = new ZListBox(this, QStringLiteral("WaveListBox"));
    listLayout_->addWidget(textLabel1);
    listLayout_->addWidget(BankCombo);
    listLayout_->addWidget(WaveListBox);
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

    connect(WaveListBox, &QListWidget::currentRowChanged, this, &WaveSelectDialog::selectVoice);
    connect(MonitorCheck, &QCheckBox::stateChanged, this, &WaveSelectDialog::selectVoice);
    connect(OKButton, &QPushButton::clicked, this, &WaveSelectDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &WaveSelectDialog::reject);
    init();
}

void WaveSelectDialog::init()
{
    element_ = 0;
}

void WaveSelectDialog::languageChange()
{
    setWindowTitle(tr("Wave Select"));
    textLabel1->setText(tr("Bank:"));
    BankCombo->clear();
    BankCombo->addItems({tr("Preset"), tr("User")});
    MonitorCheck->setText(tr("Monitor"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
}

void WaveSelectDialog::setElement(int element)
{
    if (element < 1 || element > kElementCount)
        return;
    element_ = element;
    instance_ = element;
}

ParameterAddress WaveSelectDialog::address()
{
    return ParameterAddress::resolve(watch_->api(), namedAddress()).withInstance(instance_);
}

void WaveSelectDialog::execute()
{
    QPointer<WaveSelectDialog> self(this);
    if (watch_->watch(memAPI())) {
        bool ready = true;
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
            getWaveValue(startValue_, minValue_, maxValue_);
            updateList(startValue_);
        }
        MonitorCheck->hide();
    }
    BankCombo->hide();
    textLabel1->hide();
    listLayout_->removeWidget(BankCombo);
    listLayout_->removeWidget(textLabel1);
    NS_Utilities::execDialog(this);
    if (self)
        deleteLater();
}

void WaveSelectDialog::getWaveValue(int& value, int& minVal, int& maxVal)
{
    IMemAPI* api = watch_->api();
    const ParameterAddress parameter = address();
    if (!api || !parameter.valid())
        return;
    value = parameter.value(api);
    minVal = parameter.minValue(api);
    maxVal = parameter.maxValue(api);
}

void WaveSelectDialog::updateList(int value)
{
    if (!watch_->api())
        return;
    ValueList::fill(WaveListBox, watch_->api(), address(), minValue_, maxValue_, value);
    updateFromList();
}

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

void WaveSelectDialog::selectVoice(int)
{
    updateFromList();
}

void WaveSelectDialog::accept()
{
    updateFromList();
    QDialog::accept();
}

void WaveSelectDialog::reject()
{
    setWaveValue(startValue_);
    QDialog::reject();
}
