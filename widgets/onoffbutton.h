#pragma once
// The two-state button of the views (mute, solo, switches, tabs): a toggle button that
// shows a face cut from a combined image, writes its "on" value or 0 when the user
// toggles it, and follows the parameter.
#include "rack_xdk21_widgets_export.h"

#include "widgets/boundcontrol.h"
#include "widgets/cacheserver.h"
#include "widgets/controllook.h"

#include "memapi/simplenotifier.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

class CDeferredCall;

class RACK_XDK21_WIDGETS_EXPORT COnOffButton : public QPushButton, public CBoundControl {
    Q_OBJECT
    Q_PROPERTY(bool invertedLogic READ invertedLogic WRITE setInvertedLogic)
    Q_PROPERTY(int boolClipValue READ boolClipValue WRITE setBoolClipValue)
    Q_PROPERTY(bool hasOffState READ hasOffState WRITE setHasOffState)
    Q_PROPERTY(bool disabledUI READ disabledUI WRITE setDisabledUI)
    Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
    Q_PROPERTY(bool hasDisableImage READ hasDisableImage WRITE setHasDisableImage)
    Q_PROPERTY(bool useTrackingImage READ useTrackingImage WRITE setUseTrackingImage)
    Q_PROPERTY(TOnOffStateTrigger offStateTrigger READ offStateTrigger WRITE setOffStateTrigger)
    Q_PROPERTY(TOnOffStateTrigger onStateTrigger READ onStateTrigger WRITE setOnStateTrigger)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool imagesSwapped READ imagesSwapped WRITE setimagesSwapped)
public:
    enum TOnOffStateTrigger { buttonRelease = 0, buttonPush = 1 };
    Q_ENUM(TOnOffStateTrigger)
    // Qt 3's button states, which handleStateChanged takes.
    enum { Off = 0, On = 2 };
    // How long a click keeps showing the tracking face after its release.
    static constexpr int ClickDelayMs = 100;

    // The button's private data; controls under one cache server may share it by name.
    struct COnOffButton_PD : TCachedData {
        TOnOffStateTrigger onTrigger = buttonRelease;
        TOnOffStateTrigger offTrigger = buttonRelease;
        int boolClipValue = 0;
        QPixmap combinedImage;
        QPixmap faces[4]; // on, off, tracking, disabled
        QColor focusColor;
        bool invertedLogic = false;
        bool disableAutoHide = false;
        bool hasDisableImage = false;
        bool useTrackingImage = true;
        bool imagesSwapped = false;
        bool hasOffState = false;
        unsigned char nSubImages = 0;
        unsigned char nImageCategories = 1;
    };
    enum Face { OnFace = 0, OffFace = 1, TrackingFace = 2, DisabledFace = 3 };

    COnOffButton(QWidget* parent, const char* name);
    ~COnOffButton() override;

    bool invertedLogic() const { return pd_->invertedLogic; }
    int boolClipValue() const { return pd_->boolClipValue; }
    bool hasOffState() const { return pd_->hasOffState; }
    bool disableAutoHide() const override { return pd_->disableAutoHide; }
    bool hasDisableImage() const { return pd_->hasDisableImage; }
    bool useTrackingImage() const { return pd_->useTrackingImage; }
    TOnOffStateTrigger offStateTrigger() const { return pd_->offTrigger; }
    TOnOffStateTrigger onStateTrigger() const { return pd_->onTrigger; }
    QPixmap combinedImage() const { return pd_->combinedImage; }
    int nSubImages() const { return pd_->nSubImages; }
    int nImageCategories() const { return pd_->nImageCategories; }
    QColor focusColor() const { return pd_->focusColor; }
    bool imagesSwapped() const { return pd_->imagesSwapped; }
    int currentImage() const { return currentCategory_; }
    bool isTracking() const { return tracking_; }
    const QPixmap& face(Face face) const { return pd_->faces[face]; }

    // The value a click "on" writes.
    int onValue() const;
    // Sets the tracking flag; answers whether it was set before.
    bool setClicked(bool down);
    // The face for the present state.
    virtual QPixmap staticPixmap() const;
    virtual bool blinkingMode() const { return false; }
    void updateErasePixmap(QPixmap* pixmap = nullptr);

public slots:
    void process(const uint8_t* data, int operation, uint32_t extra) override;
    void setNamedAddress(const QString& name) override { TMemProxy::setNamedAddress(name); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    virtual void handleStateChanged(int state);
    void setInvertedLogic(bool inverted) { pd_->invertedLogic = inverted; }
    void setBoolClipValue(int clip) { pd_->boolClipValue = clip; }
    void setHasOffState(bool has) { pd_->hasOffState = has; }
    void setDisabledUI(bool disabled) override;
    void updateErasePixmapSlot() { updateErasePixmap(); }
    void setDisableAutoHide(bool disable) { pd_->disableAutoHide = disable; }
    void setOnStateTrigger(TOnOffStateTrigger trigger) { pd_->onTrigger = trigger; }
    void setOffStateTrigger(TOnOffStateTrigger trigger) { pd_->offTrigger = trigger; }
    void setCombinedImage(const QPixmap& image);
    void setnSubImages(int n);
    void setnImageCategories(int n);
    void setFocusColor(const QColor& colour);
    void setHasDisableImage(bool has);
    void setUseTrackingImage(bool use);
    void setimagesSwapped(bool swapped) { pd_->imagesSwapped = swapped; }
    void reloadImage();
    void setNonBoolValue(int value) { process(nullptr, -1, static_cast<uint32_t>(value)); }
    void setSelectionObject(CSimpleNotifier* notifier) { selection_ = notifier; }
    void setCurrentImage(int category);

signals:
    void valueChanged(int value);

protected slots:
    void clickDelayDone();

protected:
    // Removes the connection from the toggle to handleStateChanged.
    void disconnectAutomaticObserver();
    // The value the button shows: the selection object's or the parameter's.
    bool currentValue(int* value) const;
    virtual void repaintScreenPrimitive(QPainter& painter);
    // The face changes: the cached look is rebuilt at the next paint.
    void markRepaint() { look_.invalidate(); }
    CLookCache& look() { return look_; }

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

    void applyValue(int value, int operation, uint32_t extra) override;

private:
    void polishButton();
    void shareThroughCacheServer();
    bool hasDisabledFace() const;
    void applyState(bool on, bool repaint, int operation);
    TOnOffStateTrigger triggerFromPresentState() const;

    COnOffButton_PD* pd_;
    CLookCache look_{this};
    CDeferredCall* clickDelay_;
    QPointer<CSimpleNotifier> selection_;
    QMetaObject::Connection automaticObserver_;
    short currentCategory_ = 0;
    bool sharedData_ = false;
    bool tracking_ = false;
};

// Constructed once by the shell, so that this library is loaded with it.
class RACK_XDK21_WIDGETS_EXPORT CDummy {
public:
    CDummy();
    int value;
};
