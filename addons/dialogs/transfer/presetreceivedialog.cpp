/*
 * Runs one request for preset voices, from asking the companion to showing the result. execute()
 * links the dialog to the companion, shows the window if the voices are not yet marked as loaded,
 * then cleans up and schedules its own deletion. Start and Stop emit signals that the links carry
 * to the companion; progress and errors come back through the relay. A single timer guards the
 * wait for each value, and a stop by the user, a time-out or an error all pass through
 * stopTransfer().
 */
#include "addons/dialogs/transfer/presetreceivedialog.h"

#include "addons/dialogs/transfer/bulkerrortext.h"
#include "memapi/imemapi.h"
#include "utilities/dialogs.h"
#include "utilities/iprefsquery.h"
#include "utilities/systemhelpers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>

PresetReceiveDialog::PresetReceiveDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : BulkDialog(parent, name, "PresetReceiveDialog", modal, flags, ProgressRelay::EveryValue)
{
    setCursor(Qt::ArrowCursor);
    setMinimumSize(303, 237);

    layout9 = new QWidget(this);
    layout9->setObjectName(QStringLiteral("layout9"));
    layout9->setGeometry(12, 12, 284, 146);
    auto* row = new QHBoxLayout(layout9);
    row->setObjectName(QStringLiteral("layout9"));
    row->setContentsMargins(11, 11, 11, 11);
    row->setSpacing(6);
    textLabel1 = new QLabel(layout9);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    textLabel1->setWordWrap(true);
    textLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(textLabel1);
    auto* buttons = new QVBoxLayout();
    buttons->setObjectName(QStringLiteral("layout8"));
    buttons->setSpacing(6);
    CloseButton = new QPushButton(layout9);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(CloseButton);
    buttons->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding));
    SetupButton = new QPushButton(layout9);
    SetupButton->setObjectName(QStringLiteral("SetupButton"));
    buttons->addWidget(SetupButton);
    buttons->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding));
    row->addLayout(buttons);

    ReceiveProgressBar = new QProgressBar(this);
    ReceiveProgressBar->setObjectName(QStringLiteral("ReceiveProgressBar"));
    ReceiveProgressBar->setGeometry(12, 172, 282, 22);
    ReceiveProgressBar->setValue(0);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    // The status text lies over the progress bar, so the code hides one when it shows the other.
    Status->setGeometry(10, 172, 291, 21);
    Status->setAlignment(Qt::AlignCenter);
    QPalette red = Status->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Status->setPalette(red);
    StartButton = new QPushButton(this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    StartButton->setGeometry(112, 201, 82, 25);
    StopButton = new QPushButton(this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    // Stop covers nearly the same place as Start; showRunning() makes one of them visible at a
    // time.
    StopButton->setGeometry(111, 201, 82, 25);
    // Sets the texts of widgets created above, so it cannot run earlier.
    languageChange();
    resize(minimumSize());

    connect(StartButton, &QPushButton::clicked, this, &PresetReceiveDialog::StartTransfer);
    connect(StopButton, &QPushButton::clicked, this, &PresetReceiveDialog::stopTransfer);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(SetupButton, &QPushButton::clicked, this, &PresetReceiveDialog::launchSetup);
    init();
}

PresetReceiveDialog::~PresetReceiveDialog()
{
    // Members are destroyed after this body, so the links still stand here and the signal can
    // reach the companion.
    if (links_.made() && running())
        emit stopBulkTransfer();
}

void PresetReceiveDialog::init()
{
    Status->hide();
}

void PresetReceiveDialog::languageChange()
{
    setWindowTitle(tr("Receive Preset Voices"));
    textLabel1->setText(tr("Preset Voice data must be loaded.") + QLatin1Char('\n')
                        + tr("In order to load Preset Voice data appropriate ports must be selected. ")
                        + QLatin1Char('\n')
                        + tr("Press the \"Setup\" button and select the ports, then press the \"Start\" button."));
    CloseButton->setText(tr("&Close"));
    CloseButton->setShortcut(QKeySequence(tr("Alt+C")));
    SetupButton->setText(tr("&Setup"));
    SetupButton->setShortcut(QKeySequence(tr("Alt+S")));
    StartButton->setText(tr("Start"));
    StopButton->setText(tr("Stop"));
}

void PresetReceiveDialog::execute()
{
    setFixedSize(size());
    // The timer is made once and reused if the dialog is executed again.
    makeTimeout(&PresetReceiveDialog::timeout);
    // The modal loop below may delete this dialog, so a guarded pointer is needed to find out
    // afterwards.
    QPointer<PresetReceiveDialog> self(this);
    if (IMemAPI* api = memAPI()) {
        // The links are made before the window runs, so that Start has a companion to reach.
        // Without a memory API no window is shown and only the cleanup below takes place.
        links_.make(api, this,
                    {{CompanionLink::ToCompanion, "2startBulkTransfer()", "1requestPresetVoiceBulk()"},
                     {CompanionLink::ToCompanion, "2stopBulkTransfer()", "1stopBulkRequest()"},
                     {CompanionLink::FromCompanion, "2bulkProgressChanged(int)", "1setProgress(int)"},
                     {CompanionLink::FromCompanion, "2bulkRcvErrorOccurred(int)", "1getBulkRcvError(int)"}});
        // The dialog opens idle, with Start showing.
        StopButton->hide();
        IPrefsQuery* prefs = api->MAPI_prefs();
        // Any value other than 0 means there is nothing to ask for: the window is skipped and the
        // links are undone straight away.
        if (prefs && prefs->PQ_get(PrefPresetVoicesLoaded).toInt() == 0)
            NS_Utilities::execDialog(this);
    }
    // Once deleted, the destructor has already stopped the request and undone the links, so
    // nothing may be touched here.
    if (!self)
        return;
    // Closed while receiving (Escape, the window's close button): the request stops.
    if (links_.made() && running()) {
        stopTimeout();
        // This must come before endLinks(); with the links undone the signal would no longer reach
        // the companion.
        emit stopBulkTransfer();
    }
    endLinks();
    // The dialog disposes of itself when control returns to the event loop, so a caller must not
    // keep using its pointer after execute().
    deleteLater();
}

void PresetReceiveDialog::StartTransfer()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    showRunning(true, StartButton, StopButton, {CloseButton, SetupButton});
    ReceiveProgressBar->show();
    Status->hide();
    // The relay is opened and the timer started before the request goes out, because an answer may
    // come while the signal is still being emitted.
    relay_->reopen();
    startTimeout(TransferTimes::FirstProgressMs);
    emit startBulkTransfer();
}

void PresetReceiveDialog::stopTransfer()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    // A stopped request is not timed out later.
    stopTimeout();
    // The window goes idle before the companion is told, so the buttons are already right for
    // whatever the signal sets off.
    becomeIdle();
    emit stopBulkTransfer();
}

void PresetReceiveDialog::showProgress(int percent)
{
    // A value that was still on its way when the request stopped is dropped; otherwise it would
    // start the timer again with no request behind it.
    if (!running())
        return;
    stopTimeout();
    ReceiveProgressBar->setValue(percent);
    // For 40 the bar moves and the wait begins anew; for 100 the timer stays stopped and the
    // dialog goes idle without sending a stop.
    if (percent != 100) {
        startTimeout(TransferTimes::FirstProgressMs);
        return;
    }
    becomeIdle();
}

void PresetReceiveDialog::becomeIdle()
{
    showRunning(false, StartButton, StopButton, {CloseButton, SetupButton});
}

void PresetReceiveDialog::timeout()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    // The request is stopped first, as for the Stop button; then the message takes the place of
    // the bar until the next start.
    stopTransfer();
    ReceiveProgressBar->hide();
    Status->setText(BulkErrorText::timeout());
    Status->show();
}

void PresetReceiveDialog::getBulkRcvError(int code)
{
    // Called by the companion, perhaps from another thread, so it touches no widget and leaves the
    // display to showError().
    relayError(code);
}

void PresetReceiveDialog::showError(int code)
{
    // Only the first error of a request is acted on: it stops the transfer, and later codes find
    // nothing running.
    if (code == 0 || !running())
        return;
    stopTransfer();
    ReceiveProgressBar->hide();
    const QString text = BulkErrorText::of(code);
    // Code 1 shows "Bulk Data Checksum Error!". A code without a text, such as 9, still stops the
    // transfer and hides the bar, but Status stays hidden as StartTransfer() left it.
    if (!text.isEmpty()) {
        Status->setText(text);
        Status->show();
    }
}

void PresetReceiveDialog::launchSetup()
{
    setupDialog();
}
