#pragma once
// The open grid of a popup selector: one cell per choice, the selected one marked, moved
// by pointer and keys, closed by a choice, Escape or a click outside.
#include "rack_xdk21_widgets_export.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStringList>

#include <vector>

class CPopup;

// One cell: painted flat in its button colours, hot under the pointer.
class RACK_XDK21_WIDGETS_EXPORT CPopupLabel : public QPushButton {
    Q_OBJECT
public:
    enum Look { Normal, Hot, Selected };
    CPopupLabel(QWidget* grid, int position);
    int position() const { return position_; }
    void setLook(Look look);
    void setHot(bool hot);
    Look look() const { return look_; }

public slots:
    void customPressed();

signals:
    void customClose(CPopupLabel* cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    QSize sizeHint() const override { return maximumSize(); }

private:
    int position_;
    Look look_ = Normal;
    Look beforeHot_ = Normal;
};

class RACK_XDK21_WIDGETS_EXPORT CPopupItem : public QLabel {
    Q_OBJECT
public:
    CPopupItem(CPopup* popup, const QStringList& labels);

    int selectedItem() const { return selected_; }
    int hotItem() const { return hot_; }
    const std::vector<std::vector<int>>& rows() const { return rows_; }
    CPopupLabel* cell(int position) const;
    void makeHot(int position);

public slots:
    void popup();
    void customClose(CPopupLabel* cell, bool chosen);
    void cancelClose();
    void adjustPositionToRect();
    void setPopupParent(CPopup* popup) { popup_ = popup; }
    CPopup* getPopupParent() const { return popup_; }
    void setSelectedItem(int position) { selected_ = position; }
    void updateSelected(int position);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int stepVertically(int from, int direction) const;
    void build();

    int selected_ = -1;
    int hot_ = -1;
    QStringList labels_;
    CPopup* popup_;
    std::vector<std::vector<int>> rows_;
    std::vector<CPopupLabel*> cells_;
    bool released_ = false;
};
