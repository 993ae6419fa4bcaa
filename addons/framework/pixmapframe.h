#pragma once
// A frame that shows a named image of the registry as its background, from its origin.
#include <QFrame>
#include <QPixmap>

class TPixmapFrame : public QFrame {
public:
    TPixmapFrame(QWidget* parent, const char* name);

    void setBackgroundImage(const QString& name);
    const QPixmap& backgroundImage() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap background_;
};
