#include "utilities/modaldialogobserver.h"

#include "utilities/systemhelpers.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

TModalDialogObserver::TModalDialogObserver(QObject* parent)
    : QObject(parent)
{
}

bool TModalDialogObserver::moreProcessingNeeded() const
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

void TModalDialogObserver::cancelAllDialogs()
{
    if (!NS_Utilities::mainThreadRunning() || !moreProcessingNeeded())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // A modal widget that is no dialog has no reject(); closing it ends it the same way,
    // so an owner waiting for the modal widgets to go does not wait for ever.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        QTimer::singleShot(0, dialog, &QDialog::reject);
    else
        QTimer::singleShot(0, modal, &QWidget::close);
}
