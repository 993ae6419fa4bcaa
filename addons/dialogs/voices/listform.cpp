// The shared form of the arpeggio and wave dialogs.
#include "addons/dialogs/voices/listform.h"

#include "addons/dialogs/voices/companionwatch.h"
#include "addons/dialogs/voices/zlistbox.h"
#include "utilities/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <class Widget>
Widget* named(QDialog* dialog, const char* name)
{
    auto* widget = new Widget(dialog);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Builds the widgets without texts or values. The derived constructor has to call setTexts(), and
// its execute() has to start the watch and read startValue_ before run(). The watch is a child of
// the dialog and goes with it.
ListForm::ListForm(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags,
                   const QString& defaultName, const QSize& minimumSize, const QString& listName)
    : QDialog(parent, flags), watch_(new CompanionWatch(this))
{
    setObjectName(name.isEmpty() ? defaultName : name);
    setModal(modal);
    setMinimumSize(minimumSize);

    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setObjectName(defaultName + QStringLiteral("Layout"));
    dialogLayout->setContentsMargins(11, 11, 11, 11);
    dialogLayout->setSpacing(6);

    // Has no owner until addLayout() hands it to the dialog's layout. It is kept as a member
    // because run() takes the bank widgets out of it again.
    listLayout_ = new QVBoxLayout;
    listLayout_->setObjectName(QStringLiteral("layout5"));
    listLayout_->setSpacing(6);
    textLabel1 = named<QLabel>(this, "textLabel1");
    BankCombo = named<QComboBox>(this, "BankCombo");
    list = new ZListBox(this, listName);
    listLayout_->addWidget(textLabel1);
    listLayout_->addWidget(BankCombo);
    listLayout_->addWidget(list);
    dialogLayout->addLayout(listLayout_);

    auto* buttonLayout = new QHBoxLayout;
    buttonLayout->setObjectName(QStringLiteral("layout4"));
    MonitorCheck = named<QCheckBox>(this, "MonitorCheck");
    OKButton = named<QPushButton>(this, "OKButton");
    OKButton->setDefault(true);
    CancelButton = named<QPushButton>(this, "CancelButton");
    buttonLayout->addWidget(MonitorCheck);
    buttonLayout->addWidget(OKButton);
    buttonLayout->addWidget(CancelButton);
    dialogLayout->addLayout(buttonLayout);

    // A row change by mouse, key or code ends in selectVoice() and so writes the parameter.
    // Toggling Monitor writes the highlighted entry again.
    connect(list, &QListWidget::currentRowChanged, this, &ListForm::selectVoice);
    connect(MonitorCheck, &QCheckBox::stateChanged, this, &ListForm::selectVoice);
    connect(OKButton, &QPushButton::clicked, this, &ListForm::accept);
    connect(CancelButton, &QPushButton::clicked, this, &ListForm::reject);
}

void ListForm::setTexts() const
{
    textLabel1->setText(tr("Bank:"));
    // Cleared first, or a second language change would double the entries. Their order is fixed:
    // the arpeggio dialog takes index 0 as the presets and 1 as the user bank.
    BankCombo->clear();
    BankCombo->addItems({tr("Preset"), tr("User")});
    MonitorCheck->setText(tr("Monitor"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
}

void ListForm::run()
{
    BankCombo->hide();
    textLabel1->hide();
    // Removing a widget from a layout does not delete it. The combo stays a child of the dialog,
    // so code that still sets its index keeps working.
    listLayout_->removeWidget(BankCombo);
    listLayout_->removeWidget(textLabel1);
    // The dialog may be deleted during its modal run, and deleteLater() on it would then touch
    // freed memory.
    QPointer<ListForm> self(this);
    NS_Utilities::execDialog(this);
    if (self)
        deleteLater();
}

void ListForm::selectVoice(int)
{
    updateFromList();
}

// Writes the highlighted entry once more before closing, so that OK does not depend on a row
// change having been signalled.
void ListForm::accept()
{
    updateFromList();
    QDialog::accept();
}

// Reached by Cancel, Escape and the window's close button. If the parameter started at 12 and
// browsing wrote 40, 12 is written back before the dialog ends.
void ListForm::reject()
{
    address().write(watch_->api(), startValue_);
    QDialog::reject();
}
