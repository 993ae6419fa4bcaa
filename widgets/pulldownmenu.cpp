/*
 * Implements a label that opens a menu below itself and keeps the choice in step with a bound
 * parameter. Two numberings run through it: the menu position, which selected_ and imageIndex_
 * hold, and the position in the given list, from which the parameter value is formed. A menu
 * choice and a value read from memory meet in changedTheMenu, which marks the entry and calls
 * setCurrentImage to store, write and announce it. The value offset must be taken before a value
 * is turned into a position.
 */
#include "widgets/pulldownmenu.h"

#include "memapi/memsilenthelper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

// Items of one list: a menu longer than this serves nobody, so the list is cut there.
constexpr int MaxItems = 2048;
const QColor GreyText(128, 128, 128);

} // namespace

// --- the menu ---------------------------------------------------------------------------

CMenuObject::CMenuObject(QWidget* parent, const char* name)
    : QMenu(parent)
{
    setObjectName(QString::fromLatin1(name));
    setMouseTracking(true);
}

void CMenuObject::popupBelow(QWidget* owner)
{
    // Stored even when null, so that hideEvent does not send a release to the owner of an earlier
    // opening.
    owner_ = owner;
    if (!owner) {
        show();
        setFocus();
        return;
    }
    popup(owner->mapToGlobal(QPoint(0, owner->height() - 1)));
}

void CMenuObject::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        QMenu::mouseReleaseEvent(event);
}

void CMenuObject::hideEvent(QHideEvent* event)
{
    // The release of the press that opened the menu went to the menu, not to the owner. The owner
    // gets a made-up one once the menu is gone, so that it does not go on believing the button is
    // down.
    QMenu::hideEvent(event);
    if (!owner_)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), owner_->mapToGlobal(QPointF(0, 0)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(owner_, &release);
}

// --- the pull-down ----------------------------------------------------------------------

CPullDownMenu::CPullDownMenu(QWidget* parent, const char* name)
    : QLabel(parent)
    , CBoundControl(this)
    , menu_(new CMenuObject(this, "popup"))
{
    setObjectName(QString::fromLatin1(name));
    menu_->hide();
    setNumDefaultKind(0);
    setUndoEnable(false);
}

// Detaches while the overrides of this class still exist; in the base destructors a virtual call
// would no longer reach them.
CPullDownMenu::~CPullDownMenu() { detachFromMemAPI(); }

// A position without an entry stands for itself, which is also the right answer while no list has
// been set.
int CPullDownMenu::menuToMemapi(int position) const
{
    const auto found = menuToValue_.find(position);
    return found == menuToValue_.end() ? position : found->second;
}

int CPullDownMenu::memapiToMenu(int index) const
{
    const auto found = valueToMenu_.find(index);
    return found == valueToMenu_.end() ? index : found->second;
}

// Rebuilds the menu and both position maps, then selects an entry. The same text, or one without
// items, changes nothing, so a change of the sorted flag takes effect only with a different list.
void CPullDownMenu::setMenuItemList(const QString& text)
{
    if (text == menuItemList())
        return;
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts).mid(0, MaxItems);
    if (items.isEmpty())
        return;
    items_ = items;
    menu_->clear();
    menuToValue_.clear();
    valueToMenu_.clear();
    sortedItems_.clear();
    if (sorted_) {
        std::vector<int> numbers;
        // A text that is no number counts as 0.
        for (const QString& item : items_)
            numbers.push_back(item.toInt(nullptr, 10));
        std::sort(numbers.begin(), numbers.end());
        for (int n : numbers)
            sortedItems_ << QString::number(n);
    }
    // For the list 30;10;20 the sorted texts are 10, 20, 30, so the items get menu positions 2, 0
    // and 1. An item whose text differs from its number written plainly, such as 007, finds no
    // match and keeps -1.
    std::vector<bool> taken(sortedItems_.size(), false);
    std::vector<std::pair<int, int>> entries; // menu position, given position
    for (int i = 0; i < items_.size(); ++i) {
        int m = i;
        if (sorted_) {
            // Equal texts take the next free one of their kind, so each stays a choice of its own.
            m = -1;
            for (int s = 0; s < sortedItems_.size() && m < 0; ++s)
                if (!taken[s] && sortedItems_[s] == items_[i])
                    m = s;
            if (m >= 0)
                taken[m] = true;
        }
        entries.push_back({m, i});
        menuToValue_[m] = i;
        valueToMenu_[i] = m;
    }
    // The menu is filled in order of menu position. Items without one go last, and the stable sort
    // keeps them in their given order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return (a.first < 0 ? INT_MAX : a.first) < (b.first < 0 ? INT_MAX : b.first);
    });
    for (const auto& [m, i] : entries) {
        // A single ampersand would be taken as the mark of a shortcut letter; doubled, it is shown
        // as text.
        QAction* action = menu_->addAction(QString(items_[i]).replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setCheckable(true);
        action->setData(m);
        connect(action, &QAction::triggered, this, [this, m = m] { changedTheMenu(m); });
    }
    if (!isConnected() || !memAPI()) {
        changedTheMenu(0);
        return;
    }
    takeValueOffset();
    selectFromValue(memAPI()->MAPI_getValue(element, parameter, instance, 0, nullptr));
}

void CPullDownMenu::takeValueOffset()
{
    double value = 0, lowest = 0, highest = 0;
    bool known = false;
    getInformation(value, lowest, highest, known);
    // Stays 0 if the call leaves lowest untouched; a fraction is cut off toward zero.
    valueOffset_ = static_cast<int>(lowest);
}

void CPullDownMenu::selectFromValue(int value)
{
    const int p = value - valueOffset_;
    if (p < 0 || p >= items_.size())
        return;
    // The map can yield -1 for an item that found no sorted match, hence the second range check.
    // With a lowest value of 10, a value of 11 is given position 1, which in the sorted list
    // 30;10;20 is menu position 0.
    const int m = memapiToMenu(p);
    if (m >= 0 && m < items_.size())
        changedTheMenu(m);
}

void CPullDownMenu::changedTheMenu(int position)
{
    selected_ = position;
    updateChecks(position);
    // A negative position clears the selection and the check marks of the numbered entries, but
    // writes nothing to the parameter.
    if (position >= 0)
        setCurrentImage(position);
}

// Without an image, the current position is left alone unless nothing is selected; with one,
// positions past the last row are refused as well. A return here means no write and no signal.
void CPullDownMenu::setCurrentImage(int position)
{
    if (!imageMode()) {
        if (position == imageIndex_ && selected_ != -1)
            return;
        imageIndex_ = selected_ = position;
    } else {
        if (position >= nSubImages_ || position == imageIndex_)
            return;
        imageIndex_ = position;
    }
    // A value that came from memory passes here too, but the two maps undo each other, so the
    // number written is the one that was read.
    if (position >= 0)
        writeUserValue(menuToMemapi(position) + valueOffset_);
    fixSize();
    update();
    emit valueChanged(position);
}

void CPullDownMenu::updateChecks(int position)
{
    // Triggering a checkable action toggles it, so the marks are set anew here instead of being
    // left to the menu.
    for (QAction* action : menu_->actions()) {
        const int id = action->data().toInt();
        if (id >= 0 && id < items_.size())
            action->setChecked(false);
        if (wantCheck_ && id == position && position >= 0)
            action->setChecked(true);
    }
}

void CPullDownMenu::setWantCheck(bool want)
{
    wantCheck_ = want;
    updateChecks(imageIndex_);
}

void CPullDownMenu::process(const uint8_t* data, int operation, uint32_t extra)
{
    // Operations above Copy are handled as a plain Refresh.
    CBoundControl::process(data, operation <= Copy ? operation : Refresh, extra);
}

void CPullDownMenu::applyValue(int value, int, uint32_t) { selectFromValue(value); }

void CPullDownMenu::connectMemAPI()
{
    TMemProxy::connectMemAPI();
    // A new binding may bring another parameter, and with it another lowest value.
    if (memAPIReady())
        takeValueOffset();
}

void CPullDownMenu::indexChanged(int position)
{
    if (position < 0 || position >= items_.size())
        return;
    setCurrentImage(position);
    updateChecks(position);
}

// Steps through the image rows in a circle: with three rows 0, 1, 2 and then 0 again.
void CPullDownMenu::toggleImage()
{
    const int next = imageIndex_ + 1;
    setCurrentImage(next >= nSubImages_ ? 0 : next);
}

// Stops at the last image row instead of wrapping. The limit is nSubImages_, not the number of
// items.
void CPullDownMenu::incMenu()
{
    const int n = imageIndex_ + 1 < nSubImages_ ? imageIndex_ + 1 : nSubImages_ - 1;
    setCurrentImage(n);
    if (n >= 0 && n < nSubImages_)
        updateChecks(n);
}

void CPullDownMenu::decMenu()
{
    const int n = std::max(0, imageIndex_ - 1);
    setCurrentImage(n);
    if (n < items_.size())
        updateChecks(n);
}

// --- look and input ---------------------------------------------------------------------

void CPullDownMenu::setCombinedImage(const QPixmap& image)
{
    combinedImage_ = image;
    if (isVisible())
        update();
}

void CPullDownMenu::setnSubImages(int n)
{
    if (n == nSubImages_)
        return;
    nSubImages_ = n;
    fixSize();
}

void CPullDownMenu::fixSize()
{
    if (!imageMode())
        return;
    // An image 90 high with three rows gives a widget 30 high; with no image the size is left to
    // the layout.
    const int height = nSubImages_ > 1 ? combinedImage_.height() / nSubImages_ : combinedImage_.height();
    setFixedSize(combinedImage_.width(), height);
}

void CPullDownMenu::setEnableFocusRect(bool enable)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(menu_, &QMenu::aboutToHide, this, [this] { setFocus(); }, Qt::UniqueConnection);
    enableFocusRect_ = enable;
}

void CPullDownMenu::popup() { menu_->popupBelow(this); }

void CPullDownMenu::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        popup();
}

void CPullDownMenu::keyPressEvent(QKeyEvent* event)
{
    const bool opens = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return;
    if (opens && hasFocus() && enableFocusRect_)
        popup();
    // Accepted whether used or not, so that no key goes on to the parent widget.
    event->accept();
}

void CPullDownMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (imageMode()) {
        // At least one row, so that a row count of 0 does not divide by zero.
        const int rows = std::max(1, nSubImages_);
        const int cellHeight = combinedImage_.height() / rows;
        painter.drawPixmap(0, 0, combinedImage_, 0, imageIndex_ * cellHeight, combinedImage_.width(), cellHeight);
    } else if (selected_ >= 0 && selected_ < items_.size()) {
        const QStringList& shown = sorted_ ? sortedItems_ : items_;
        painter.setPen(isEnabled() ? palette().color(foregroundRole()) : GreyText);
        // value() gives an empty text if the sorted flag was changed after the list was built and
        // the chosen list is shorter.
        painter.drawText(rect(), Qt::AlignCenter, shown.value(selected_));
    }
    if (hasFocus() && enableFocusRect_) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
