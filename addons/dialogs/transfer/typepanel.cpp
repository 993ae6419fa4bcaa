/*
 * Builds the panel's widgets at fixed coordinates; the shape varies just three object names, the
 * label's width and the x of Stop. The bar, Start and Stop are children of the group box, so their
 * positions count from its corner, not the dialog's. Qt's parent ownership deletes the widgets
 * with the dialog.
 */
#include "addons/dialogs/transfer/typepanel.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

template <class W>
W* placed(QWidget* parent, const char* name, int x, int y, int width, int height)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

} // namespace

TypePanel buildTypePanel(QDialog* dialog, const TypePanelShape& shape)
{
    TypePanel panel {};
    panel.label = placed<QLabel>(dialog, shape.label, 10, 10, shape.labelWidth, 41);
    panel.combo = placed<QComboBox>(dialog, shape.combo, 80, 20, 210, 20);
    panel.group = placed<QGroupBox>(dialog, "GroupBox", 10, 60, 281, 100);
    panel.group->setAlignment(Qt::AlignHCenter);
    panel.bar = placed<QProgressBar>(panel.group, shape.bar, 10, 20, 261, 31);
    panel.bar->setValue(0);
    panel.start = placed<QPushButton>(panel.group, "StartButton", 90, 60, 101, 31);
    panel.stop = placed<QPushButton>(panel.group, "StopButton", shape.stopX, 60, 101, 31);
    panel.close = placed<QPushButton>(dialog, "CloseButton", 190, 170, 101, 31);
    // Each call puts its second widget right behind its first, so the calls must stay in this
    // order to form one chain.
    QWidget::setTabOrder(panel.combo, panel.stop);
    QWidget::setTabOrder(panel.stop, panel.start);
    QWidget::setTabOrder(panel.start, panel.close);
    return panel;
}
