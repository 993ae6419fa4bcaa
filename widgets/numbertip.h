#pragma once
// The number tool tip of the knob and the fader: a yellow label under the control that
// shows its value text while the pointer is over it.
#include "rack_xdk21_widgets_export.h"

#include <QLabel>
#include <QPointer>

class RACK_XDK21_WIDGETS_EXPORT CNumberTip : public QLabel {
    Q_OBJECT
public:
    // Created hidden under the control, in the control's parent.
    explicit CNumberTip(QWidget* control);
    // Shows the text, sized to it.
    void showText(const QString& text);
};

using CDialTip = CNumberTip;
using CFaderTip = CNumberTip;

// The tip of one control: created and deleted with the numberToolTip property, shown
// while the pointer is over the control (it watches the control's enter and leave).
class RACK_XDK21_WIDGETS_EXPORT CNumberTipOwner : public QObject {
    Q_OBJECT
public:
    explicit CNumberTipOwner(QWidget* control);
    ~CNumberTipOwner() override;
    CNumberTipOwner(const CNumberTipOwner&) = delete;
    CNumberTipOwner& operator=(const CNumberTipOwner&) = delete;

    // True when switching on created a tip.
    bool setEnabled(bool on);
    bool isEnabled() const { return !tip_.isNull(); }
    CNumberTip* tip() const { return tip_; }
    void showText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* control_;
    QPointer<CNumberTip> tip_;
};
