#pragma once
// The frame that holds every view window: a scroll area without frame or focus of its own
// whose Tab walk stays among the view's controls, and the checked way back to its view.
#include <QScrollArea>

class TerlaScrollViewBase : public QScrollArea {
public:
    // The window flags of the view windows: title bar and system menu, no minimise or
    // maximise button.
    static constexpr Qt::WindowFlags ViewWindowFlags
        = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;

    TerlaScrollViewBase(QWidget* parent, const char* name, Qt::WindowFlags flags);

    // Puts the view in as the only child at (0, 0) and fixes the frame to its maximum size.
    void setView(QWidget* view);

    int firstSeenY() const { return firstSeenY_; }
    int lastSeenY() const { return lastSeenY_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool isFocusCandidate(QWidget* widget) const;

    int firstSeenY_ = -1;
    int lastSeenY_ = -1;
};

// One frame type per add-on, so the shell and the add-on tell their windows apart.
template <class AddOn>
class TTerlaScrollView : public TerlaScrollViewBase {
public:
    TTerlaScrollView(QWidget* parent, const char* name, Qt::WindowFlags flags, AddOn*, const QString&)
        : TerlaScrollViewBase(parent, name, flags)
    {
    }
};

// The view inside a frame, when the widget is such a frame and its child is of that class.
template <class View>
View* viewOfScrollView(QWidget* widget)
{
    auto* frame = qobject_cast<QScrollArea*>(widget);
    return frame ? dynamic_cast<View*>(frame->widget()) : nullptr;
}
