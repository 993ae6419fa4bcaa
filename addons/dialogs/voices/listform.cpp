// The shared widgets of the arpeggio and wave dialogs.
#include "addons/dialogs/voices/listform.h"

#include "addons/dialogs/voices/zlistbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ListForm", text);
}

template <class Widget>
Widget* named(QDialog* dialog, const char* name)
{
    auto* widget = new Widget(dialog);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

ListForm ListForm::build(QDialog* dialog, const QString& layoutName, const QString& listName)
{
    ListForm form;
    auto* dialogLayout = new QVBoxLayout(dialog);
    dialogLayout->setObjectName(layoutName);
    dialogLayout->setContentsMargins(11, 11, 11, 11);
    dialogLayout->setSpacing(6);

    form.listLayout = new QVBoxLayout;
    form.listLayout->setObjectName(QStringLiteral("layout5"));
    form.listLayout->setSpacing(6);
    form.textLabel1 = named<QLabel>(dialog, "textLabel1");
    form.BankCombo = named<QComboBox>(dialog, "BankCombo");
    form.list = new ZListBox(dialog, listName);
    form.listLayout->addWidget(form.textLabel1);
    form.listLayout->addWidget(form.BankCombo);
    form.listLayout->addWidget(form.list);
    dialogLayout->addLayout(form.listLayout);

    auto* buttonLayout = new QHBoxLayout;
    buttonLayout->setObjectName(QStringLiteral("layout4"));
    form.MonitorCheck = named<QCheckBox>(dialog, "MonitorCheck");
    form.OKButton = named<QPushButton>(dialog, "OKButton");
    form.OKButton->setDefault(true);
    form.CancelButton = named<QPushButton>(dialog, "CancelButton");
    buttonLayout->addWidget(form.MonitorCheck);
    buttonLayout->addWidget(form.OKButton);
    buttonLayout->addWidget(form.CancelButton);
    dialogLayout->addLayout(buttonLayout);
    return form;
}

void ListForm::setTexts() const
{
    textLabel1->setText(tr("Bank:"));
    BankCombo->clear();
    BankCombo->addItems({tr("Preset"), tr("User")});
    MonitorCheck->setText(tr("Monitor"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
}

void ListForm::takeOutBank() const
{
    BankCombo->hide();
    textLabel1->hide();
    listLayout->removeWidget(BankCombo);
    listLayout->removeWidget(textLabel1);
}
