/*
 * Turns a request into a Qt message box, file dialog or modal run, blocks until the user is done
 * and packs the outcome into an answer. showDialogToUser picks the path by kind and, for message
 * boxes, by whether button texts are given. Both message box paths start from the default answer
 * and replace it only when Qt reports one of the box's buttons as clicked.
 */
#include "utilities/dialogdisplay.h"

#include <QDialog>
#include <QPushButton>

namespace NS_Utilities {

namespace {

QMessageBox::Icon iconOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Warning:
        return QMessageBox::Warning;
    case DialogKind::Critical:
        return QMessageBox::Critical;
    case DialogKind::Question:
        return QMessageBox::Question;
    // Besides Information this would take the kinds that are not message boxes, but
    // showDialogToUser sends those elsewhere.
    default:
        return QMessageBox::Information;
    }
}

DialogAnswer showStandardButtons(const DialogRequest& request)
{
    QMessageBox box(iconOf(request.kind), request.caption, request.text, request.buttons, request.parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    // Without this call Qt works out for itself which button, if any, Escape stands for.
    if (request.escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(request.escapeButton);
    box.exec();
    DialogAnswer answer = defaultDialogAnswer(request);
    if (QAbstractButton* clicked = box.clickedButton())
        answer.result = box.standardButton(clicked);
    return answer;
}

DialogAnswer showOwnButtons(const DialogRequest& request)
{
    QMessageBox box(iconOf(request.kind), request.caption, request.text, QMessageBox::NoButton, request.parent);
    QList<QPushButton*> buttons;
    // The list keeps the order of the texts, so a position in it is the answer's index however the
    // platform lays the buttons out.
    for (const QString& text : request.buttonTexts)
        buttons.append(box.addButton(text, QMessageBox::ActionRole));
    if (request.defaultIndex >= 0 && request.defaultIndex < buttons.size())
        box.setDefaultButton(buttons[request.defaultIndex]);
    if (request.escapeIndex >= 0 && request.escapeIndex < buttons.size())
        box.setEscapeButton(buttons[request.escapeIndex]);
    box.exec();
    DialogAnswer answer = defaultDialogAnswer(request);
    // A null or unknown button gives -1, and the default answer then stands.
    const int chosen = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    if (chosen >= 0)
        answer.result = chosen;
    return answer;
}

DialogAnswer showFileDialog(const DialogRequest& request)
{
    DialogAnswer answer;
    // Qt reads this as the filter to start with and writes the user's choice back into it, so it
    // must be filled first.
    answer.selectedFilter = request.selectedFilter;
    if (request.kind == DialogKind::OpenFileName)
        answer.fileName = QFileDialog::getOpenFileName(request.parent, request.caption, request.directory,
                                                       request.filter, &answer.selectedFilter, request.options);
    else
        answer.fileName = QFileDialog::getSaveFileName(request.parent, request.caption, request.directory,
                                                       request.filter, &answer.selectedFilter, request.options);
    return answer;
}

} // namespace

DialogAnswer showDialogToUser(const DialogRequest& request)
{
    switch (request.kind) {
    case DialogKind::ModalRun: {
        DialogAnswer answer;
        answer.result = request.dialog ? request.dialog->exec() : QDialog::Rejected;
        return answer;
    }
    case DialogKind::OpenFileName:
    case DialogKind::SaveFileName:
        return showFileDialog(request);
    default:
        return request.buttonTexts.isEmpty() ? showStandardButtons(request) : showOwnButtons(request);
    }
}

} // namespace NS_Utilities
