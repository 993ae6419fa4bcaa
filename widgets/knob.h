/*
 * Declares a dial that is both a Qt slider and the display of one stored parameter. QDial keeps
 * the range and value, while CBoundControl delivers changes from memory through applyRange and
 * applyValue. User input passes through the protected event handlers and ends in setValue, and the
 * virtual changeMemApiValue is the point where it is written. The image properties describe a grid
 * of categories by value rows, from which the face is cut.
 */
#pragma once
// The rotary knob: one cell of a combined image chosen by the value, turned by a circular
// drag (or, in the process-wide vertical mode, an up/down or left/right drag), keys and
// the wheel, and bound to one parameter.
#include "rack_xdk21_widgets_export.h"

#include "widgets/boundcontrol.h"
#include "widgets/controllook.h"
#include "widgets/knobgeometry.h"
#include "widgets/numbertip.h"

#include <QColor>
#include <QDial>
#include <QPixmap>

#include <atomic>

// QDial has to stay the first base, because moc expects the QObject side of a multiple inheritance
// there.
class RACK_XDK21_WIDGETS_EXPORT CDial : public QDial, public CBoundControl {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool numberToolTip READ numberToolTip WRITE setNumberToolTip)
    Q_PROPERTY(int disabledImageIndex READ disabledImageIndex WRITE setdisabledImageIndex)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool inverted READ inverted WRITE setInverted)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    // The range and value the knob has until its first refresh.
    static constexpr int SentinelMinimum = -559038801;
    // The distance between the sentinels is 2684354624, more than an int can hold, so code that
    // computes the width of the range needs a wider type.
    static constexpr int SentinelMaximum = 2125315823;
    // tableId that steps by tenths of the sample rate.
    static constexpr int SampleRateTable = -7;

    CDial(QWidget* parent, const char* name);
    ~CDial() override;

    // Applies to every dial of the process at once, not to a single one.
    static void setVerticalMode(bool vertical);

    QPixmap combinedImage() const { return combinedImage_; }
    int tableId() const { return tableId_; }
    int nSubImages() const { return nSubImages_; }
    int nImageCategories() const { return nImageCategories_; }
    bool disableAutoHide() const override { return disableAutoHide_; }
    QColor focusColor() const { return focusColor_; }
    bool numberToolTip() const { return tip_.isEnabled(); }
    int disabledImageIndex() const { return disabledImageIndex_; }
    bool transparent() const { return transparent_; }
    bool inverted() const { return inverted_; }
    bool fxValueTransform() const { return fxValueTransform_; }
    // Answers -1 until a category is set, or until polishing picks 0 for an image with a single
    // category.
    int currentImage() const { return currentCategory_; }
    CDialTip* tip() const { return tip_.tip(); }

    // The image row of the present value.
    int currentIndex() const;
    // Emits the value signals; a user's change is written first.
    void emitValueChanges(bool userChange);
    // Does the same only while mainThreadRunning() holds, a check that emitValueChanges leaves to
    // its callers.
    void triggerEmitValueChanged(bool userChange);
    // Draws the cell for the present state into any painter; painting the widget and filling the
    // shared cache both go through it.
    void repaintScreenPrimitive(QPainter& painter);
    // Adopts the shared face for the present row, or draws it and adds it to the cache. Does
    // nothing before the widget has been polished.
    void updateErasePixmap(QPixmap* unused = nullptr);
    QSize sizeHint() const override;
    QObject* qObject() { return this; }

    void connectMemAPI() override;

public slots:
    void setInverted(bool inverted) { inverted_ = inverted; }
    void addLine();
    void subtractLine();
    void addPage();
    void subtractPage();
    // The binding overrides are repeated here as slots because moc needs a QObject class, and with
    // QDial as a base the binding classes cannot be QObjects too.
    void process(const uint8_t* data, int operation, uint32_t extra) override { CBoundControl::process(data, operation, extra); }
    void setNamedAddress(const QString& name) override { TMemProxy::setNamedAddress(name); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    // The argument is ignored; the call itself says that the text has to be made again.
    void handle_changeAltNamedValue(int);
    void setCombinedImage(const QPixmap& image);
    void setTableId(int tableId) { tableId_ = tableId; }
    void setnSubImages(int n);
    void setnImageCategories(int n);
    void setFocusColor(const QColor& colour) { focusColor_ = colour; }
    void setNumberToolTip(bool on);
    // Switches the text to OFF at the minimum and ON elsewhere. It sends nothing itself; the new
    // text comes with the next value applied.
    void changeAltAddressMode(bool on);
    void setDisableAutoHide(bool disable) { disableAutoHide_ = disable; }
    void setdisabledImageIndex(int index) { disabledImageIndex_ = index; }
    void setTransparent(bool transparent);
    void acceptNum(double number);
    void setfxValueTransform(bool on) { fxValueTransform_ = on; }
    // Chooses the column of the image; a number outside 0 to nImageCategories - 1 is ignored.
    void setCurrentImage(int category);

signals:
    // Sent at the end of each completed pass of emitValueChanges, also when the state is the same
    // as before.
    void altAddressMode(bool atMinimum);
    // After a user's write this carries the value read back from memory, otherwise the dial's own.
    void memoryAPIValueChange(int value);
    // A pass sends either this or pixmapValueChange, not both, so a label showing the value has to
    // listen to the two of them.
    void textualValueChange(const QString& text);
    void pixmapValueChange(const QPixmap& image);
    void dialPressed();
    // Follows each handled drag move, after the value is set. Keys and the wheel do not send it.
    void dialMoved(int value);
    void dialReleased();

protected:
    static bool verticalMode();
    // Writes the value and answers what the memory holds afterwards.
    virtual int changeMemApiValue();

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void sliderChange(SliderChange change) override;

    // These three carry out the drag itself, once the first move after a press has shown that it
    // is one.
    void mousePressEventInternal(QMouseEvent* event);
    void mouseMoveEventInternal(QMouseEvent* event);
    void mouseReleaseEventInternal(QMouseEvent* event);

    // CBoundControl
    void beforeRepost(int operation, uint32_t extra) override;
    bool hasRange() const override { return true; }
    void applyRange(int minValue, int maxValue) override;
    void applyValue(int value, int operation, uint32_t extra) override;

private:
    void polishLook();
    void updateMask();
    void stepBy(int lines, int pages);
    void traceTo(const QPointF& global);

    // Handing out this is possible here because both base classes are complete before the members
    // are built.
    CLookCache look_{this};
    CNumberTipOwner tip_{this};
    KnobGeometry::CircularDrag drag_;
    // The mouse position at the last vertical drag step, in widget coordinates; it is not the
    // place of the press.
    QPoint verticalOrigin_;
    QPixmap combinedImage_;
    QColor focusColor_;
    int currentCategory_ = -1;
    int tableId_ = 0;
    // Rows and columns of combinedImage_. Both serve as divisors when a cell is cut out, so they
    // are checked for being above 0 first.
    int nSubImages_ = 1;
    int nImageCategories_ = 1;
    int disabledImageIndex_ = -1;
    // Atomic, so counting in beforeRepost and clearing in applyValue may happen on different
    // threads.
    std::atomic<int> pendingSignalRefresh_{0};
    bool alternativeMode_ = false;
    // Used up by the next applyValue that brings an unchanged number.
    bool forceRefresh_ = false;
    bool fxValueTransform_ = false;
    // True from a plain left press until the first move or the release; dragging_ takes over after
    // that first move.
    bool pressPending_ = false;
    bool disableAutoHide_ = false;
    bool dragging_ = false;
    bool inverted_ = false;
    bool transparent_ = false;
};
