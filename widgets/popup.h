/*
 * Builds on the toggle button but replaces its on/off state with a position in a list of labels.
 * The position, the labels and the optional index map belong together; calculateValueFromIndex and
 * displayPositionOf convert between position and index in the two directions. With sub-images set,
 * painting is left to the base class; otherwise the popup draws its label itself. Sorting and
 * string list settings act when labels are next set or fetched, so they are best made before that.
 */
#pragma once
// The popup selector: a button that shows the selected choice and, when pressed, opens a
// grid of all choices; choosing one writes its index plus the parameter's lowest value.
// Choices come from a ";"-separated text (optionally sorted numerically) or from a string
// list of the memory API.
#include "rack_xdk21_widgets_export.h"

#include "widgets/confirmuseraction.h"
#include "widgets/onoffbutton.h"
#include "widgets/popupgrid.h"
#include "widgets/popupitem.h"

#include <QPointer>
#include <QStringList>

#include <optional>
#include <vector>


// focusColor and setFocusColor hide non-virtual functions of COnOffButton: a call through a base
// pointer reaches the button's own colour, not the one used in text mode.
class RACK_XDK21_WIDGETS_EXPORT CPopup : public COnOffButton {
    Q_OBJECT
    Q_PROPERTY(QString labels READ labels WRITE setLabels)
    Q_PROPERTY(int columnsCount READ columnsCount WRITE setColumnsCount)
    Q_PROPERTY(QSize labelSize READ labelSize WRITE setLabelSize)
    Q_PROPERTY(int cellMargin READ cellMargin WRITE setCellMargin)
    Q_PROPERTY(int cellSpacing READ cellSpacing WRITE setCellSpacing)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(QColor buttonTextColor READ buttonTextColor WRITE setButtonTextColor)
    Q_PROPERTY(bool grouping READ grouping WRITE setGrouping)
    Q_PROPERTY(bool labelSizeToContents READ labelSizeToContents WRITE setLabelSizeToContents)
    Q_PROPERTY(QString groupOverride READ groupOverride WRITE setGroupOverride)
    Q_PROPERTY(int groupMatchCnt READ groupMatchCnt WRITE setgroupMatchCnt)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool enableFocusRect READ enableFocusRect WRITE setEnableFocusRect)
    Q_PROPERTY(bool greyOnDisable READ isGreyOnDisable WRITE setGreyOnDisable)
public:
    CPopup(QWidget* parent, const char* name);
    ~CPopup() override;

    // The labels as displayed: after sorting "10;2" this reads "2;10", and empty parts of the
    // given text are missing.
    QString labels() const { return labels_.join(QLatin1Char(';')); }
    const QStringList& labelList() const { return labels_; }
    int columnsCount() const { return columnsCount_; }
    QSize labelSize() const { return labelSize_; }
    int cellMargin() const { return cellMargin_; }
    int cellSpacing() const { return cellSpacing_; }
    // Turns negative once the list has been fetched: an id of 5 then reads -6.
    int tableId() const { return tableId_; }
    QColor buttonTextColor() const { return buttonTextColor_; }
    bool grouping() const { return grouping_.enabled; }
    bool labelSizeToContents() const { return labelSizeToContents_; }
    QString groupOverride() const { return groupOverride_; }
    int groupMatchCnt() const { return grouping_.matchCount; }
    QColor focusColor() const { return focusColor_; }
    int alignment() const { return alignment_; }
    bool enableFocusRect() const { return enableFocusRect_; }
    bool isGreyOnDisable() const { return greyOnDisable_; }
    const PopupGrid::Grouping& groupingRules() const { return grouping_; }

    int currentSelection() const { return selection_; }
    // The position in the given text of a display position (0 outside the labels).
    int calculateValueFromIndex(int position) const;
    // Applies to the next setLabels; labels already present keep their order.
    void setSorted(bool sorted) { sorted_ = sorted; }
    bool sorted() const { return sorted_; }
    // The action is not owned: it must stay alive while it is set here. Null turns confirmation
    // off.
    void setUserConfirmAction(NS_Utilities::IConfirmUserAction* action) { confirm_ = action; }
    const std::vector<unsigned short>& getGroupOverride() const { return grouping_.sizes; }
    // Without a map, a display position is itself the index.
    void mappingsDelete() { indexMap_.reset(); }
    const std::optional<std::vector<int>>& indexMap() const { return indexMap_; }
    void setRefCon(unsigned refCon) { refCon_ = refCon; }
    unsigned refCon() const { return refCon_; }
    // Null before a grid has been opened and after it has been destroyed.
    CPopupItem* PopupItem() const { return grid_; }
    bool cancel();
    void removeMenuRange(int first, int last);

public slots:
    void process(const uint8_t* data, int operation, uint32_t extra) override;
    void setAlignment(int alignment) { alignment_ = alignment; }
    void setFocusColor(const QColor& colour);
    void setLabels(const QString& text);
    void setColumnsCount(int columns) { columnsCount_ = columns; }
    void setLabelSize(const QSize& size) { labelSize_ = size; }
    void setCellMargin(int margin) { cellMargin_ = margin; }
    void setCellSpacing(int spacing) { cellSpacing_ = spacing; }
    void setSelection(int position);
    void setSelectionConfirm(int position);
    void setSelectText(int position) { setSelectText(position, true); }
    void setSelectText(int position, bool useMapping);
    void updateErasePixmapBridge();
    // A positive id is fetched at the next refresh of the list; 0 means no string list.
    void setTableId(int tableId) { tableId_ = tableId; }
    void setButtonTextColor(const QColor& colour);
    void setGrouping(bool grouping) { grouping_.enabled = grouping; }
    void setLabelSizeToContents(bool toContents);
    void setGroupOverride(const QString& text);
    void setgroupMatchCnt(int count) { grouping_.matchCount = count; }
    void dynamicPopup();
    void forceDynamicListRecreation(int);
    void setEnableFocusRect(bool enable);
    void setGreyOnDisable(bool grey) { greyOnDisable_ = grey; }

signals:
    void selectionChanged(int position);
    void selectionChanged(int position, CPopup* popup);
    void updateTableId(int tableId);
    void closePopup();
    void dynamicListCreated(CPopup* popup);

protected:
    void repaintScreenPrimitive(QPainter& painter) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Zero is the default in the button's data, so text is the normal mode until sub-images are
    // set.
    bool textMode() const { return nSubImages() == 0; }
    // While this is false, setSelection and setSelectText leave the selection as it was.
    bool mayShowSelection() const { return isEnabled() || greyOnDisable_; }
    void createDynamicStringList();
    void recomputeLabelSize();
    void showLabelText();
    // The display position whose map entry is index; the index itself without a map.
    int displayPositionOf(int index) const;

    // Becomes null by itself when the grid is destroyed, so it is tested before use.
    QPointer<CPopupItem> grid_;
    QStringList labels_;
    // Entry p is the given index of the label at display position p, and -1 marks a label without
    // a match. Code that removes or reorders labels has to change the map in step.
    std::optional<std::vector<int>> indexMap_;
    QColor buttonTextColor_{165, 207, 211};
    QColor focusColor_;
    QSize labelSize_{37, 16};
    QString groupOverride_;
    // Its sizes are parsed from groupOverride_; setGroupOverride changes both together.
    PopupGrid::Grouping grouping_;
    NS_Utilities::IConfirmUserAction* confirm_ = nullptr;
    int columnsCount_ = 12;
    int cellMargin_ = 3;
    int cellSpacing_ = 1;
    int tableId_ = 0;
    // A display position, -1 before any selection. It is separate from the base class's private
    // member of the same name, which is a notifier.
    int selection_ = -1;
    unsigned refCon_ = 0;
    int alignment_ = Qt::AlignCenter;
    // The parameter's lowest value as of the last completed process call, 0 until then.
    int valueOffset_ = 0;
    bool enableFocusRect_ = false;
    bool labelSizeToContents_ = false;
    bool greyOnDisable_ = false;
    bool sorted_ = false;
};
