#pragma once
// A value label with a clickable rectangle, used for voice and bank names that open the
// voice selection; and the small object that opens an editor window on its double click.
#include "rack_xdk21_widgets_export.h"

#include "utilities/buttonstate.h"
#include "utilities/zguid.h"
#include "widgets/labeldisplay.h"

#include <QRect>

class TMemProxy;

class RACK_XDK21_WIDGETS_EXPORT CHotspotLabel : public CLabelDisplay {
    Q_OBJECT
    Q_PROPERTY(QRect hotSpot READ hotSpot WRITE setHotSpot)
    Q_PROPERTY(NS_Utilities::ButtonState hotButtons READ hotButtons WRITE setHotButtons)
public:
    CHotspotLabel(QWidget* parent, const char* name);

    QRect hotSpot() const { return hotSpot_; }
    NS_Utilities::ButtonState hotButtons() const { return hotButtons_; }

public slots:
    void setHotSpot(const QRect& rect) { hotSpot_ = rect; }
    void setHotButtons(NS_Utilities::ButtonState buttons) { hotButtons_ = buttons; }

signals:
    void hotspotClicked();
    void hotspotDoubleClicked();
    void hotspotDoubleClicked(NS_Utilities::ButtonState state);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect hotSpot_;
    NS_Utilities::ButtonState hotButtons_ = NS_Utilities::LeftButton;
};

class RACK_XDK21_WIDGETS_EXPORT EditorOpener : public QObject {
    Q_OBJECT
public:
    // buttons -1: any modifiers.
    EditorOpener(CHotspotLabel* label, TMemProxy* proxy, const Z_GUID& addOnId, int featureId,
                 NS_Utilities::ButtonState buttons, int channelOffset);

public slots:
    void openAnEditor(NS_Utilities::ButtonState state);
    void openAnEditor();

private:
    Z_GUID addOnId_;
    int featureId_;
    NS_Utilities::ButtonState buttons_;
    TMemProxy* proxy_;
    int channelOffset_;
};
