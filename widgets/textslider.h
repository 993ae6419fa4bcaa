/*
 * Joins a widget, a value range and a model parameter in one class, so that a change from either
 * side ends in the same text. User input goes through setValue() and the step methods of the
 * range, whose valueChange() hook is overridden here to reach the model; applyRange() and
 * applyValue() take what the parameter delivers. Most setters only store their argument, and the
 * shown text follows at the next refresh.
 */
#pragma once
// A value control that shows only its value text (a tempo, a time, a named choice) and is
// changed by vertical dragging, clicks, the wheel, keys, or a number typed after a double
// click; its range comes from the parameter at every refresh.
#include "rack_xdk21_widgets_export.h"

#include "utilities/buttonstate.h"
#include "utilities/rangecontrol.h"
#include "widgets/boundcontrol.h"
#include "widgets/controllook.h"

#include <QWidget>

namespace NS_Utilities {
class CNumEdit;
}

// QWidget has to stay the first base, because moc expects the QObject branch there. The one-line
// slots that forward to the other bases give Qt's meta-object system methods it can call by name.
class RACK_XDK21_WIDGETS_EXPORT CTextSlider : public QWidget, public NS_Utilities::CRangeControl, public CBoundControl {
    Q_OBJECT
    Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(QString valueLabel READ valueLabel WRITE setValueLabel)
    Q_PROPERTY(QString formatLabel READ formatLabel WRITE setFormatLabel)
    Q_PROPERTY(QString matchLabel READ matchLabel WRITE setMatchLabel)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
    Q_PROPERTY(int rangeDiv READ rangeDiv WRITE setRangeDiv)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(bool useTableId READ useTableId WRITE setUseTableId)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(bool clickStepping READ clickStepping WRITE setClickStepping)
    Q_PROPERTY(int matchValue READ matchValue WRITE setMatchValue)
    Q_PROPERTY(bool enableFocusRect READ focusRectEnabled WRITE setEnableFocusRect)
    Q_PROPERTY(bool greyOnDisable READ isGreyOnDisable WRITE setGreyOnDisable)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    using LookupFunc = bool (*)(QString& text, int value);
    // Vertical pixels of a drag for one step, before the speed-up for wide ranges: 10 pixels are 5
    // steps.
    static constexpr int PixelsPerStep = 2;
    // Qt reports the wheel angle in eighths of a degree, and a usual notch is 15 degrees: 15 * 8 =
    // 120.
    static constexpr int WheelNotch = 120;

    CTextSlider(QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    CTextSlider(int minValue, int maxValue, int pageStep, int value, QWidget* parent, const char* name);
    ~CTextSlider() override;

    bool tracking() const { return tracking_; }
    QString valueLabel() const { return valueLabel_; }
    QString formatLabel() const { return formatLabel_; }
    QString matchLabel() const { return matchLabel_; }
    QString editFormat() const { return editFormat_; }
    int rangeDiv() const { return rangeDiv_; }
    int tableId() const { return tableId_; }
    bool useTableId() const { return useTableId_; }
    bool editable() const { return editable_; }
    bool clickStepping() const { return clickStepping_; }
    int matchValue() const { return matchValue_; }
    bool focusRectEnabled() const { return enableFocusRect_; }
    bool isGreyOnDisable() const { return greyOnDisable_; }
    QString valueText() const { return text_; }

    // Call this after changing a label, format, divisor, table or lookup function on a slider
    // already shown; their setters do not rebuild the text.
    void forceUpdate();
    // The function goes before every other source of text. It gets the current text to overwrite,
    // and its result is ignored. Null switches it off.
    void setLookupFunc(LookupFunc lookup) { lookup_ = lookup; }
    void setClickStepping(bool on);
    QSize sizeHint() const override { return QSize(33, 14); }
    QSize minimumSizeHint() const override { return QSize(33, 14); }

public slots:
    void process(const uint8_t* data, int operation, uint32_t extra) override;
    void setNamedAddress(const QString& name) override { TMemProxy::setNamedAddress(name); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setTableId(int tableId) { tableId_ = tableId; }
    void setUseTableId(bool use) { useTableId_ = use; }
    void setEditable(bool editable) { editable_ = editable; }
    void setEditFormat(const QString& format) { editFormat_ = format; }
    void setMatchValue(int value) { matchValue_ = value; }
    void setGreyOnDisable(bool grey) { greyOnDisable_ = grey; }
    virtual void setValue(int value) { CRangeControl::setValue(value); }
    void addLine() { CRangeControl::addLine(); }
    void subtractLine() { CRangeControl::subtractLine(); }
    void addPage() { CRangeControl::addPage(); }
    void subtractPage() { CRangeControl::subtractPage(); }
    // Lasts only until the next refresh if the slider is bound or has a lookup function, since the
    // text is then built anew.
    void setValueText(const QString& text) { text_ = text; }
    // Concerns drags, not Qt's mouse tracking: when off, the value stays put until the button is
    // released, and dialMoved() is not sent.
    virtual void setTracking(bool tracking) { tracking_ = tracking; }
    void setValueLabel(const QString& label) { valueLabel_ = label; }
    void setFormatLabel(const QString& label) { formatLabel_ = label; }
    void setMatchLabel(const QString& label) { matchLabel_ = label; }
    void setRangeDiv(int divisor) { rangeDiv_ = divisor; }
    void acceptNum(double number);
    void setEnableFocusRect(bool enable) { enableFocusRect_ = enable; }

signals:
    void valueChanged(int value);
    void dialPressed();
    // Sent for every tracked drag move, even one too short to change the value.
    void dialMoved(int value);
    void dialReleased();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void valueChange() override;
    void rangeChange() override;

    bool hasRange() const override { return true; }
    void applyRange(int minValue, int maxValue) override { setRange(minValue, maxValue); }
    void applyValue(int value, int, uint32_t) override;

private:
    void init();
    QString stringForValue(int value) const;
    // The divisor of the shown number and of typed numbers.
    double divisor() const;
    int valueForPoint(const QPoint& point) const;
    void setArrowCursor(bool down);
    void refreshText();

    CLookCache look_{this};
    // Both what is painted and what the number editor starts from.
    QString text_;
    LookupFunc lookup_ = nullptr;
    // Null until the first double click on an editable slider, then kept for later ones.
    NS_Utilities::CNumEdit* numEdit_ = nullptr;
    QString valueLabel_;
    QString formatLabel_ = QStringLiteral("%0.1f");
    // Replaces the number at matchValue_. Null means no label; an empty, non-null string counts as
    // one and shows nothing.
    QString matchLabel_;
    // Null selects the default edit format.
    QString editFormat_;
    // 10 gives tenths: 1205 stands for 120.5. Zero or less selects the divisor taken from the
    // sample rate.
    int rangeDiv_ = 10;
    // Has an effect only while useTableId_ is set.
    int tableId_ = 5;
    int matchValue_ = 0;
    bool useTableId_ = false;
    bool editable_ = false;
    bool enableFocusRect_ = false;
    bool greyOnDisable_ = false;
    // Row of the last press or move, compared with the next one to choose the drag arrow; 0 after
    // a release.
    int lastY_ = 0;
    // The drag.
    bool clickStepping_ = false;
    bool tracking_ = true;
    bool pressed_ = false;
    int pressValue_ = 0;
    // Half the height minus the row of the press: 0 or more in the upper half, negative below the
    // middle.
    int pressOffset_ = 0;
    int pressX_ = 0;
    // Kept from the press, so pressing or letting go of Shift during a drag does not change its
    // speed.
    NS_Utilities::ButtonState pressModifiers_ = NS_Utilities::NoButton;
};
