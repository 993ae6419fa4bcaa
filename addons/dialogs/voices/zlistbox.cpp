// The list box that leaves Return and Enter to its dialog.
#include "addons/dialogs/voices/zlistbox.h"

#include <QKeyEvent>

ZListBox::ZListBox(QWidget* parent, const QString& name) : QListWidget(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
}

void ZListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QListWidget::keyPressEvent(event);
}
