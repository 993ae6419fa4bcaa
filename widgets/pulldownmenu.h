/*
 * Declares the pull-down selector and the menu it opens. The selector owns the menu as a child
 * widget, while the menu only points back to the widget it was last opened under. The selection is
 * held as a menu position and translated through a pair of maps whenever it meets the parameter,
 * so code that adds a way to select should go through the existing methods and not set the fields.
 */
#pragma once
// A selector shown as a label: the selected item's text (or one row of a combined image),
// and on a click a checkable menu of all items. Choosing writes the item's position in the
// given list plus the parameter's lowest value.
#include "rack_xdk21_widgets_export.h"

#include "widgets/boundcontrol.h"

#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QStringList>

#include <map>

// The menu of a pull-down: a release counts only inside it, so that the release of the
// press that opened it chooses nothing.
class RACK_XDK21_WIDGETS_EXPORT CMenuObject : public QMenu {
    Q_OBJECT
public:
    CMenuObject(QWidget* parent, const char* name);
    // Opens under the owner's bottom edge.
    void popupBelow(QWidget* owner);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Not owned; it must outlive the opening, since hideEvent sends to it. Null means the menu was
    // shown on its own.
    QWidget* owner_ = nullptr;
};

// QLabel has to stay the first base, because Qt's meta-object compiler expects the QObject branch
// there.
class RACK_XDK21_WIDGETS_EXPORT CPullDownMenu : public QLabel, public CBoundControl {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(QString menuItemList READ menuItemList WRITE setMenuItemList)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(bool enableFocusRect READ focusRectEnabled WRITE setEnableFocusRect)
    Q_PROPERTY(bool sorted READ sorted WRITE setSorted)
    Q_PROPERTY(bool wantCheck READ wantCheck WRITE setWantCheck)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    CPullDownMenu(QWidget* parent, const char* name);
    ~CPullDownMenu() override;

    QPixmap combinedImage() const { return combinedImage_; }
    QString menuItemList() const { return items_.join(QLatin1Char(';')); }
    int nSubImages() const { return nSubImages_; }
    bool focusRectEnabled() const { return enableFocusRect_; }
    bool sorted() const { return sorted_; }
    bool wantCheck() const { return wantCheck_; }
    int selectedItem() const { return selected_; }
    int imageIndex() const { return imageIndex_; }
    int valueOffset() const { return valueOffset_; }
    CMenuObject* menu() const { return menu_; }
    void popup();

    void connectMemAPI() override;

public slots:
    void process(const uint8_t* data, int operation, uint32_t extra) override;
    void setNamedAddress(const QString& name) override { TMemProxy::setNamedAddress(name); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setCombinedImage(const QPixmap& image);
    void setMenuItemList(const QString& text);
    void setnSubImages(int n);
    void setEnableFocusRect(bool enable);
    void setCurrentImage(int position);
    void toggleImage();
    void indexChanged(int position);
    // Only stores the flag. Set it before the item list, as the sorted texts and position maps are
    // built there.
    void setSorted(bool sorted) { sorted_ = sorted; }
    void setWantCheck(bool want);
    void incMenu();
    void decMenu();

signals:
    void valueChanged(int position);

protected slots:
    void changedTheMenu(int position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void applyValue(int value, int operation, uint32_t extra) override;

private:
    // The image alone decides the mode; as soon as one is set, the item text is no longer painted.
    bool imageMode() const { return !combinedImage_.isNull(); }
    int menuToMemapi(int position) const;
    int memapiToMenu(int index) const;
    void updateChecks(int position);
    void fixSize();
    void takeValueOffset();
    void selectFromValue(int value);

    CMenuObject* menu_;
    QPixmap combinedImage_;
    QStringList items_;
    // Numbers in rising order, written back as text; empty unless the list was built with sorting
    // on.
    QStringList sortedItems_;
    // From menu position to position in the given list; valueToMenu_ is the reverse. Both are
    // filled together and must stay in step.
    std::map<int, int> menuToValue_;
    std::map<int, int> valueToMenu_;
    // A menu position that also picks the image row to paint. It starts at 0 although nothing is
    // selected yet, so selected_ is needed to tell the two apart.
    int imageIndex_ = 0;
    int selected_ = -1;
    int nSubImages_ = 1;
    // The parameter's lowest value: with 10 here, the first item of the given list is written as
    // 10.
    int valueOffset_ = 0;
    bool enableFocusRect_ = false;
    bool sorted_ = false;
    bool wantCheck_ = true;
};
