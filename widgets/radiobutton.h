/*
 * Declares a radio button that is tied to one parameter value and painted from separate pictures
 * or from one combined image. Qt's checked flag is the real state; the class adds a three-valued
 * signal on top of it, through which user changes and memory refreshes reach the same handler.
 * Only the value for On leads straight to a write.
 */
#pragma once
// A radio button that stands for one value of a parameter: on while the parameter holds
// it, writing it when the user turns the button on. It never turns itself off; an
// exclusive button group turns the others off.
#include "rack_xdk21_widgets_export.h"

#include "widgets/boundcontrol.h"

#include <QPixmap>
#include <QRadioButton>

class CDeferredCall;

// QRadioButton comes first among the bases, as Qt's meta-object compiler requires of the QObject
// branch.
class RACK_XDK21_WIDGETS_EXPORT CRadioButton : public QRadioButton, public CBoundControl {
    Q_OBJECT
    Q_PROPERTY(QPixmap offState READ offState WRITE setOffState)
    Q_PROPERTY(QPixmap trackingState READ trackingState WRITE setTrackingState)
    Q_PROPERTY(QPixmap onState READ onState WRITE setOnState)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int onValue READ onValue WRITE setOnValue)
    Q_PROPERTY(int clickDelay READ clickDelay WRITE setClickDelay)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    // The value 1 is left out on purpose of comparison: handleStateChanged tests for On, so a
    // refresh carrying 1 does not count as a user's choice.
    enum { Off = 0, On = 2 };
    static constexpr int DefaultClickDelayMs = 100;

    CRadioButton(QWidget* parent, const char* name);
    ~CRadioButton() override;

    QPixmap offState() const { return offState_; }
    QPixmap trackingState() const { return trackingState_; }
    QPixmap onState() const { return onState_; }
    QPixmap combinedImage() const { return combinedImage_; }
    int onValue() const { return onValue_; }
    int clickDelay() const { return clickDelay_; }
    int nSubImages() const { return nSubImages_; }
    bool isTracking() const { return tracking_; }

public slots:
    void process(const uint8_t* data, int operation, uint32_t extra) override;
    void setNamedAddress(const QString& name) override { TMemProxy::setNamedAddress(name); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setOffState(const QPixmap& image);
    // A picture here also turns on the delay after a release, during which it stays visible.
    void setTrackingState(const QPixmap& image) { trackingState_ = image; }
    void setOnState(const QPixmap& image) { onState_ = image; }
    // Only stores the value; the check state is not compared with it until the next refresh or
    // state change.
    void setOnValue(int value) { onValue_ = value; }
    void setClickDelay(int ms) { clickDelay_ = ms; }
    void setCombinedImage(const QPixmap& image) { combinedImage_ = image; }
    void setnSubImages(int n) { nSubImages_ = n; }
    void handleStateChanged(int state);

signals:
    // Qt 3's button state: 2 on, 0 off; a refresh passes 1 for "holds the value".
    void stateChanged(int state);

protected slots:
    void clickDelayDone();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The whole widget reacts, since the pictures fill it, and not just the indicator and text
    // area of the style.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent* event) override;
    // Does not touch the check state itself. The signal leads to handleStateChanged, which reads
    // the memory again before it turns the button on.
    void applyValue(int value, int, uint32_t) override { emit stateChanged(value == onValue_ ? 1 : 0); }

private:
    QPixmap offState_;
    QPixmap trackingState_;
    QPixmap onState_;
    QPixmap combinedImage_;
    CDeferredCall* clickTimer_ = nullptr;
    // The combined image is used from three rows up, so the initial 0 leaves the separate pictures
    // in charge.
    int nSubImages_ = 0;
    int onValue_ = 0;
    int clickDelay_ = DefaultClickDelayMs;
    // True from a press until the release, the end of the click delay or the loss of focus.
    bool tracking_ = false;
};
