#pragma once
// The list box of the voice, arpeggio and wave lists: Return and Enter are left to the
// dialog, so they press its default button instead of being eaten by the list.
#include <QListWidget>

class ZListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ZListBox(QWidget* parent = nullptr, const QString& name = {});

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
