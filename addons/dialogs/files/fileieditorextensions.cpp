// The file commands of the dialogs add-on.
#include "addons/dialogs/files/fileieditorextensions.h"

#include "addons/dialogs/dialogsaddon.h"
#include "memapi/imemapi.h"
#include "utilities/dialogs.h"
#include "utilities/iterlavoicedata.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

// The parent widget owns the command, and parentWidget() later casts it back to place the file
// dialogs. Nothing runs yet: the timer is only prepared here and starts in scheduleExecute().
FileIEditorExtensions::FileIEditorExtensions(Kind kind, DialogsAddOn* owner, QWidget* parent)
    : QObject(parent)
    , owner_(owner)
    , kind_(kind)
    , delay_(new QTimer(this))
{
    delay_->setObjectName(QStringLiteral("executeDelay"));
    delay_->setSingleShot(true);
    delay_->setInterval(FileCommandDelayMs);
    connect(delay_, &QTimer::timeout, this, &FileIEditorExtensions::EX_execute);
}

// Has to come before Execute(), which skips the command when no memory API is set.
HRESULT FileIEditorExtensions::SetContext(IMemAPI* api)
{
    memAPI_ = api;
    return 0;
}

HRESULT FileIEditorExtensions::GetAddOn(IGenericEditorPluginInterface** out)
{
    // On failure the caller's pointer is left untouched.
    if (!out || !owner_)
        return E_FAIL;
    *out = owner_;
    return S_OK;
}

void FileIEditorExtensions::scheduleExecute()
{
    // Starting a timer that is already waiting restarts it, so repeated calls before it fires
    // still lead to one run.
    delay_->start();
}

void FileIEditorExtensions::EX_execute()
{
    Execute();
}

// Each object serves one command. It is deleted even when nothing could run, and only after run()
// has returned, so file dialogs and signals inside run() still have a live sender. The memory API
// check here also covers the emit functions, which use the pointer unchecked.
HRESULT FileIEditorExtensions::Execute()
{
    if (memAPI_)
        run();
    deleteLater();
    return 0;
}

void FileIEditorExtensions::run()
{
    switch (kind_) {
    case New:
        emitFileNew();
        break;
    case Open:
        openFile(false);
        break;
    case Import:
        openFile(true);
        break;
    case Save:
        saveFile();
        break;
    case SaveAs:
        saveFileAs();
        break;
    }
}

QWidget* FileIEditorExtensions::parentWidget() const
{
    return qobject_cast<QWidget*>(parent());
}

ITerlaVoiceData* FileIEditorExtensions::voiceData() const
{
    // The interface is found on the memory API's QObject by a cast, so the result is null when
    // that object does not offer it.
    return memAPI_ ? dynamic_cast<ITerlaVoiceData*>(memAPI_->MAPI_qself()) : nullptr;
}

// The flag picks the file filter and the dialog name, and then travels with the signal so that the
// receiver can tell an import from an open. A cancelled dialog gives an empty name and no signal,
// unlike saving, which reports that it was declined.
void FileIEditorExtensions::openFile(bool import)
{
    const QString filter = import ? tr("TERLA-RACK Tone Desk files (*.td6)")
                                  : tr("TERLA-RACK Layer Desk files (*.ld1 *.ld5)");
    const QString dialogName = import ? tr("Open Tone Desk File") : tr("Open Layer Desk File");
    const QString name = NS_Utilities::getOpenFileName(parentWidget(), tr("Choose a File to Open"), QDir::currentPath(),
                                                       filter, nullptr, {}, dialogName);
    if (!name.isEmpty())
        emitFileOpen(name, import);
}

void FileIEditorExtensions::saveFile()
{
    ITerlaVoiceData* data = voiceData();
    if (!data) {
        emitFileSaveDeclined();
        return;
    }
    const QString current = data->currentFileName();
    // A file that already has a name is saved over without a question; without one the command
    // turns into Save As.
    if (!current.isEmpty())
        emitFileSave(current, false);
    else
        saveFileAs();
}

void FileIEditorExtensions::saveFileAs()
{
    // An empty answer needs no check here, because emitFileSave() turns it into the declined
    // signal.
    emitFileSave(askSaveFileName(), true);
}

QString FileIEditorExtensions::askSaveFileName()
{
    ITerlaVoiceData* data = voiceData();
    if (!data)
        return QString();
    const QString current = data->currentFileName();
    const QString start = current.isEmpty() ? QDir::currentPath() : current;
    // The dialog's own overwrite question is off because the suffix is added only afterwards. For
    // "Live Set" it would look for that name, while the file written is "Live Set.ld5";
    // emitFileSave() asks about the final name.
    QString name = NS_Utilities::getSaveFileName(parentWidget(), tr("Choose a filename to save under"), start,
                                                 tr("TERLA-RACK Layer Desk files (*.ld5)"), nullptr,
                                                 QFileDialog::DontConfirmOverwrite, tr("Save Layer Desk Information"));
    const QFileInfo chosen(name);
    // Empty after a cancel, and also for a name such as ".ld5" that has nothing before its first
    // dot.
    if (chosen.baseName().isEmpty())
        return QString();
    // The complete suffix is everything after the first dot, so "Live.Set" counts as having one
    // and stays as typed.
    if (chosen.completeSuffix().isEmpty())
        name += QStringLiteral(".ld5");
    return name;
}

void FileIEditorExtensions::emitFileSave(const QString& name, bool ask)
{
    if (name.isEmpty()) {
        emitFileSaveDeclined();
        return;
    }
    if (ask && QFileInfo::exists(name)) {
        // Positions in the button list below. Any answer other than the first button declines, so
        // the file is kept unless the user clearly agrees.
        constexpr int Yes = 0;
        constexpr int No = 1;
        const int answer = NS_Utilities::showMessageBoxWithButtons(
            NS_Utilities::DialogKind::Warning, parentWidget(), tr("TERLA-RACK Editor"), tr("Overwrite \n'%1'?").arg(name),
            {tr("&Yes"), tr("&No")}, No, No);
        if (answer != Yes) {
            emitFileSaveDeclined();
            return;
        }
    }
    // The signal is joined to the memory API's slot just for this one emit and parted again after
    // it. The signatures are text that is matched at run time, so a changed parameter list must be
    // changed in both calls, or the signal reaches nobody.
    memAPI_->MAPI_slotSignal(SLOT(fileSave(const QString&)), this, SIGNAL(fileSave(const QString&)), true);
    emit fileSave(name);
    memAPI_->MAPI_slotSignal(SLOT(fileSave(const QString&)), this, SIGNAL(fileSave(const QString&)), false);
}

// Tells the receiver that a save ended without a file: no voice data, no name, or a refused
// overwrite.
void FileIEditorExtensions::emitFileSaveDeclined()
{
    memAPI_->MAPI_slotSignal(SLOT(fileSaveDeclined()), this, SIGNAL(fileSaveDeclined()), true);
    emit fileSaveDeclined();
    memAPI_->MAPI_slotSignal(SLOT(fileSaveDeclined()), this, SIGNAL(fileSaveDeclined()), false);
}

void FileIEditorExtensions::emitFileNew()
{
    memAPI_->MAPI_slotSignal(SLOT(fileNew()), this, SIGNAL(fileNew()), true);
    emit fileNew();
    memAPI_->MAPI_slotSignal(SLOT(fileNew()), this, SIGNAL(fileNew()), false);
}

void FileIEditorExtensions::emitFileOpen(const QString& name, bool import)
{
    memAPI_->MAPI_slotSignal(SLOT(fileOpen(const QString&, const bool)), this,
                             SIGNAL(fileOpen(const QString&, const bool)), true);
    emit fileOpen(name, import);
    memAPI_->MAPI_slotSignal(SLOT(fileOpen(const QString&, const bool)), this,
                             SIGNAL(fileOpen(const QString&, const bool)), false);
}
