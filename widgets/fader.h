/*
 * Joins two bases: CSlider supplies the range, the positions and the widget events, CBoundControl
 * the parameter address and the refresh. A refresh arrives through process and reaches the slider
 * by the hooks applyRange and applyValue; a change of the slider's value arrives in valueChange.
 * The geometry overrides replace the slider's own sizes with those of the thumb image, and look_
 * holds the finished drawing until something marks it.
 */
#pragma once
// The fader of the mixer strips: a slider bound to one parameter, drawn as a thumb image
// over its background, optionally mirrored so that the top end is the highest value.
#include "rack_xdk21_widgets_export.h"

#include "widgets/boundcontrol.h"
#include "widgets/controllook.h"
#include "widgets/numbertip.h"
#include "widgets/slider.h"

#include <QColor>
#include <QPixmap>

class CDeferredCall;

class RACK_XDK21_WIDGETS_EXPORT CFader : public CSlider, public CBoundControl {
    Q_OBJECT
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
    Q_PROPERTY(bool flipValues READ flipValues WRITE setFlipValues)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool numberToolTip READ numberToolTip WRITE setNumberToolTip)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
public:
    // The delay of a value text whose signal was blocked.
    static constexpr int BlockedTextDelayMs = 50;
    // Serves as a bit mask as well as a limit, so it has to stay a power of two less one.
    static constexpr int MaxSubImages = 31;

    CFader(QWidget* parent, const char* name);
    ~CFader() override;

    int nSubImages() const { return nSubImages_; }
    QPixmap thumbImage() const { return thumbImage_; }
    bool flipValues() const { return flipValues_; }
    int tableId() const override { return tableId_; }
    QColor focusColor() const { return focusColor_; }
    bool numberToolTip() const { return tip_.isEnabled(); }
    QPixmap pixmap() const { return pixmap_; }
    bool usesDisabledImage() const { return useDisabledImage_; }
    CFaderTip* tip() const { return tip_.tip(); }

    QRect sliderRect() const override;
    // Used for values and for pixel positions alike; the limits passed in say which of the two is
    // mirrored.
    int applyFlipedTransformation(int value, int minValue, int maxValue) const override;
    int getSlideLength() const override;
    int getSlideThickness() const override;
    int available() const override;
    int positionFromValue(int value) const override;
    int valueFromPosition(int position) const override;
    QSize sizeHint() const override;

    // Lets code outside the class run the protected valueChange, with its memory write and text.
    void valueChange_bridge() { valueChange(); }
    void repaintScreenPrimitive(QPainter& painter);
    // Without a pixmap the look is marked for rebuilding; a given one is shown as it is until the
    // next marking or a change of size.
    void updateErasePixmap(QPixmap* pixmap = nullptr);

public slots:
    // Declaring these forwards as slots makes them callable through the fader's meta-object; each
    // passes straight to the parameter side.
    void process(const uint8_t* data, int operation, uint32_t extra) override { CBoundControl::process(data, operation, extra); }
    void setNamedAddress(const QString& name) override { TMemProxy::setNamedAddress(name); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    // Stores the image only. Thumb length and travel follow at once, the cached look at its next
    // rebuild.
    void setThumbImage(const QPixmap& image) { thumbImage_ = image; }
    void setFlipValues(bool flip) { flipValues_ = flip; }
    void setTableId(int tableId) { tableId_ = tableId; }
    void setFocusColor(const QColor& colour) { focusColor_ = colour; }
    void setNumberToolTip(bool on);
    // Keeps the low five bits: 3 stays 3, 32 becomes 0 and 33 becomes 1. Users of the number raise
    // 0 to 1.
    void setnSubImages(int n) { nSubImages_ = n & MaxSubImages; }
    void useDisabledImage(bool use);
    void emit_textualValueChange();
    void acceptNum(double number);
    void setPixmap(const QPixmap& pixmap);

signals:
    void textualValueChange(const QString& text);

protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void valueChange() override;
    // The thumb is part of the cached drawing, so a move needs a new look and not just a repaint.
    void handleMoved() override { updateErasePixmap(); }

    bool hasRange() const override { return true; }
    void applyRange(int minValue, int maxValue) override { setRange(minValue, maxValue); }
    // Runs while the control is silent, so the valueChange that may follow does not write the
    // value back.
    void applyValue(int value, int, uint32_t) override { setValue(value); }

private:
    QRect thumbCell() const;
    void drawBackground(QPainter& painter);

    CLookCache look_{this};
    CNumberTipOwner tip_{this};
    // A child of the fader, deleted by Qt along with it.
    CDeferredCall* deferredText_;
    QPixmap thumbImage_;
    // When null, the parent's background is drawn instead.
    QPixmap pixmap_;
    // Invalid until set, which switches off the focus look and the rebuild on focus changes.
    QColor focusColor_;
    int tableId_ = 5;
    int nSubImages_ = 1;
    bool flipValues_ = false;
    // Shows the last thumb row even while the fader is enabled.
    bool useDisabledImage_ = false;
};
