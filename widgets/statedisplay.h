/*
 * Declares widgets that treat one pixmap as a stack of equally high rows. The display's setters
 * for image, row count and logic only store, so they belong before the polish event, which fixes
 * the size and drops the cached look. Afterwards a refresh from the model or setValue moves it to
 * another row. The switcher works out its size again when a count or the palette mode changes, and
 * reports a new row through indexChanged.
 */
#pragma once
// Two image widgets that show one row of a combined image: the read-only state display,
// bound to a parameter, and the unbound image switcher, which can act as a strip of tabs.
#include "rack_xdk21_widgets_export.h"

#include "widgets/boundcontrol.h"
#include "widgets/controllook.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

#include <climits>

// QFrame comes first, as moc requires, and CBoundControl adds the binding. The widget passes
// itself to that base and to look_.
class RACK_XDK21_WIDGETS_EXPORT StateDisplayWidget : public QFrame, public CBoundControl {
    Q_OBJECT
    Q_PROPERTY(bool booleanLogic READ booleanLogic WRITE setBooleanLogic)
    Q_PROPERTY(int cmpValue READ cmpValue WRITE setCmpValue)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    // Differs from every real value, so that the first refresh always shows something.
    static constexpr int NoValue = INT_MIN + 1;

    // Everything that decides which row is drawn, plus the state of a click in progress.
    struct StateDisplayWidget_PD {
        // Looked at only while booleanLogic is on.
        int cmpValue = 0;
        bool booleanLogic = false;
        // Holds 0 to 255; 0 means that there are no rows, and the size is then left alone.
        unsigned char nSubImages = 1;
        QPixmap combinedImage;
        int value = NoValue;
        // Set by a left press and cleared by the left release that emits clicked.
        bool pressed = false;
    };

    StateDisplayWidget(QWidget* parent, const char* name);
    ~StateDisplayWidget() override;

    bool booleanLogic() const { return d_.booleanLogic; }
    int cmpValue() const { return d_.cmpValue; }
    QPixmap combinedImage() const { return d_.combinedImage; }
    int nSubImages() const { return d_.nSubImages; }
    int value() const { return d_.value; }
    // The image row of a value; -1 without rows.
    int pixmapId(int value) const;

    void connectMemAPI() override;

public slots:
    void process(const uint8_t* data, int operation, uint32_t extra) override;
    void setNamedAddress(const QString& name) override { TMemProxy::setNamedAddress(name); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setValue(int value);
    // Goes the opposite way to setValue: the value is handed on as a user's edit, whereas setValue
    // changes only what is shown.
    void setValueFromData(int value) { writeUserValue(value); }
    void setBooleanLogic(bool on) { d_.booleanLogic = on; }
    void setCmpValue(int value) { d_.cmpValue = value; }
    // Stores without resizing or repainting. After the polish event a new image appears only once
    // something else invalidates the look.
    void setCombinedImage(const QPixmap& image) { d_.combinedImage = image; }
    // Only the low eight bits count: 257 becomes 1, and 256 becomes 0, which means no rows.
    void setnSubImages(int n) { d_.nSubImages = static_cast<unsigned char>(n & 0xff); }

signals:
    // Carries the instance counted from firstInstance: instance 4 with a first instance of 1 is
    // reported as 5.
    void clicked(int instance);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The model's value goes straight to the display; the other two arguments have no influence on
    // it.
    void applyValue(int value, int, uint32_t) override { setValue(value); }

private:
    StateDisplayWidget_PD d_;
    // Keeps the painted look between paint events, so a change that does not invalidate it stays
    // unseen.
    CLookCache look_{this};
};

// Draws in one of two ways: directly from the combined image, or, with usesPalleteBitmap, by
// making the current row the background brush of its palette.
class RACK_XDK21_WIDGETS_EXPORT CPixmapSwitcher : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(bool usesPalleteBitmap READ usesPalleteBitmap WRITE setUsesPalleteBitmap)
    Q_PROPERTY(bool tabbed READ tabbed WRITE setTabbed)
    Q_PROPERTY(QRect tabArea READ tabArea WRITE setTabArea)
public:
    CPixmapSwitcher(QWidget* parent, const char* name);

    QPixmap combinedImage() const { return combinedImage_; }
    int nSubImages() const { return nSubImages_; }
    int nImageCategories() const { return nImageCategories_; }
    bool usesPalleteBitmap() const { return usesPalleteBitmap_; }
    bool tabbed() const { return tabbed_; }
    QRect tabArea() const { return tabArea_; }
    int getCurrentImageID() const { return current_; }

public slots:
    // Leaves the size alone. Set the image before the polish event or the counts, or call
    // updateDimensions afterwards.
    void setCombinedImage(const QPixmap& image) { combinedImage_ = image; }
    void setnSubImages(int n);
    void setnImageCategories(int n);
    void setUsesPalleteBitmap(bool uses);
    void setTabArea(const QRect& area) { tabArea_ = area; }
    void setTabbed(bool tabbed) { tabbed_ = tabbed; }
    int setCurrentImage(int index);
    void toggleImage();
    void toggleVisible();
    void updateDimensions();

signals:
    void indexChanged(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap combinedImage_;
    // In widget coordinates, divided evenly into one tab per row; used only while tabbed_ is on.
    QRect tabArea_;
    int current_ = 0;
    int nSubImages_ = 1;
    // The number of columns. It narrows the widget but does not select a column.
    int nImageCategories_ = 1;
    bool usesPalleteBitmap_ = false;
    bool tabbed_ = false;
};
