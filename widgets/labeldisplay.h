#pragma once
// The text label of the views: a value, name or caption on a background cut from a
// combined image, with focus and disabled looks, a temporary alternative text while a
// control is dragged, and numeric entry by double click.
#include "rack_xdk21_widgets_export.h"

#include "widgets/controllook.h"

#include <QColor>
#include <QLabel>
#include <QPixmap>

namespace NS_Utilities {
class CNumEdit;
}

class RACK_XDK21_WIDGETS_EXPORT CLabelDisplay : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setcombinedImage)
    Q_PROPERTY(bool inverseColorOnFocus READ inverseColorOnFocus WRITE setInverseColorOnFocus)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
    Q_PROPERTY(bool greyOnDisable READ isGreyOnDisable WRITE setGreyOnDisable)
public:
    // How long the alternative text stays after the end of a gesture.
    static constexpr int AltDisplayHoldMs = 700;

    CLabelDisplay(QWidget* parent, const char* name);

    QColor focusColor() const { return focusColor_; }
    int nSubImages() const { return nSubImages_; }
    QPixmap combinedImage() const { return combinedImage_; }
    bool inverseColorOnFocus() const { return inverseColorOnFocus_; }
    bool editable() const { return editable_; }
    QString editFormat() const { return editFormat_; }
    bool isGreyOnDisable() const { return greyOnDisable_; }
    int alternativeLevel() const { return altLevel_; }
    // Whether the look was not rebuilt since it was last drawn.
    bool isLookCurrent() const { return look_.isValid(); }

    void repaintScreenPrimitive(QPainter& painter);
    void updateErasePixmap(QPixmap* pixmap = nullptr);

public slots:
    void setEditable(bool editable) { editable_ = editable; }
    void setEditFormat(const QString& format) { editFormat_ = format; }
    void setnSubImages(int n) { nSubImages_ = n; }
    void altDisplayBegin();
    void altDisplayEnd();
    void handle_altDisplayEnd();
    void setText(const QString& text);
    virtual void setTextNoUnit(const QString& text);
    void setFocusColor(const QColor& colour);
    void setcombinedImage(const QPixmap& image) { combinedImage_ = image; }
    void setInverseColorOnFocus(bool inverse) { inverseColorOnFocus_ = inverse; }
    void setGreyOnDisable(bool grey) { greyOnDisable_ = grey; }
    void acceptNum(double number);

signals:
    void valueChanged(double number);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawFocused(QPainter& painter);
    void drawText(QPainter& painter, const QColor& colour);

    CLookCache look_{this};
    QString texts_[2];
    QColor focusColor_;
    QPixmap combinedImage_;
    QString editFormat_;
    NS_Utilities::CNumEdit* numEdit_ = nullptr;
    int altLevel_ = 0;
    int nSubImages_ = 1;
    bool hasText_ = false;
    bool inverseColorOnFocus_ = false;
    bool editable_ = false;
    bool greyOnDisable_ = false;
};
