// The store voice dialog.
#include "addons/dialogs/voices/storedialog.h"

#include "addons/dialogs/voices/companionwatch.h"
#include "memapi/imemapi.h"
#include "utilities/dialogs.h"
#include "utilities/iterlavoicedata.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Fills a bank list and a voice list from the voice-data interface and, on Store, names the edited
// voice and writes it to the chosen bank and row. execute() drives one showing: it puts the API
// under watch, loads the name and the banks, lists the voices and runs the dialog. memBanks_ runs
// parallel to the combo entries and turns an entry into a category number. The bank and Store
// handlers ask watch_ for the voice data anew and do nothing to the memory without it.
constexpr QChar kYen(0x00A5);
constexpr int kNameLength = 10;
constexpr int kMaxBanks = 20;
// The category list ends at its first unnamed category; no list is longer than this.
constexpr int kMaxCategories = 256;
// No user bank holds more voices than this.
constexpr int kMaxVoices = 1024;
constexpr int kPrefixLength = 4;
constexpr int kFontPointSize = 8;

// U+00A5 lies in the range that hasLatin1Letters() looks for, so this has to run before that
// check; otherwise a yen sign would be refused instead of stored as a backslash.
QString withBackslashes(QString text)
{
    return text.replace(kYen, QLatin1Char('\\'));
}

// Covers U+0080 to U+00FF only: an e with acute accent (U+00E9) gives true, while a Greek pi
// (U+03C0) gives false and passes on to the voice-data interface.
bool hasLatin1Letters(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0xFF)
            return true;
    }
    return false;
}

} // namespace

// Builds and connects the widgets but reads no voice data. That waits for execute(), because
// memAPI() is virtual and a call from here would reach the null version of this class, not an
// override.
StoreDialog::StoreDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), watch_(new CompanionWatch(this))
{
    setObjectName(name.isEmpty() ? QStringLiteral("StoreDialog") : name);
    setModal(modal);
    setMinimumSize(294, 373);
    // The fixed geometry holds its labels in the dialog font's small size.
    QFont small = font();
    small.setPointSize(kFontPointSize);
    small.setStretch(QFont::SemiCondensed);
    setFont(small);

    groupBox1 = new QGroupBox(this);
    groupBox1->setObjectName(QStringLiteral("groupBox1"));
    groupBox1->setGeometry(11, 1, 270, 70);
    VoiceNameLabel = new QLabel(groupBox1);
    VoiceNameLabel->setObjectName(QStringLiteral("VoiceNameLabel"));
    VoiceNameLabel->setGeometry(11, 10, 70, 21);
    cVoiceNameEdit = new QLineEdit(groupBox1);
    cVoiceNameEdit->setObjectName(QStringLiteral("cVoiceNameEdit"));
    cVoiceNameEdit->setGeometry(80, 10, 180, 20);
    // The limit holds for setText() as well as for typing.
    cVoiceNameEdit->setMaxLength(kNameLength);
    MemoryBankLabel = new QLabel(groupBox1);
    MemoryBankLabel->setObjectName(QStringLiteral("MemoryBankLabel"));
    MemoryBankLabel->setGeometry(6, 40, 69, 20);
    MemBankComboBox = new QComboBox(groupBox1);
    MemBankComboBox->setObjectName(QStringLiteral("MemBankComboBox"));
    MemBankComboBox->setGeometry(80, 40, 180, 20);
    MemBankComboBox->setMaxVisibleItems(kMaxBanks);
    // Qt ignores items added past this count. fillBanks() stops at the same number, which keeps
    // memBanks_ as long as the combo.
    MemBankComboBox->setMaxCount(kMaxBanks);

    cVoiceList = new QTreeWidget(this);
    cVoiceList->setObjectName(QStringLiteral("cVoiceList"));
    cVoiceList->setGeometry(10, 80, 271, 240);
    cVoiceList->setRootIsDecorated(false);
    cVoiceList->setSortingEnabled(true);
    cVoiceList->sortByColumn(0, Qt::AscendingOrder);

    StoreButton = new QPushButton(this);
    StoreButton->setObjectName(QStringLiteral("StoreButton"));
    StoreButton->setGeometry(80, 330, 101, 31);
    StoreButton->setShortcut(QKeySequence(Qt::Key_Return));
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(190, 330, 101, 31);
    CancelButton->setShortcut(QKeySequence(Qt::Key_Escape));

    languageChange();

    connect(CancelButton, &QPushButton::clicked, this, &StoreDialog::CancelButton_clicked);
    connect(StoreButton, &QPushButton::clicked, this, &StoreDialog::StoreButton_clicked);
    connect(MemBankComboBox, qOverload<int>(&QComboBox::activated), this, &StoreDialog::MemBankComboBox_activated);
    // textChanged also fires for setText(), so names coming from the voice data get the yen
    // conversion too.
    connect(cVoiceNameEdit, &QLineEdit::textChanged, this, &StoreDialog::checkInputVoiceName);
    setTabOrder(MemBankComboBox, StoreButton);
    setTabOrder(StoreButton, CancelButton);
    init();
}

void StoreDialog::init()
{
    acceptedName_.clear();
    // Column headers stay as they are in every language.
    cVoiceList->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Voice Name")});
    cVoiceList->setColumnWidth(1, 300);
}

void StoreDialog::languageChange()
{
    setWindowTitle(tr("Store Voice"));
    VoiceNameLabel->setText(tr("Voice Name:"));
    MemoryBankLabel->setText(tr("Memory Bank:"));
    StoreButton->setText(tr("Store"));
    CancelButton->setText(tr("Cancel"));
}

// The dialog must have been created with new, since it schedules its own deletion at the end.
// Without voice data the name and bank fields are left alone and the dialog still opens.
void StoreDialog::execute()
{
    // Becomes null if the dialog is destroyed while it runs, for instance along with its parent;
    // deleteLater() is then skipped.
    QPointer<StoreDialog> self(this);
    watch_->watch(memAPI());
    if (ITerlaVoiceData* voices = watch_->voiceData()) {
        short category = -1, voice = -1;
        bool found = false;
        voices->currentVoice(&category, &voice, &found);
        const QString categoryName = voices->categoryName(category);
        voices->createVoiceNameNotifiers();
        cVoiceNameEdit->setText(voices->editVoiceName());
        // The connection goes by the text of the signatures, so renaming the slot or changing its
        // parameters would still compile but break it.
        watch_->api()->MAPI_signalSlot(SIGNAL(editVoiceNameChanged(QString, int)), this,
                                       SLOT(OnEditVoiceNameChanged(QString, int)), true);
        fillBanks();
        // A voice from the second of two banks opens at entry 1. A preset's category is not in the
        // combo, so findText() gives -1 and entry 0 is taken.
        const int own = MemBankComboBox->findText(categoryName);
        MemBankComboBox->setCurrentIndex(own >= 0 ? own : 0);
    }
    // Saved once the field has its opening text, yen conversion included; StoreButton_clicked()
    // puts it back when it refuses a name.
    acceptedName_ = cVoiceNameEdit->text();
    // setCurrentIndex() does not emit activated(), so the voice list has to be filled by a direct
    // call.
    MemBankComboBox_activated(MemBankComboBox->currentIndex());
    NS_Utilities::execDialog(this);
    if (self)
        deleteLater();
}

// The user banks of the current voice's kind: editable, named like its category's first
// four characters, and not the edit buffer's own "Current" category.
void StoreDialog::fillBanks()
{
    // execute(), the one caller, gets here only when there is voice data.
    ITerlaVoiceData* voices = watch_->voiceData();
    short category = -1, voice = -1;
    bool found = false;
    voices->currentVoice(&category, &voice, &found);
    // "Normal User 2" gives "Norm", which also matches "Normal User 1". An empty category name
    // gives an empty prefix, which every name contains.
    const QString prefix = voices->categoryName(category).left(kPrefixLength);
    MemBankComboBox->clear();
    memBanks_.clear();
    for (int i = 0; i < kMaxCategories && MemBankComboBox->count() < kMaxBanks; ++i) {
        const QString name = voices->categoryName(i);
        if (name.isEmpty())
            break;
        if (voices->isCategoryEditable(i) && name.contains(prefix) && !name.contains(QLatin1String("Current"))) {
            MemBankComboBox->addItem(name);
            // Added together with the combo entry so that both share an index: if category 2 is
            // the only match, entry 0 leads to 2.
            memBanks_.push_back(i);
        }
    }
}

// Ignores its argument and reads the combo's own index. The list is cleared first, so it stays
// empty without voice data or a valid entry.
void StoreDialog::MemBankComboBox_activated(int)
{
    cVoiceList->clear();
    ITerlaVoiceData* voices = watch_->voiceData();
    const int entry = MemBankComboBox->currentIndex();
    if (!voices || entry < 0 || entry >= int(memBanks_.size()))
        return;
    short currentCategory = -1, currentNumber = -1;
    bool found = false;
    voices->currentVoice(&currentCategory, &currentNumber, &found);
    const int category = memBanks_[size_t(entry)];
    QTreeWidgetItem* remembered = nullptr;
    for (int n = 0; n < kMaxVoices; ++n) {
        const QString text = voices->voiceHeaderItems(short(category), short(n), nullptr);
        if (text.isEmpty())
            break;
        // Column 0 sorts as text, so the padding keeps numeric order up to three digits: "  9"
        // comes before " 10", whereas "9" would come after "10".
        auto* row = new QTreeWidgetItem(cVoiceList, {QString::asprintf("%3d", n + 1), text});
        row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        // Only the number is compared, not the category: with voice 5 current, row 5 is
        // highlighted in whichever bank is shown.
        if (n == currentNumber)
            remembered = row;
    }
    if (remembered)
        cVoiceList->setCurrentItem(remembered);
}

void StoreDialog::OnEditVoiceNameChanged(const QString& name, int)
{
    cVoiceNameEdit->setText(name);
}

// The setText() below triggers this slot a second time; that call returns at once because no yen
// sign is left.
void StoreDialog::checkInputVoiceName(const QString& text)
{
    if (!text.contains(kYen))
        return;
    // setText() moves the cursor to the end. One character replaces one, so the saved position
    // still fits the new text.
    const int cursor = cVoiceNameEdit->cursorPosition();
    cVoiceNameEdit->setText(withBackslashes(text));
    cVoiceNameEdit->setCursorPosition(cursor);
}

// Needs voice data, a current row and a valid bank entry; if one is missing, the dialog stays open
// and nothing is written.
void StoreDialog::StoreButton_clicked()
{
    ITerlaVoiceData* voices = watch_->voiceData();
    QTreeWidgetItem* row = cVoiceList->currentItem();
    const int entry = MemBankComboBox->currentIndex();
    if (!voices || !row || entry < 0 || entry >= int(memBanks_.size()))
        return;
    QString name = withBackslashes(cVoiceNameEdit->text());
    if (hasLatin1Letters(name)) {
        NS_Utilities::showMessageBox(NS_Utilities::DialogKind::Warning, this, tr("TERLA-RACK Editor"),
                                     tr("Use the ASCII characters only"));
        // A refused name gives way to the one from opening, and the return comes before accept(),
        // so the user can try again.
        cVoiceNameEdit->setText(acceptedName_);
        return;
    }
    // setEditVoiceName() takes a type along with the name, so the voice's present type is fetched
    // and handed back.
    int type = 0;
    QString typeName;
    voices->editVoiceType(&type, &typeName);
    // Characters above U+00FF are written as '?' by the voice-data interface.
    voices->setEditVoiceName(name.trimmed().isEmpty() ? QStringLiteral("Untitled") : name, type);
    // Comes after the naming so that the stored voice carries the new name. Positions count from
    // 0: the row shown as " 11" is position 10.
    voices->storeVoice(memBanks_[size_t(entry)], cVoiceList->indexOfTopLevelItem(row));
    QDialog::accept();
}

void StoreDialog::CancelButton_clicked()
{
    QDialog::reject();
}
