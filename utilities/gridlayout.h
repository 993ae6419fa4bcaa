#pragma once
// Builds a frame that holds generated widgets in a grid of lines.
#include "rack_xdk21_utilities_export.h"

#include <QObject>
#include <QPoint>

class QWidget;

namespace NS_Utilities {

// Items run along a line (left to right when horizontal, else top to bottom) until a
// line holds itemsPerLine of them; the next line starts beside (below, when horizontal)
// the first one. Each item is placed by the derived class at the position given.
class RACK_XDK21_UTILITIES_EXPORT CGridLayout : public QObject {
    Q_OBJECT
public:
    explicit CGridLayout(QWidget* parent = nullptr);
    CGridLayout(const CGridLayout& other);
    CGridLayout& operator=(const CGridLayout& other);
    ~CGridLayout() override;

    // The frame, a child of parent (of this object's parent when that is a widget and
    // parent is null), placed at origin and sized to hold its items.
    QWidget* createGroup(QWidget* parent);

    QPoint origin() const { return m_origin; }
    void setOrigin(const QPoint& origin) { m_origin = origin; }
    int itemArgument() const { return m_itemArgument; }
    void setItemArgument(int argument) { m_itemArgument = argument; }
    int itemCount() const { return m_itemCount; }
    void setItemCount(int count) { m_itemCount = count; }
    int itemsPerLine() const { return m_itemsPerLine; }
    // At least 1.
    void setItemsPerLine(int count);
    int horizontalGap() const { return m_horizontalGap; }
    void setHorizontalGap(int gap) { m_horizontalGap = gap; }
    int verticalGap() const { return m_verticalGap; }
    void setVerticalGap(int gap) { m_verticalGap = gap; }
    bool horizontal() const { return m_horizontal; }
    void setHorizontal(bool horizontal) { m_horizontal = horizontal; }
    QPoint start() const { return m_start; }
    void setStart(const QPoint& start) { m_start = start; }

signals:
    void widgetCreated(QWidget* item);

protected:
    // Item number (from 1) as a child of the frame at the position; null for none.
    virtual QWidget* createItem(QWidget* frame, QPoint* position, int number, int itemArgument) = 0;

private:
    QPoint m_origin;
    int m_itemArgument = 0;
    int m_itemCount = 0;
    int m_itemsPerLine = 1;
    int m_horizontalGap = 0;
    int m_verticalGap = 0;
    bool m_horizontal = true;
    QPoint m_start;
};

} // namespace NS_Utilities
