/*
 * Joins the type panel to the bulk dialog: the panel's buttons lead to the derived class's start
 * and stop slots, and showRunning() tells the base which widgets to switch. The derived class
 * calls runChoosing() with its kind and links to run the window.
 */
#include "addons/dialogs/transfer/typedialog.h"

#include "addons/dialogs/transfer/transfertypes.h"
#include "utilities/systemhelpers.h"

#include <QComboBox>
#include <QProgressBar>

TypeDialog::TypeDialog(QWidget* parent, const QString& name, const char* defaultName, bool modal,
                       Qt::WindowFlags flags, ProgressRelay::Mode mode, const TypePanelShape& shape)
    : BulkDialog(parent, name, defaultName, modal, flags, mode)
    , panel_(buildTypePanel(this, shape))
{
    GroupBox = panel_.group;
    StartButton = panel_.start;
    StopButton = panel_.stop;
    CloseButton = panel_.close;
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(StartButton, &QPushButton::clicked, this, &TypeDialog::StartTransfer);
    connect(StopButton, &QPushButton::clicked, this, &TypeDialog::stopTransfer);
}

void TypeDialog::runChoosing(int kind, std::initializer_list<CompanionLink> links)
{
    if (IMemAPI* api = memAPI()) {
        panel_.bar->setTextVisible(true);
        links_.make(api, this, links);
        TransferTypes::offer(panel_.combo, api, kind);
        StopButton->hide();
        // The dialog went during its run, so not even deleteLater() may be called on it.
        if (!runLinked())
            return;
    }
    deleteLater();
}

void TypeDialog::showRunning(bool running)
{
    BulkDialog::showRunning(running, StartButton, StopButton, {CloseButton, panel_.combo});
}

// Escape reaches a QDialog as reject(). Sending it through close() lets closeEvent() decide, so
// that the key cannot pass by a running transfer.
void TypeDialog::reject()
{
    if (NS_Utilities::mainThreadRunning())
        close();
}
