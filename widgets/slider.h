/*
 * Declares a widget that keeps three views of one setting: the range's value, the value the handle
 * shows and the handle's pixel. Events change the handle or the range, and the valueChange and
 * rangeChange overrides bring the handle back in line. The geometry is virtual, so a derived class
 * can replace the style's handle and travel, and the event code then works with the replacements.
 * handleMoved gives such a class a hook after each change of the pixel.
 */
#pragma once
// The slider base: a range with a handle moved by dragging, groove paging, keys and the
// wheel, drawn through the style. A derived class supplies the mirrored travel and the
// value-text table; one that is also bound to a parameter neither pages nor snaps back.
#include "rack_xdk21_widgets_export.h"

#include "utilities/rangecontrol.h"

#include <QWidget>

class QTimer;

// Abstract through applyFlipedTransformation and tableId. QWidget has to stay the first base, as
// moc requires of a class with several.
class RACK_XDK21_WIDGETS_EXPORT CSlider : public QWidget, public NS_Utilities::CRangeControl {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(TickSetting tickmarks READ tickmarks WRITE setTickmarks)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval)
    Q_PROPERTY(bool horDir READ horDir WRITE setHorDir)
public:
    // Bits, so that Both is Above and Below together. The numbers match QSlider::TickPosition, to
    // which initStyleOption casts them directly.
    enum TickSetting { NoMarks = 0, Above = 1, Left = Above, Below = 2, Right = Below, Both = 3 };
    Q_ENUM(TickSetting)
    enum State { Idle = 0, Dragging = 1, PagingUp = 2, PagingDown = 3 };

    // A held groove press pages at once, after the first delay, then at every repeat.
    static constexpr int FirstRepeatMs = 300;
    static constexpr int RepeatMs = 100;
    // The angleDelta of one notch on a common mouse wheel, in eighths of a degree.
    static constexpr int WheelNotch = 120;

    CSlider(QWidget* parent, const char* name);
    CSlider(Qt::Orientation orientation, QWidget* parent, const char* name);
    CSlider(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation, QWidget* parent,
            const char* name);

    bool tracking() const { return tracking_; }
    Qt::Orientation orientation() const { return orientation_; }
    TickSetting tickmarks() const { return tickmarks_; }
    int tickInterval() const { return tickInterval_; }
    bool horDir() const { return horDir_; }
    void setHorDir(bool horDir) { horDir_ = horDir; }
    // The handle's pixel along the travel, not a value.
    int sliderStart() const { return handlePosition_; }
    // Returns the State of the current press or key, unrelated to the tracking property.
    int tracking_state() const { return state_; }
    // Null until the first groove press that pages, since startPaging creates the timer.
    QTimer* repeatTimer() const { return timer_; }

    virtual void setOrientation(Qt::Orientation orientation);
    virtual void setTracking(bool tracking) { tracking_ = tracking; }
    virtual QRect sliderRect() const;
    virtual void setTickmarks(TickSetting marks);
    virtual void setTickInterval(int interval);
    // Has to be its own inverse for a given range: wheelEvent mirrors the value, adds the step and
    // mirrors the result back with the same call.
    virtual int applyFlipedTransformation(int value, int minValue, int maxValue) const = 0;
    virtual int getSlideLength() const;
    virtual int getSlideThickness() const;
    // The travel in pixels, from the handle's first position to its last. Both conversions and the
    // limit in moveSlider use it, so an override changes them together.
    virtual int available() const;
    virtual int tableId() const = 0;
    virtual int positionFromValue(int value) const;
    virtual int valueFromPosition(int position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Drags, Home, End and the wheel change the value through this virtual call, so an override
    // sees them.
    virtual void setValue(int value) { CRangeControl::setValue(value); }
    void addStep() { addPage(); }
    void subtractStep() { subtractPage(); }
    void addLine() { CRangeControl::addLine(); }
    void subtractLine() { CRangeControl::subtractLine(); }

signals:
    void valueChanged(int value);
    void sliderPressed();
    void sliderMoved(int value);
    void sliderReleased();
    void alternativeDisplayBegin();
    void alternativeDisplayEnd();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // An override has to call this version too, or the handle stays where it was and valueChanged
    // is not emitted.
    void valueChange() override;
    void rangeChange() override;

    // Called whenever the handle moved, also while the value stays.
    virtual void handleMoved() {}
    void initStyleOption(class QStyleOptionSlider* option) const;
    // The pointer's coordinate along the travel.
    int goodPart(const QPoint& pointer) const;

private slots:
    void repeatTimeout();

private:
    void init();
    bool isBound() const;
    void moveSlider(int position);
    void reallyMoveSlider(int position);
    void resetState();
    void startPaging(State state);
    void placeHandle();

    QTimer* timer_ = nullptr;
    // The handle's value when the mouse went down, to which an unbound slider returns if the
    // pointer strays too far.
    int startValue_ = 0;
    // Pixels from the start of the travel; moveSlider keeps it between 0 and available().
    int handlePosition_ = 0;
    // Equals value() except during a drag with tracking off, until the release commits it.
    int handleValue_ = 0;
    // Distance from the handle's start to the grabbed point, valid while a mouse drag lasts.
    int clickOffset_ = 0;
    State state_ = Idle;
    bool tracking_ = true;
    int tickOffset_ = 0;
    TickSetting tickmarks_ = NoMarks;
    int tickInterval_ = 0;
    // Sets the sign of a wheel step and which end of the range Home and End go to.
    bool horDir_ = false;
    Qt::Orientation orientation_ = Qt::Vertical;
};
