// The voice list window of fixed content.
#include "addons/dialogs/voices/voicelistcategory.h"

#include "addons/dialogs/voices/zlistbox.h"
#include "utilities/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Builds a dialog from fixed texts: a combo box above three captioned lists, with a check box and
// the closing buttons below. The constructor creates and places the widgets, then calls
// languageChange(), which supplies their texts and list rows. execute() shows the window and
// afterwards schedules its deletion; the choice made is not passed on.
QLabel* centredLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// The widgets are created before languageChange() runs because it uses their pointers unchecked.
// Each has the dialog as its parent and is deleted with it.
VoiceListCategory::VoiceListCategory(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("VoiceListCategory") : name);
    setModal(modal);
    setMinimumSize(492, 352);

    auto* dialogLayout = new QGridLayout(this);
    dialogLayout->setObjectName(QStringLiteral("VoiceListCategoryLayout"));
    dialogLayout->setContentsMargins(11, 11, 11, 11);
    dialogLayout->setSpacing(6);

    auto* lists = new QGridLayout;
    lists->setObjectName(QStringLiteral("layout12"));
    CategoryComboBox = new QComboBox(this);
    CategoryComboBox->setObjectName(QStringLiteral("CategoryComboBox"));
    // The combo takes only the first column of row 0, so it stands above the first list and not
    // across all three.
    lists->addWidget(CategoryComboBox, 0, 0);
    textLabel1 = centredLabel(this, "textLabel1");
    textLabel2 = centredLabel(this, "textLabel2");
    textLabel3 = centredLabel(this, "textLabel3");
    listBox2 = new ZListBox(this, QStringLiteral("listBox2"));
    listBox3 = new ZListBox(this, QStringLiteral("listBox3"));
    listBox4 = new ZListBox(this, QStringLiteral("listBox4"));
    // The order of the pairs sets the columns from left to right: listBox2 goes to column 0,
    // listBox3 to 1 and listBox4 to 2, each under its own caption.
    const std::pair<QLabel*, ZListBox*> columns[] = {{textLabel1, listBox2}, {textLabel2, listBox3}, {textLabel3, listBox4}};
    int column = 0;
    for (const auto& [label, list] : columns) {
        auto* cell = new QVBoxLayout;
        cell->addWidget(label);
        cell->addWidget(list);
        lists->addLayout(cell, 1, column++);
    }
    dialogLayout->addLayout(lists, 0, 0);

    auto* buttons = new QHBoxLayout;
    MonitorCheckBox = new QCheckBox(this);
    MonitorCheckBox->setObjectName(QStringLiteral("MonitorCheckBox"));
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // This spacer and the one after the check box share the spare width, which keeps the box
    // midway between the left edge and the buttons.
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(MonitorCheckBox);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    dialogLayout->addLayout(buttons, 1, 0);

    languageChange();
    connect(OKButton, &QPushButton::clicked, this, &VoiceListCategory::accept);
    connect(CancelButton, &QPushButton::clicked, this, &VoiceListCategory::reject);
}

// Can be called again after a change of language: the combo and each list are cleared before they
// are filled, so rows do not double. A selection made earlier is lost by that.
void VoiceListCategory::languageChange()
{
    setWindowTitle(tr("Voice List"));
    CategoryComboBox->clear();
    CategoryComboBox->addItems({tr("Category"), tr("Bank")});
    textLabel1->setText(tr("Bank"));
    textLabel2->setText(tr("Sub Bank"));
    textLabel3->setText(tr("Program Change"));
    listBox2->clear();
    // Gives NORMAL PRESET1 to NORMAL PRESET6 from one translatable text; with the five rows added
    // next the list has 11.
    for (int i = 1; i <= 6; ++i)
        listBox2->addItem(tr("NORMAL PRESET%1").arg(i));
    listBox2->addItems({tr("NORMAL USER1"), tr("NORMAL USER2"), tr("GM"), tr("DRUM PRESET"), tr("DRUM USER")});
    listBox3->clear();
    // Runs from A to H inclusive, which makes eight rows.
    for (char bank = 'A'; bank <= 'H'; ++bank)
        listBox3->addItem(tr("BANK %1").arg(QLatin1Char(bank)));
    listBox4->clear();
    listBox4->addItems({tr("PRE1 A01 Voice One"), tr("PRE1 A02 Voice Two"), tr("PRE1 A03 Voice Three")});
    MonitorCheckBox->setText(tr("Monitor"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
}

void VoiceListCategory::execute()
{
    // The dialog may be destroyed while its event loop runs, and the pointer is then null.
    // Otherwise it deletes itself, so it must be created with new.
    QPointer<VoiceListCategory> self(this);
    NS_Utilities::execDialog(this);
    if (self)
        deleteLater();
}
