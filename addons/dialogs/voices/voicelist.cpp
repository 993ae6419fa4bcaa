// The voice list of one part.
#include "addons/dialogs/voices/voicelist.h"

#include "addons/dialogs/voices/companionwatch.h"
#include "addons/dialogs/voices/voicecategories.h"
#include "addons/dialogs/voices/zlistbox.h"
#include "memapi/imemapi.h"
#include "utilities/configkeys.h"
#include "utilities/dialogs.h"
#include "utilities/iterlavoicedata.h"
#include "utilities/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Lets the user pick a voice and writes its bank select MSB, LSB and program number to the part.
// execute() notes the starting voice, loads the banks and a flat voice table, then fills the
// widgets for the stored search mode. Both modes share BankComboBox and VoiceListBox, so a row
// means a bank and a voice number in one, a category and a position in shown_ in the other;
// currentSelection() turns either into a voice and bank row. Selection changes pass through
// setupAudition() to setMemAPI(), and accept() or reject() makes the closing, forced write.
constexpr int kVoicesPerBank = 128;
// The bank list ends at its first unnamed row; no list is longer than this.
constexpr int kMaxBanks = 256;
// Both the voice table and the bank lists ask for this text kind, so a voice reads the same in
// either mode apart from the bank prefix.
constexpr int32_t kBankVoiceListTextKind = 7;

constexpr const char* kBankMSBAddress = "00kMixPart/kPartBankSelMSB";
constexpr const char* kBankLSBAddress = "00kMixPart/kPartBankSelLSB";
constexpr const char* kProgramAddress = "00kMixPart/kPartPrgNo";

} // namespace

VoiceList::VoiceList(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), watch_(new CompanionWatch(this))
{
    setObjectName(name.isEmpty() ? QStringLiteral("VoiceList") : name);
    setModal(modal);
    setMinimumSize(273, 313);
    setMaximumWidth(300);

    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setObjectName(QStringLiteral("VoiceListLayout"));
    dialogLayout->setContentsMargins(11, 11, 11, 11);
    dialogLayout->setSpacing(6);

    auto* listLayout = new QVBoxLayout;
    listLayout->setObjectName(QStringLiteral("layout13"));
    listLayout->setSpacing(6);
    auto* comboLayout = new QHBoxLayout;
    comboLayout->setObjectName(QStringLiteral("unnamedLayout"));
    SearchModeComboBox = new QComboBox(this);
    SearchModeComboBox->setObjectName(QStringLiteral("SearchModeComboBox"));
    SearchModeComboBox->setCursor(Qt::ArrowCursor);
    BankComboBox = new QComboBox(this);
    BankComboBox->setObjectName(QStringLiteral("BankComboBox"));
    BankComboBox->setCursor(Qt::ArrowCursor);
    comboLayout->addWidget(SearchModeComboBox);
    comboLayout->addWidget(BankComboBox);
    listLayout->addLayout(comboLayout);
    VoiceListBox = new ZListBox(this, QStringLiteral("VoiceListBox"));
    VoiceListBox->setMinimumHeight(200);
    listLayout->addWidget(VoiceListBox);
    dialogLayout->addLayout(listLayout);

    auto* buttonLayout = new QHBoxLayout;
    buttonLayout->setObjectName(QStringLiteral("layout15"));
    AuditionCheckBox = new QCheckBox(this);
    AuditionCheckBox->setObjectName(QStringLiteral("AuditionCheckBox"));
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // As the default button it takes the Return and Enter keys that ZListBox leaves to the dialog.
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttonLayout->addWidget(AuditionCheckBox);
    buttonLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonLayout->addWidget(OKButton);
    buttonLayout->addWidget(CancelButton);
    dialogLayout->addLayout(buttonLayout);

    languageChange();

    connect(OKButton, &QPushButton::clicked, this, &VoiceList::accept);
    connect(CancelButton, &QPushButton::clicked, this, &VoiceList::reject);
    // activated comes only from a user's choice, so setCurrentIndex() in the fill code does not
    // call back here. currentRowChanged also fires for changes made in code, which is why the
    // methods that refill the voice list block its signals.
    connect(BankComboBox, qOverload<int>(&QComboBox::activated), this, &VoiceList::selectBank);
    connect(VoiceListBox, &QListWidget::currentRowChanged, this, &VoiceList::selectVoice);
    connect(AuditionCheckBox, &QCheckBox::stateChanged, this, &VoiceList::selectVoice);
    connect(SearchModeComboBox, qOverload<int>(&QComboBox::activated), this, &VoiceList::selectSearchMode);
}

// Needs the check box and buttons to exist, so the constructor calls it after building them. The
// search mode entries get their texts in execute() instead.
void VoiceList::languageChange()
{
    setWindowTitle(tr("Voice List"));
    AuditionCheckBox->setText(tr("Monitor"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
}

// The dialog disposes of itself with deleteLater() on each path, so it must be created with new
// and not be used by the caller afterwards.
void VoiceList::execute()
{
    // -1 marks a start voice that was not read; reject() then has nothing to write back.
    startVoice_ = startLsb_ = startMsb_ = -1;
    // The dialog can be destroyed while its event loop runs, for instance along with its parent.
    // The guarded pointer then turns null and no member may be touched.
    QPointer<VoiceList> self(this);
    if (!watch_->watch(memAPI())) {
        deleteLater();
        return;
    }
    getMemAPI(startVoice_, startLsb_, startMsb_);

    {
        const QSignalBlocker blocker(SearchModeComboBox);
        SearchModeComboBox->clear();
        SearchModeComboBox->addItems({tr("Bank"), tr("Category")});
        const std::unique_ptr<QSettings> settings = NS_Utilities::openSettings();
        const int mode = settings->value(ConfigKeys::key(ConfigKeys::VoiceSeachMode), int(CategoryMode)).toInt();
        // Only a stored 0 selects bank mode; a missing setting or another number, say 5, gives
        // category mode. The enum values double as the combo's item positions, so the two orders
        // must stay the same.
        searchMode_ = mode == BankMode ? BankMode : CategoryMode;
        SearchModeComboBox->setCurrentIndex(searchMode_);
    }

    // The link must stand before the signal is emitted, or the request for the voice data would
    // reach nobody.
    connectCompanion(true);
    emit getVoiceParameterData();
    buildTables();
    if (searchMode_ == CategoryMode) {
        fillCategories();
        selectByCategory(startVoice_, startLsb_, startMsb_);
    } else {
        fillBanks();
        selectByBank(startVoice_, startLsb_, startMsb_);
    }

    // Voices are written as they are highlighted whatever the state of this box: setupAudition()
    // does not consult it.
    AuditionCheckBox->hide();
    NS_Utilities::execDialog(this);
    if (!self)
        return;
    connectCompanion(false);
    deleteLater();
}

// Makes or undoes the same three links, so each call with true needs one with false. The signals
// are named as strings, so a renamed signal must be changed here by hand.
void VoiceList::connectCompanion(bool connect)
{
    IMemAPI* api = watch_->api();
    if (!api)
        return;
    api->MAPI_slotSignal(SLOT(getVoiceParameterData()), this, SIGNAL(getVoiceParameterData()), connect);
    api->MAPI_slotSignal(SLOT(resetVoiceParameterData()), this, SIGNAL(resetVoiceParameterData()), connect);
    api->MAPI_slotSignal(SLOT(deleteVoiceParameterData()), this, SIGNAL(deleteVoiceParameterData()), connect);
}

// Only stores the number. The start voice and the voice table are read for the channel in force
// when execute() runs, so set it before that.
void VoiceList::setChannel(int channel)
{
    channel_ = channel;
}

// Resolves the name afresh on each call, so a changed channel or API counts from the next access
// on.
ParameterAddress VoiceList::partAddress(const char* name) const
{
    return ParameterAddress::resolve(watch_->api(), QString::fromLatin1(name)).withInstance(channel_);
}

// Without an API the arguments keep their values, which leaves the start voice at -1 in execute().
void VoiceList::getMemAPI(int& voice, int& lsb, int& msb)
{
    IMemAPI* api = watch_->api();
    if (!api)
        return;
    voice = partAddress(kProgramAddress).value(api);
    lsb = partAddress(kBankLSBAddress).value(api);
    msb = partAddress(kBankMSBAddress).value(api);
}

// The bank goes out before the program number because in MIDI a bank select takes effect with the
// program change that follows it. Moving from voice 4 to 5 within a bank writes just the program;
// a difference in MSB or LSB alone writes both. bForceUpdate sends the bank even when it is
// unchanged.
void VoiceList::setMemAPI(int voice, int lsb, int msb, bool bForceUpdate)
{
    IMemAPI* api = watch_->api();
    if (!api)
        return;
    const ParameterAddress msbAddress = partAddress(kBankMSBAddress);
    const ParameterAddress lsbAddress = partAddress(kBankLSBAddress);
    const bool sameBank = msbAddress.value(api) == msb && lsbAddress.value(api) == lsb;
    if (!sameBank || bForceUpdate) {
        msbAddress.write(api, msb);
        lsbAddress.write(api, lsb);
    }
    partAddress(kProgramAddress).write(api, voice);
}

// Each named bank is stored without gaps, so Entry::row is a valid index into banks_ and the two
// tables must be rebuilt together. They are cleared first, so a missing API or voice interface
// leaves them empty rather than stale. A full run asks for up to 256 x 128 = 32768 voice texts.
void VoiceList::buildTables()
{
    banks_.clear();
    entries_.clear();
    shown_.clear();
    ITerlaVoiceData* voices = watch_->voiceData();
    IMemAPI* api = watch_->api();
    if (!voices || !api)
        return;
    for (int row = 0; row < kMaxBanks; ++row) {
        short category = 0, msb = 0, lsb = 0;
        const QString name = voices->bankAt(short(row), &category, &msb, &lsb);
        if (name.isEmpty())
            break;
        banks_.push_back({lsb, msb, category, name});
        const QString prefix = voices->bankName(msb, lsb);
        for (int voice = 0; voice < kVoicesPerBank; ++voice) {
            QString code;
            voices->voiceHeaderItems(category, short(voice), &code);
            QString text;
            api->MAPI_valueText(int16_t(channel_), kBankVoiceListTextKind, &text, nullptr, voice, 0, lsb, msb);
            // An unnamed voice is skipped, not taken as the end: with texts for 0, 1 and 3 the
            // table holds those three under their own numbers, while the bank's own list stops
            // after 1.
            if (!text.isEmpty())
                entries_.push_back({voice, row, code, prefix + QLatin1Char('-') + text});
        }
    }
}

QStringList VoiceList::bankVoiceTexts(int row) const
{
    QStringList texts;
    IMemAPI* api = watch_->api();
    if (!api || row < 0 || row >= int(banks_.size()))
        return texts;
    const Bank& bank = banks_[size_t(row)];
    for (int voice = 0; voice < kVoicesPerBank; ++voice) {
        QString text;
        api->MAPI_valueText(int16_t(channel_), kBankVoiceListTextKind, &text, nullptr, voice, 0, int16_t(bank.lsb),
                            int16_t(bank.msb));
        // Stopping at the gap keeps the list row equal to the voice number, which
        // currentSelection() relies on in bank mode. Skipping it would shift the later voices.
        if (text.isEmpty())
            break;
        texts << text;
    }
    return texts;
}

// Adds one item for each bank in table order, so the combo index can be used directly as a row of
// banks_.
void VoiceList::fillBanks()
{
    const QSignalBlocker blocker(BankComboBox);
    BankComboBox->clear();
    for (const Bank& bank : banks_)
        BankComboBox->addItem(bank.name);
}

// Lists each category, even those without voices, so that the combo index stays the category index
// that showCategory() expects.
void VoiceList::fillCategories()
{
    const QSignalBlocker blocker(BankComboBox);
    BankComboBox->clear();
    for (int i = 0; i < VoiceCategories::kCount; ++i)
        BankComboBox->addItem(VoiceCategories::name(i));
}

// Shows the bank of that MSB and LSB with the voice selected; false when there is no such
// bank or voice. Writes nothing.
bool VoiceList::showBank(int voice, int lsb, int msb)
{
    // The first row with this MSB and LSB wins if two share them. An unknown bank leaves the
    // widgets as they were.
    int row = -1;
    for (size_t i = 0; i < banks_.size(); ++i) {
        if (banks_[i].msb == msb && banks_[i].lsb == lsb) {
            row = int(i);
            break;
        }
    }
    if (row < 0)
        return false;
    BankComboBox->setCurrentIndex(row);
    const QStringList texts = bankVoiceTexts(row);
    {
        // Without the blocker, clearing the list and setting its row would call selectVoice() and
        // write voices the user did not choose.
        const QSignalBlocker blocker(VoiceListBox);
        VoiceListBox->clear();
        VoiceListBox->addItems(texts);
        // With 3 texts and voice 5 the list is filled but no row becomes current, and the caller
        // gets false.
        if (voice >= 0 && voice < texts.size())
            VoiceListBox->setCurrentRow(voice);
    }
    OKButton->setEnabled(!texts.isEmpty());
    return voice >= 0 && voice < texts.size();
}

// A voice that is found is only shown, as the part already has it or the caller writes it. One
// that is not is replaced by voice 0 of the first bank, and that replacement is written to the
// part.
void VoiceList::selectByBank(int voice, int lsb, int msb)
{
    if (showBank(voice, lsb, msb))
        return;
    // Once to the first voice of the first bank; a first bank without voices stays empty.
    if (banks_.empty()) {
        const QSignalBlocker blocker(VoiceListBox);
        VoiceListBox->clear();
        OKButton->setEnabled(false);
        return;
    }
    if (showBank(0, banks_.front().lsb, banks_.front().msb))
        setupAudition();
}

// The range check also covers the 0 that findEntry() returns for an empty table.
bool VoiceList::entryIs(int entry, int voice, int lsb, int msb) const
{
    if (entry < 0 || entry >= int(entries_.size()))
        return false;
    const Entry& candidate = entries_[size_t(entry)];
    const Bank& bank = banks_[size_t(candidate.row)];
    return candidate.voice == voice && bank.lsb == lsb && bank.msb == msb;
}

// 0 stands both for the first entry and for no match, so callers must confirm the result with
// entryIs().
int VoiceList::findEntry(int voice, int lsb, int msb) const
{
    for (int i = 0; i < int(entries_.size()); ++i) {
        if (entryIs(i, voice, lsb, msb))
            return i;
    }
    return 0;
}

void VoiceList::selectByCategory(int voice, int lsb, int msb)
{
    const int entry = findEntry(voice, lsb, msb);
    // An empty table or an unlisted code gives 17, for which showCategory() shows an empty list
    // and disables OK; the write below then finds no selection and does nothing.
    const int category = entry < int(entries_.size()) ? VoiceCategories::indexOfCode(entries_[size_t(entry)].code)
                                                      : VoiceCategories::kCount;
    showCategory(entry, category);
    // The part's voice is not listed: the first voice takes its place on the part.
    if (!entryIs(entry, voice, lsb, msb))
        setupAudition();
}

// Refills the list and shown_ in step: if shown_ is {3, 9}, list row 1 is entries_[9]. An entry
// outside the category is not an error; the category's first voice is selected instead. Nothing is
// written here, so callers follow with setupAudition() when the part should change.
void VoiceList::showCategory(int entry, int category)
{
    const QSignalBlocker blocker(VoiceListBox);
    VoiceListBox->clear();
    shown_.clear();
    // Category 17 lies past the last item, so the combo keeps its choice.
    if (category < BankComboBox->count())
        BankComboBox->setCurrentIndex(category);
    const QString code = VoiceCategories::code(category);
    bool selected = false;
    for (size_t i = 0; !code.isEmpty() && i < entries_.size(); ++i) {
        if (entries_[i].code != code)
            continue;
        shown_.push_back(int(i));
        VoiceListBox->addItem(entries_[i].text);
        if (int(i) == entry) {
            VoiceListBox->setCurrentRow(VoiceListBox->count() - 1);
            selected = true;
        }
    }
    if (!selected && VoiceListBox->count() > 0)
        VoiceListBox->setCurrentRow(0);
    OKButton->setEnabled(VoiceListBox->count() > 0);
}

// Leaves both outputs untouched when it returns false.
bool VoiceList::currentEntry(int* voice, int* row) const
{
    const int current = VoiceListBox->currentRow();
    if (current < 0 || current >= int(shown_.size()))
        return false;
    const Entry& entry = entries_[size_t(shown_[size_t(current)])];
    *voice = entry.voice;
    *row = entry.row;
    return true;
}

// In bank mode the outputs are filled in even when the result is false and may be -1, so check the
// result before using them as indexes.
bool VoiceList::currentSelection(int* voice, int* row) const
{
    if (searchMode() == CategoryMode)
        return currentEntry(voice, row);
    *voice = VoiceListBox->currentRow();
    *row = BankComboBox->currentIndex();
    return *voice >= 0 && *row >= 0 && *row < int(banks_.size());
}

// In category mode entry 0 serves for whichever category is chosen: it is either that category's
// first voice or absent from it, and both cases select the top row. In bank mode a bank without
// voices falls back to the first bank through selectByBank().
void VoiceList::selectBank(int bankNo)
{
    if (searchMode() == CategoryMode) {
        showCategory(0, bankNo);
        setupAudition();
        return;
    }
    if (bankNo < 0 || bankNo >= int(banks_.size()))
        return;
    const Bank& bank = banks_[size_t(bankNo)];
    // The first voice of the bank chosen plays; a fall-back has written its own.
    if (showBank(0, bank.lsb, bank.msb))
        setupAudition();
    else
        selectByBank(0, bank.lsb, bank.msb);
}

// The argument is ignored because it is a row when the list calls and a check state when the check
// box does; the current selection is read instead.
void VoiceList::selectVoice(int)
{
    setupAudition();
}

// Does nothing without a selection, so it can be called after a fill that left the list empty.
void VoiceList::setupAudition()
{
    int voice = 0, row = 0;
    if (!currentSelection(&voice, &row))
        return;
    const Bank& bank = banks_[size_t(row)];
    setMemAPI(voice, bank.lsb, bank.msb, false);
}

void VoiceList::selectSearchMode(int mode)
{
    if (mode == searchMode_ || (mode != BankMode && mode != CategoryMode))
        return;
    // The selection must be read under the old mode's meaning, before searchMode_ changes and the
    // widgets are refilled. If category row 1 maps to an entry with voice 5 and bank row 2, bank
    // mode opens on voice 5 of bank 2. With no entry selected it falls to the first voice of the
    // first bank.
    int voice = 0, row = 0;
    if (mode == CategoryMode) {
        voice = VoiceListBox->currentRow();
        row = BankComboBox->currentIndex();
    } else if (!currentEntry(&voice, &row)) {
        voice = 0;
        row = 0;
    }
    searchMode_ = mode;
    const bool known = row >= 0 && row < int(banks_.size());
    // -1 is no MIDI bank number, so an unknown bank leads to the fall-back of the new mode.
    const int lsb = known ? banks_[size_t(row)].lsb : -1;
    const int msb = known ? banks_[size_t(row)].msb : -1;
    if (mode == CategoryMode) {
        fillCategories();
        selectByCategory(voice, lsb, msb);
    } else {
        fillBanks();
        selectByBank(voice, lsb, msb);
    }
}

// Without a selection the dialog stays open and nothing is saved. The search mode is stored here
// alone, so a mode tried before Cancel is not remembered.
void VoiceList::accept()
{
    int voice = 0, row = 0;
    if (!currentSelection(&voice, &row))
        return;
    const Bank& bank = banks_[size_t(row)];
    setMemAPI(voice, bank.lsb, bank.msb, true);
    NS_Utilities::openSettings()->setValue(ConfigKeys::key(ConfigKeys::VoiceSeachMode), searchMode_);
    emit deleteVoiceParameterData();
    QDialog::accept();
}

// Escape and closing the window arrive here too, as QDialog routes both to reject(). The write is
// forced, so the bank is sent again even if browsing never left it.
void VoiceList::reject()
{
    if (startVoice_ >= 0)
        setMemAPI(startVoice_, startLsb_, startMsb_, true);
    emit resetVoiceParameterData();
    QDialog::reject();
}
