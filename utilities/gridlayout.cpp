/*
 * Fills a new frame with items from the derived class, one after another, moving a running
 * position along the line and on to the next. The sizes of the items drive both the steps and the
 * final size of the frame, so createItem must return items that already have their size. The
 * settings are read when createGroup runs; later changes do not touch a frame already built.
 */
#include "utilities/gridlayout.h"

#include <QFrame>

#include <algorithm>

namespace NS_Utilities {

CGridLayout::CGridLayout(QWidget* parent)
    : QObject(parent)
{
}

// QObject cannot be copied, so this makes a new object under the same parent and copies the
// settings; signal connections stay behind.
CGridLayout::CGridLayout(const CGridLayout& other)
    : QObject(other.parent())
{
    *this = other;
}

CGridLayout& CGridLayout::operator=(const CGridLayout& other)
{
    m_origin = other.m_origin;
    m_itemArgument = other.m_itemArgument;
    m_itemCount = other.m_itemCount;
    m_itemsPerLine = other.m_itemsPerLine;
    m_horizontalGap = other.m_horizontalGap;
    m_verticalGap = other.m_verticalGap;
    m_horizontal = other.m_horizontal;
    m_start = other.m_start;
    return *this;
}

CGridLayout::~CGridLayout() = default;

// The count is a divisor in createGroup, so zero must not get through.
void CGridLayout::setItemsPerLine(int count)
{
    m_itemsPerLine = std::max(count, 1);
}

QWidget* CGridLayout::createGroup(QWidget* parent)
{
    if (!parent)
        parent = qobject_cast<QWidget*>(QObject::parent());
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    frame->setLineWidth(0);

    QPoint position = m_start;
    int extent = -1;
    int lastWidth = -1;
    int lastHeight = -1;
    for (int number = 1; number <= m_itemCount; ++number) {
        QWidget* item = createItem(frame, &position, number, m_itemArgument);
        // Listeners are told of a null item too, so they must test the pointer.
        emit widgetCreated(item);
        if (!item)
            continue;
        lastWidth = item->width();
        lastHeight = item->height();
        if (number % m_itemsPerLine != 0) {
            if (m_horizontal)
                position.rx() += lastWidth + m_horizontalGap;
            else
                position.ry() += lastHeight + m_verticalGap;
            continue;
        }
        // The first complete line fixes the extent along the line; later lines are taken to be no
        // longer.
        if (extent < 0)
            extent = m_horizontal ? position.x() + lastWidth : position.y() + lastHeight;
        // After the last item the position must stay on its line, because the frame's size is
        // computed from it.
        if (number == m_itemCount)
            continue;
        if (m_horizontal) {
            position.ry() += lastHeight + m_verticalGap;
            position.setX(m_start.x());
        } else {
            position.rx() += lastWidth + m_horizontalGap;
            position.setY(m_start.y());
        }
    }
    // With no complete line the position has already stepped past the last item.
    if (extent < 0 && lastWidth >= 0)
        extent = m_horizontal ? position.x() - m_horizontalGap : position.y() - m_verticalGap;

    // Five 10 x 10 items, two per horizontal line with gaps of 2 from (0, 0), give extent 22 and a
    // last line at y = 24, so the frame is 22 x 34.
    const int width = m_horizontal ? extent : position.x() + lastWidth;
    const int height = m_horizontal ? position.y() + lastHeight : extent;
    // Without any item the last size stays -1; the frame never gets a negative size.
    frame->setGeometry(m_origin.x(), m_origin.y(), std::max(width, 0), std::max(height, 0));
    return frame;
}

} // namespace NS_Utilities
