#pragma once
// The one way the editor shows a message box, runs a modal dialog or asks for a file name.
//
// Every request is carried out on the GUI thread: a call from another thread waits until
// the GUI thread has answered it (so that thread must hold no lock the GUI thread may
// wait for, and the GUI thread must be serving events). A handler installed with setDialogHandler answers in
// place of the user (tests script their answers this way, see dialogscript.h). Without a
// handler, where nothing can be shown (no QApplication, the "offscreen" or "minimal"
// platform, or CI=true in the environment) the request gets defaultDialogAnswer() at once
// and nothing blocks.
#include "rack_xdk21_utilities_export.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace NS_Utilities {

enum class DialogKind {
    Information,
    Warning,
    Critical,
    Question,
    ModalRun,     // QDialog::exec of a dialog the caller built
    OpenFileName,
    SaveFileName,
};

struct DialogRequest {
    DialogKind kind = DialogKind::Information;
    QWidget* parent = nullptr;
    QString caption;

    // Message boxes: either standard buttons or, when buttonTexts is not empty, buttons
    // of their own with these texts, answered by index.
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    QStringList buttonTexts;
    int defaultIndex = -1;
    int escapeIndex = -1;

    // ModalRun.
    QDialog* dialog = nullptr;

    // File dialogs: start folder or file, filter text, the filter selected at the start,
    // Qt's options (DontConfirmOverwrite where the caller asks about overwriting itself)
    // and the dialog's name where the caller gives one.
    QString directory;
    QString filter;
    QString selectedFilter;
    QFileDialog::Options options;
    QString name;
};

struct DialogAnswer {
    // Message box with standard buttons: the QMessageBox::StandardButton chosen.
    // Own buttons: the index of the one chosen. ModalRun: the dialog's result code.
    int result = 0;
    // File dialogs: the file chosen (empty for a cancel) and the filter selected.
    QString fileName;
    QString selectedFilter;
};

// The seam itself; the functions below are shorthands for it.
RACK_XDK21_UTILITIES_EXPORT DialogAnswer runDialog(const DialogRequest& request);

// What a request answers when nobody can be asked: a message box its escape button
// (without one: Cancel, No, Ok, the default button, then the first button of those it
// has; own buttons: escapeIndex, else defaultIndex, else 0); a modal run
// QDialog::Rejected; a file dialog an empty name with the selected filter unchanged.
RACK_XDK21_UTILITIES_EXPORT DialogAnswer defaultDialogAnswer(const DialogRequest& request);

// True when, without a handler, a request would be shown to the user.
RACK_XDK21_UTILITIES_EXPORT bool dialogsCanBeShown();

// The handler answers every request on the GUI thread (on the calling thread when there
// is no application object) until it is replaced; an empty handler removes it.
// Answers the handler that was installed before.
using DialogHandler = std::function<DialogAnswer(const DialogRequest&)>;
RACK_XDK21_UTILITIES_EXPORT DialogHandler setDialogHandler(DialogHandler handler);

RACK_XDK21_UTILITIES_EXPORT QMessageBox::StandardButton showMessageBox(DialogKind kind, QWidget* parent,
    const QString& caption, const QString& text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton);

// A message box with buttons of its own; answers the index of the button chosen.
RACK_XDK21_UTILITIES_EXPORT int showMessageBoxWithButtons(DialogKind kind, QWidget* parent,
    const QString& caption, const QString& text, const QStringList& buttonTexts,
    int defaultIndex, int escapeIndex);

// QDialog::exec of the dialog; its result code (QDialog::Rejected for a null dialog).
RACK_XDK21_UTILITIES_EXPORT int execDialog(QDialog* dialog);

RACK_XDK21_UTILITIES_EXPORT QString getOpenFileName(QWidget* parent, const QString& caption,
    const QString& directory, const QString& filter, QString* selectedFilter = nullptr,
    QFileDialog::Options options = {}, const QString& name = {});

RACK_XDK21_UTILITIES_EXPORT QString getSaveFileName(QWidget* parent, const QString& caption,
    const QString& directory, const QString& filter, QString* selectedFilter = nullptr,
    QFileDialog::Options options = {}, const QString& name = {});

} // namespace NS_Utilities
