#pragma once
// A dialog's look for a person to check: saved under the build's render folder, and every
// label and button of it wide and tall enough for its text.
#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

inline void expectReadableAndSave(QDialog* dialog, const QString& fileName)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(dialog) || label->wordWrap())
            continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
        EXPECT_GE(label->height(), label->fontMetrics().height()) << label->objectName().toStdString();
    }
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(dialog))
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                << button->objectName().toStdString();
    }
    QDir().mkpath(TERLA_RENDER_DIR);
    EXPECT_TRUE(dialog->grab().save(QStringLiteral(TERLA_RENDER_DIR "/") + fileName));
}
