/*
 * Turns mouse and key input on a label's hot region into signals, and opens an add-on's window in
 * answer to a double click. CHotspotLabel accepts the event and emits; EditorOpener, a child of
 * the label, receives the modifier state, compares it with buttons_ and asks the client services
 * for the window, which it marks with a channel and shows.
 */
#include "widgets/hotspotlabel.h"

#include "memapi/memproxy.h"
#include "utilities/iclientservices.h"
#include "utilities/modifierstate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QUuid>

CHotspotLabel::CHotspotLabel(QWidget* parent, const char* name)
    : CLabelDisplay(parent, name)
{
}

void CHotspotLabel::mousePressEvent(QMouseEvent* event)
{
    // Modifiers are left out, so a press with Shift held is matched by its mouse button alone.
    const NS_Utilities::ButtonState button = NS_Utilities::buttonStateFromQt(Qt::NoModifier, event->button());
    if ((button & hotButtons_) && hotSpot_.contains(event->position().toPoint(), true))
        emit hotspotClicked();
    event->accept();
}

void CHotspotLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !hotSpot_.contains(event->position().toPoint(), true))
        return;
    // Both overloads are emitted for one double click, so a receiver connected to both would run
    // twice.
    emit hotspotDoubleClicked();
    emit hotspotDoubleClicked(NS_Utilities::buttonStateFromQt(event->modifiers()));
}

void CHotspotLabel::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    const bool chooses = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return;
    // Keys choose only where a focus colour can show that the label has the focus.
    if (chooses && focusColor().isValid() && hasFocus())
        emit hotspotClicked();
}

EditorOpener::EditorOpener(CHotspotLabel* label, TMemProxy* proxy, const Z_GUID& addOnId, int featureId,
                           NS_Utilities::ButtonState buttons, int channelOffset)
    : QObject(label)
    , addOnId_(addOnId)
    , featureId_(featureId)
    , buttons_(buttons)
    , proxy_(proxy)
    , channelOffset_(channelOffset)
{
    if (!label || !proxy)
        return;
    const auto withState = qOverload<NS_Utilities::ButtonState>(&CHotspotLabel::hotspotDoubleClicked);
    // The overload without state is connected only if this fails, so one double click opens the
    // feature once.
    if (!connect(label, withState, this, qOverload<NS_Utilities::ButtonState>(&EditorOpener::openAnEditor)))
        connect(label, qOverload<>(&CHotspotLabel::hotspotDoubleClicked), this,
                qOverload<>(&EditorOpener::openAnEditor));
}

// This signal brings no state, so the modifiers are read at the time of the call.
void EditorOpener::openAnEditor() { openAnEditor(NS_Utilities::modifierState()); }

void EditorOpener::openAnEditor(NS_Utilities::ButtonState state)
{
    // A buttons_ of -1 takes any state; any other value must match exactly, so one extra modifier
    // keeps the window closed.
    if ((int(buttons_) != -1 && buttons_ != state) || !proxy_ || !proxy_->memAPI())
        return;
    IClientServices* services = proxy_->memAPI()->MAPI_cs();
    if (!services)
        return;
    const QUuid id(addOnId_.Data1, addOnId_.Data2, addOnId_.Data3, addOnId_.Data4[0], addOnId_.Data4[1],
                   addOnId_.Data4[2], addOnId_.Data4[3], addOnId_.Data4[4], addOnId_.Data4[5], addOnId_.Data4[6],
                   addOnId_.Data4[7]);
    QWidget* window = nullptr;
    if (services->UI_openFeature(&id, featureId_, &window, nullptr, false) != S_OK || !window)
        return;
    // Set before the window is shown: instance 3 with offset 1 gives channel 4.
    window->setProperty("channel", QVariant(int(proxy_->instance) + channelOffset_));
    window->show();
    window->setFocus();
}
