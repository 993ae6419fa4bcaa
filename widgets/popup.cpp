/*
 * Joins three numberings of a choice: its position among the shown labels, its index in the text
 * as given, and the parameter's value, which is that index plus the lowest value. A press
 * refreshes the labels and opens a new grid; a position passed to setSelection changes the text,
 * writes the value and emits the signals. Changes of the parameter come the other way through
 * process, which turns the value back into a position and ends in the same setSelection. Labels
 * from a string list are fetched on demand, so several methods call createDynamicStringList before
 * they use them.
 */
#include "widgets/popup.h"

#include "memapi/memsilenthelper.h"
#include "utilities/imagehelpers.h"
#include "utilities/systemhelpers.h"
#include "widgets/popupitem.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

// Labels of a popup: more would make a grid no screen can show, so the list is cut there.
constexpr int MaxLabels = 2048;
const QColor GreyText(128, 128, 128);
const char* const DisabledText = "---";

// Empty parts are dropped before indices are counted: "a;;b" gives a at 0 and b at 1.
QStringList splitLabels(const QString& text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts).mid(0, MaxLabels);
}

} // namespace

CPopup::CPopup(QWidget* parent, const char* name)
    : COnOffButton(parent, name)
{
    // The base class would write its on value or 0 at a toggle; a popup writes its value from
    // setSelection, so that connection has to go.
    disconnectAutomaticObserver();
    connect(this, &QAbstractButton::released, this, &CPopup::updateErasePixmapBridge);
    connect(this, &QAbstractButton::pressed, this, &CPopup::dynamicPopup);
    setFocusPolicy(Qt::NoFocus);
    setNumDefaultKind(0);
}

CPopup::~CPopup()
{
    // Detaching comes first, while process still resolves to this class. The grid may already be
    // gone; the QPointer is then null and the delete does nothing.
    detachFromMemAPI();
    delete grid_.data();
}

// --- labels -----------------------------------------------------------------------------

void CPopup::setLabels(const QString& text)
{
    const QStringList given = splitLabels(text);
    if (!sorted_) {
        if (labels() == text)
            return;
        labels_ = given;
    } else {
        // For "10;2;7" the numbers sort to 2, 7, 10 and the map becomes 1, 2, 0, so position 0
        // stands for index 1 of the given text. Text that is no number counts as 0, and equal
        // labels map to the first of them.
        std::vector<int> numbers;
        for (const QString& label : given)
            numbers.push_back(label.toInt(nullptr, 10));
        std::sort(numbers.begin(), numbers.end());
        QStringList display;
        for (int n : numbers)
            display << QString::number(n);
        if (display.join(QLatin1Char(';')) == labels())
            return;
        labels_ = display;
        std::vector<int> map;
        for (const QString& label : display)
            map.push_back(given.indexOf(label));
        indexMap_ = map;
    }
    recomputeLabelSize();
    showLabelText();
}

void CPopup::recomputeLabelSize()
{
    if (!labelSizeToContents_)
        return;
    const QFontMetrics metrics(font());
    QRect bounds;
    for (const QString& label : labels_)
        bounds = bounds.united(metrics.boundingRect(label));
    // Empty bounds keep the previous size; bounds of 30 by 12 give 36 by 16.
    if (bounds.width() >= 1 && bounds.height() >= 1)
        labelSize_ = QSize(bounds.width() + 6, bounds.height() + 4);
}

void CPopup::setLabelSizeToContents(bool toContents)
{
    labelSizeToContents_ = toContents;
    recomputeLabelSize();
}

void CPopup::setGroupOverride(const QString& text)
{
    groupOverride_ = text;
    grouping_.sizes = PopupGrid::parseGroupSizes(text);
}

void CPopup::showLabelText()
{
    if (textMode() && selection_ >= 0 && selection_ < labels_.size() && mayShowSelection()) {
        setText(labels_[selection_]);
        updateErasePixmap();
    }
}

void CPopup::createDynamicStringList()
{
    // Emitted before the id is tested, so a directly connected receiver can still set another id
    // and have that list fetched in this call.
    emit updateTableId(tableId_);
    if (tableId_ <= 0)
        return;
    // A map made for earlier labels would give wrong indices for the fetched ones.
    mappingsDelete();
    if (memAPI()) {
        QStringList fetched;
        if (memAPI()->MAPI_stringList(tableId_, &fetched) == S_OK)
            labels_ = fetched.mid(0, MaxLabels);
        // The complement marks the list as fetched: 5 becomes -6, which the test above turns away
        // next time. This happens even when the fetch fails, which leaves the old labels in place;
        // without a memory API the id stays positive and the next call tries again.
        tableId_ = ~tableId_;
    }
    emit dynamicListCreated(this);
}

void CPopup::forceDynamicListRecreation(int)
{
    cancel();
    // A second complement restores the id, -6 back to 5, so that the list is fetched anew.
    if (tableId_ < 0)
        tableId_ = ~tableId_;
    createDynamicStringList();
    // setSelection does not act on a position that is already selected, so the selection is
    // cleared first; a position still valid in the new list can then be written and signalled
    // again.
    const int again = selection_;
    selection_ = -1;
    setSelection(again);
    updateErasePixmap();
    update();
}

int CPopup::calculateValueFromIndex(int position) const
{
    // A position outside the labels is taken as 0 before the map is applied: with the map 1, 2, 0,
    // position 9 gives 1.
    if (position < 0 || position >= labels_.size())
        position = 0;
    if (!indexMap_)
        return position;
    return position < static_cast<int>(indexMap_->size()) ? (*indexMap_)[position] : position;
}

int CPopup::displayPositionOf(int index) const
{
    if (!indexMap_)
        return index;
    // The inverse of calculateValueFromIndex: with the map 1, 2, 0, index 0 is found at position
    // 2. An index without an entry gives -1, on which setSelection does not act.
    const auto found = std::find(indexMap_->begin(), indexMap_->end(), index);
    return found == indexMap_->end() ? -1 : static_cast<int>(found - indexMap_->begin());
}

// --- selection --------------------------------------------------------------------------

void CPopup::setSelection(int position)
{
    createDynamicStringList();
    // A sorted label that is not the text of any given one (07 shown as 7) stands for no
    // value: choosing it changes nothing.
    const bool acts = position >= 0 && position < labels_.size() && position != selection_ && mayShowSelection()
                      && calculateValueFromIndex(position) >= 0;
    if (acts) {
        // Stored before the write and the signals, so a nested call with the same position finds
        // it selected and does not write again.
        selection_ = position;
        showLabelText();
        writeUserValue(calculateValueFromIndex(position) + valueOffset_);
        emit selectionChanged(position);
        emit selectionChanged(position, this);
    }
    updateErasePixmap();
}

void CPopup::setSelectionConfirm(int position)
{
    if (position == selection_)
        return;
    if (!confirm_) {
        setSelection(position);
        return;
    }
    // The confirm action works with indices of the given text, not display positions; -1 on either
    // side, as before a first selection, ends the call unasked.
    auto inGivenText = [this](int p) {
        if (!indexMap_)
            return p;
        return (p >= 0 && p < static_cast<int>(indexMap_->size())) ? (*indexMap_)[p] : -1;
    };
    const int oldIndex = inGivenText(selection_);
    const int newIndex = inGivenText(position);
    if (oldIndex == -1 || newIndex == -1)
        return;
    // The guard turns null if the popup is destroyed during the confirmation, so no member is
    // touched afterwards. An answer of 0 lets the change through.
    QPointer<CPopup> guard(this);
    if (confirm_->confirmAction(this, oldIndex, newIndex) == 0 && guard)
        setSelection(position);
}

void CPopup::setSelectText(int position, bool useMapping)
{
    if (!mayShowSelection()) {
        updateErasePixmap();
        return;
    }
    if (indexMap_ && useMapping)
        position = displayPositionOf(position);
    // This method itself neither writes a value nor emits selectionChanged. An out-of-range
    // position is kept as it is, while the text falls back to the first label.
    selection_ = position;
    createDynamicStringList();
    if (textMode() && !labels_.isEmpty())
        setText(labels_[(selection_ >= 0 && selection_ < labels_.size()) ? selection_ : 0]);
    updateErasePixmap();
}

void CPopup::removeMenuRange(int first, int last)
{
    // Only positions of labels can be removed: the bounds are brought to them first.
    createDynamicStringList();
    const int lowest = std::max(first, 0);
    const int highest = static_cast<int>(std::min<qsizetype>(last, labels_.size() - 1));
    // Going from the top down keeps the positions still to be removed from shifting. The size is
    // tested again each round because a refresh can replace the labels.
    for (int i = highest; i >= lowest; --i) {
        createDynamicStringList();
        if (i >= labels_.size())
            continue;
        // The remaining labels must keep their values: removing position 1 of four labels leaves
        // the map 0, 2, 3, so the label now at 1 still stands for index 2.
        if (!indexMap_) {
            std::vector<int> identity(labels_.size());
            for (int p = 0; p < labels_.size(); ++p)
                identity[p] = p;
            indexMap_ = identity;
        }
        if (i < static_cast<int>(indexMap_->size()))
            indexMap_->erase(indexMap_->begin() + i);
        labels_.removeAt(i);
    }
    // Positions have shifted, so the selection is worked out again from the parameter's value.
    process(nullptr, Refresh, 1);
}

void CPopup::process(const uint8_t* data, int operation, uint32_t)
{
    if (!memAPIReady() || repostedOffGuiThread())
        return;
    setWidgetShowState(this);
    const int value = valueForOperation(data, operation <= Copy ? operation : Refresh);
    // Has to exist before setSelection, which contains a write, and lasts until the end of this
    // method.
    TMemSilentHelper silent(silentCounter(), operation);
    double current = 0, lowest = 0, highest = 0;
    bool known = false;
    getInformation(current, lowest, highest, known);
    // With a lowest value of 1, the value 4 becomes index 3, and setSelection adds the 1 back when
    // it writes; the offset is therefore stored first.
    valueOffset_ = static_cast<int>(lowest);
    const int position = displayPositionOf(value - valueOffset_);
    setSelection(position);
    if (grid_)
        grid_->updateSelected(position);
}

// --- the grid ---------------------------------------------------------------------------

void CPopup::dynamicPopup()
{
    // A grid left from an earlier press is destroyed first; the new one gets the labels as they
    // stand after the refresh.
    delete grid_.data();
    createDynamicStringList();
    grid_ = new CPopupItem(this, labels_);
    grid_->setSelectedItem(selection_);
    grid_->popup();
}

bool CPopup::cancel()
{
    if (!grid_)
        return false;
    grid_->cancelClose();
    return true;
}

void CPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (isEnabled())
        emit closePopup();
    COnOffButton::mouseReleaseEvent(event);
}

// --- look -------------------------------------------------------------------------------

void CPopup::updateErasePixmapBridge()
{
    updateErasePixmap();
    update();
}

void CPopup::setButtonTextColor(const QColor& colour)
{
    if (colour == buttonTextColor_)
        return;
    buttonTextColor_ = colour;
    updateErasePixmap();
}

void CPopup::setFocusColor(const QColor& colour)
{
    // The focus policy below replaces the constructor's NoFocus; without focus the tint would not
    // appear.
    focusColor_ = colour;
    setFocusPolicy(Qt::StrongFocus);
}

void CPopup::setEnableFocusRect(bool enable)
{
    setFocusPolicy(Qt::StrongFocus);
    enableFocusRect_ = enable;
}

void CPopup::repaintScreenPrimitive(QPainter& painter)
{
    if (!textMode()) {
        COnOffButton::repaintScreenPrimitive(painter);
        return;
    }
    QColor background = palette().color(QPalette::Button);
    QColor text = buttonTextColor_;
    const bool focused = hasFocus() && focusColor_.isValid();
    // Greying takes precedence over the focus tint.
    if (!isEnabled() && greyOnDisable_) {
        text = GreyText;
    } else if (focused) {
        background = QColor(NS_Utilities::focusTint(focusColor_, background.rgb()));
        text = QColor(NS_Utilities::focusTint(focusColor_, text.rgb()));
    }
    painter.fillRect(rect(), background);
    // Disabled without greying, the popup is drawn as bare background.
    if (!isEnabled() && !greyOnDisable_)
        return;
    painter.setPen(text);
    painter.drawText(rect(), alignment_, this->text());
    if (hasFocus() && enableFocusRect_) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = background;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CPopup::paintEvent(QPaintEvent* event)
{
    if (!textMode()) {
        COnOffButton::paintEvent(event);
        return;
    }
    // Drawing goes through the cached look, so a change to a colour or text used there needs the
    // cache invalidated to show.
    look().paint([this](QPainter& p) { repaintScreenPrimitive(p); });
}

void CPopup::changeEvent(QEvent* event)
{
    // Qt sends EnabledChange after the change, so isEnabled() is already the new state. Enabling
    // puts the label text back, or the first label when the selection is not valid.
    if (event->type() == QEvent::EnabledChange && textMode()) {
        if (!isEnabled() && !greyOnDisable_)
            setText(QString::fromLatin1(DisabledText));
        else if (!labels_.isEmpty())
            setText(labels_[(selection_ >= 0 && selection_ < labels_.size()) ? selection_ : 0]);
    }
    COnOffButton::changeEvent(event);
}

bool CPopup::event(QEvent* event)
{
    const bool focusChange = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    // The tint depends on focus, so gaining or losing it makes the face out of date.
    if (focusChange && focusColor_.isValid())
        updateErasePixmap();
    return COnOffButton::event(event);
}
