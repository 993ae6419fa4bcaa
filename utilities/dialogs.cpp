/*
 * Carries a dialog request from the calling thread to the GUI thread and brings the answer back.
 * The helpers pack their arguments into a request for runDialog, which has answerOnThisThread run
 * on the application's thread. There an installed handler comes first, then the user if a dialog
 * can be shown, else the default answer. The handler is shared by all threads, so it is read and
 * swapped under a mutex.
 */
#include "utilities/dialogs.h"

#include "utilities/dialogdisplay.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>

#include <mutex>

namespace NS_Utilities {

namespace {

std::mutex handlerMutex;
DialogHandler installedHandler;

DialogHandler currentHandler()
{
    // The caller gets a copy and runs it after the mutex is released, so a handler may itself open
    // a dialog or install another handler without a deadlock.
    std::lock_guard<std::mutex> lock(handlerMutex);
    return installedHandler;
}

int defaultStandardButton(const DialogRequest& request)
{
    if (request.escapeButton != QMessageBox::NoButton)
        return request.escapeButton;
    for (QMessageBox::StandardButton candidate : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
        if (request.buttons.testFlag(candidate))
            return candidate;
    }
    if (request.defaultButton != QMessageBox::NoButton)
        return request.defaultButton;
    // Standard buttons are single bits, so shifting visits them from the lowest up: Save | Discard
    // with nothing else set answers Save.
    for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        if (request.buttons.testAnyFlags(QMessageBox::StandardButtons(bit)))
            return bit;
    }
    return QMessageBox::NoButton;
}

// An index outside the texts counts as not given: with two texts, escapeIndex 2 and defaultIndex
// 1, the answer is 1.
int defaultOwnButton(const DialogRequest& request)
{
    const int count = static_cast<int>(request.buttonTexts.size());
    if (request.escapeIndex >= 0 && request.escapeIndex < count)
        return request.escapeIndex;
    if (request.defaultIndex >= 0 && request.defaultIndex < count)
        return request.defaultIndex;
    return 0;
}

DialogAnswer answerOnThisThread(const DialogRequest& request)
{
    // A handler may run code that deletes the dialog; the guarded pointer then turns null and
    // setResult is skipped.
    QPointer<QDialog> dialog = request.dialog;
    DialogAnswer answer;
    // The handler is asked before dialogsCanBeShown, so it answers even where a user could. The
    // user's path returns at once because exec has already set the dialog's result.
    if (DialogHandler handler = currentHandler())
        answer = handler(request);
    else if (dialogsCanBeShown())
        return showDialogToUser(request);
    else
        answer = defaultDialogAnswer(request);
    // A scripted or default answer leaves the dialog as an ended run would.
    if (request.kind == DialogKind::ModalRun && dialog)
        dialog->setResult(answer.result);
    return answer;
}

} // namespace

DialogAnswer defaultDialogAnswer(const DialogRequest& request)
{
    DialogAnswer answer;
    switch (request.kind) {
    case DialogKind::ModalRun:
        answer.result = QDialog::Rejected;
        break;
    case DialogKind::OpenFileName:
    case DialogKind::SaveFileName:
        answer.selectedFilter = request.selectedFilter;
        break;
    default:
        answer.result = request.buttonTexts.isEmpty() ? defaultStandardButton(request) : defaultOwnButton(request);
        break;
    }
    return answer;
}

bool dialogsCanBeShown()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    // Only 1 and true, in upper or lower case, count; with CI=yes dialogs are still shown.
    const QString ci = qEnvironmentVariable("CI").toLower();
    return ci != QLatin1String("true") && ci != QLatin1String("1");
}

DialogHandler setDialogHandler(DialogHandler handler)
{
    std::lock_guard<std::mutex> lock(handlerMutex);
    // After the swap the parameter holds the former handler, which the caller can pass back later
    // to restore it.
    std::swap(installedHandler, handler);
    return handler;
}

DialogAnswer runDialog(const DialogRequest& request)
{
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to the thread it is made from would wait for itself for ever, so
    // there the request is answered directly. Without an application there is no other thread to
    // hand it to.
    if (!app || QThread::currentThread() == app->thread())
        return answerOnThisThread(request);
    // This answer stands if the queued call is dropped before it runs.
    DialogAnswer answer = defaultDialogAnswer(request);
    // The lambda may refer to this function's locals because the call blocks until it is done with
    // them.
    QMetaObject::invokeMethod(
        app, [&] { answer = answerOnThisThread(request); }, Qt::BlockingQueuedConnection);
    return answer;
}

QMessageBox::StandardButton showMessageBox(DialogKind kind, QWidget* parent, const QString& caption,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           QMessageBox::StandardButton escapeButton)
{
    DialogRequest request;
    request.kind = kind;
    request.parent = parent;
    request.caption = caption;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.escapeButton = escapeButton;
    // A handler's number passes through unchecked, so it must be a StandardButton value.
    return static_cast<QMessageBox::StandardButton>(runDialog(request).result);
}

int showMessageBoxWithButtons(DialogKind kind, QWidget* parent, const QString& caption, const QString& text,
                              const QStringList& buttonTexts, int defaultIndex, int escapeIndex)
{
    DialogRequest request;
    request.kind = kind;
    request.parent = parent;
    request.caption = caption;
    request.text = text;
    // Replaces the Ok that a request starts with. It is the non-empty text list, not this value,
    // that selects the path with own buttons.
    request.buttons = QMessageBox::NoButton;
    request.buttonTexts = buttonTexts;
    request.defaultIndex = defaultIndex;
    request.escapeIndex = escapeIndex;
    return runDialog(request).result;
}

int execDialog(QDialog* dialog)
{
    DialogRequest request;
    request.kind = DialogKind::ModalRun;
    request.dialog = dialog;
    // Showing the dialog needs only its pointer; these fields let a handler tell which dialog is
    // being run.
    if (dialog) {
        request.parent = dialog->parentWidget();
        request.caption = dialog->windowTitle();
        request.name = dialog->objectName();
    }
    return runDialog(request).result;
}

namespace {

QString askFileName(DialogKind kind, QWidget* parent, const QString& caption, const QString& directory,
                    const QString& filter, QString* selectedFilter, QFileDialog::Options options,
                    const QString& name)
{
    DialogRequest request;
    request.kind = kind;
    request.parent = parent;
    request.caption = caption;
    request.directory = directory;
    request.filter = filter;
    request.selectedFilter = selectedFilter ? *selectedFilter : QString();
    request.options = options;
    // showFileDialog does not use the name; it is there for a handler to tell requests apart.
    request.name = name;
    const DialogAnswer answer = runDialog(request);
    // Written after a cancel too; with the default answer the caller gets back the filter it
    // passed in.
    if (selectedFilter)
        *selectedFilter = answer.selectedFilter;
    return answer.fileName;
}

} // namespace

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                        QString* selectedFilter, QFileDialog::Options options, const QString& name)
{
    return askFileName(DialogKind::OpenFileName, parent, caption, directory, filter, selectedFilter, options, name);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                        QString* selectedFilter, QFileDialog::Options options, const QString& name)
{
    return askFileName(DialogKind::SaveFileName, parent, caption, directory, filter, selectedFilter, options, name);
}

} // namespace NS_Utilities
