// The window tree: which window the display shows, how strips, keys 50 and 51 and jumps
// change it, and the display of a window's two lines.
#include "console/surface/remotectrlmng.h"

#include "console/surface/surfacekeys.h"
#include "console/surface/windowroute.h"

#include <QDebug>

namespace {

// Route entries are signed bytes: the end mark reads as -1.
int Entry(const Route& route, int i)
{
    return int(int8_t(route[size_t(i)]));
}

}  // namespace

int CRemoteCtrlMng::TreeDisplay() const
{
    const int length = RouteLength(m_route);
    // The first route entry is an index into the trees; an empty route or an index past the end
    // counts as display 0.
    if (length < 1 || m_route[0] >= m_d.trees.size())
        return 0;
    return m_d.trees[m_route[0]].display;
}

void CRemoteCtrlMng::Announce(int previous)
{
    const int display = TreeDisplay();
    // The second route entry, or -1 when the route ends after its first.
    const int page = Entry(m_route, 1);
    if (previous >= 0) {
        qDebug("SetCurrentDisp: %d %d (%d)\n", display, page, previous);
        emit openGuiWindow(display, page, previous);
    } else {
        qDebug("SetCurrentDisp: %d %d\n", display, page);
        emit openGuiWindow(display, page, -1);
    }
}

// Finds the tree that suits the selected strip and the window switch, stores the old route with
// its form and moves to the new window. The old window's leave messages precede the new one's
// enter messages.
void CRemoteCtrlMng::ChangeLcdPage()
{
    // The remembered LED is the state of the switch; a definition without that key counts as off.
    const bool key26 = m_d.keys.size() > size_t(SurfaceKey::kWindowSwitch) &&
                       m_d.keys[SurfaceKey::kWindowSwitch].led == kLedOn;
    const bool master = m_selectedStrip == m_d.bankCount * kStrips;
    int found = -1;
    // Stops at the first fitting tree, so the order of the trees in the definition matters.
    for (int i = 0; i < int(m_d.trees.size()) && found < 0; ++i) {
        const TOP_WINDOW_TREE& tree = m_d.trees[size_t(i)];
        const bool condition = (tree.key26 == 0 && !key26) || (tree.key26 == 1 && key26);
        // With bank -1, strip -1 fits any selection and strip kStrips only the master. Otherwise
        // both together name a part: bank 1, strip 2 fits selected part kStrips + 2.
        const bool fits = tree.bank == -1 ? tree.strip == -1 || (tree.strip == kStrips && master)
                                          : tree.bank >= 0 && tree.strip + tree.bank * kStrips == m_selectedStrip;
        if (condition && fits)
            found = i;
    }
    if (found < 0)
        return;
    const int old = TreeDisplay();
    const int length = RouteLength(m_route);
    if (old < 0 || old >= int(m_d.trees.size()) || length < 1) {
        m_route = m_d.initialRoute;
        return;
    }
    const int oldTree = m_route[0] < m_d.trees.size() ? m_route[0] : -1;
    const int oldForm = oldTree >= 0 ? m_d.trees[size_t(oldTree)].form : -1;
    // Kept with the form so that a later return to it can resume there; this has to happen before
    // m_route changes.
    if (oldForm >= 0 && oldForm < int(m_d.forms.size()))
        m_d.forms[size_t(oldForm)].route = m_route;
    // CurrentWindow is worked out from m_route, so the leave messages must go out while the old
    // route still stands.
    LeaveWindow(CurrentWindow());
    const int form = m_d.trees[size_t(found)].form;
    // Changing the form picks up that form's stored route, passing the old route's length as the
    // limit. Within the same form the route stays and only its first entry, the tree, is
    // exchanged.
    if (form != oldForm && form >= 0 && form < int(m_d.forms.size()))
        m_route = RoutePrefix(m_d.forms[size_t(form)].route, length);
    m_route[0] = uint8_t(found);
    const int window = CurrentWindow();
    // The new route is kept even if it leads to no window; then nothing is entered, drawn or
    // announced.
    if (window < 0)
        return;
    EnterWindow(window);
    DispWindow(window);
    // The old display is passed on only if the display really changed and shift is not down; -1
    // stands for no previous one.
    const bool announceOld = !Down(SurfaceKey::kShift) && TreeDisplay() != old;
    Announce(announceOld ? old : -1);
    m_faderDisplay = false;
    m_lcd.ResetSegmentWidths();
}

void CRemoteCtrlMng::StepRoute(int direction)
{
    // Built apart from m_route, so that a refused step changes nothing and LeaveWindow still sees
    // the old window.
    Route next;
    if (!SteppedRoute(m_d.trees, m_route, direction, Down(SurfaceKey::kPage), &next))
        return;
    LeaveWindow(CurrentWindow());
    m_route = next;
    const int window = CurrentWindow();
    if (window < 0)
        return;
    EnterWindow(window);
    DispWindow(window);
    Announce(-1);
    m_faderDisplay = false;
    m_lcd.ResetSegmentWidths();
}

void CRemoteCtrlMng::JumpByKey(int key)
{
    // Taken once before the loop, because a jump sets this LED again below. Later entries are
    // therefore still tested against the state at the time of the key press.
    const int condition = m_d.keys.size() > size_t(SurfaceKey::kWindowSwitch) &&
                                  m_d.keys[SurfaceKey::kWindowSwitch].led == kLedOn
                              ? 1
                              : 0;
    for (const KEY_ON_JUMP_INFO& jump : m_d.jumps) {
        // In an entry, -1 for key26 or held means that this condition does not matter. The loop
        // goes on after a match, so several entries for one key are carried out in order.
        if (jump.key != key || (jump.key26 != -1 && jump.key26 != condition) || (jump.held != -1 && !Held(jump.held)))
            continue;
        if (RouteLength(m_route) < 1)
            return;
        const int old = TreeDisplay();
        const int oldTree = m_route[0] < m_d.trees.size() ? m_route[0] : -1;
        const int form = oldTree >= 0 ? m_d.trees[size_t(oldTree)].form : -1;
        if (form >= 0 && form < int(m_d.forms.size()))
            m_d.forms[size_t(form)].route = m_route;
        LeaveWindow(CurrentWindow());
        // Looked up from the jump's own route, as m_route still holds the old one here. A route
        // without a window skips the drawing but is still adopted and announced.
        const int window = WindowIndexOfRoute(m_d.trees, jump.route);
        EnterWindow(window);
        if (window >= 0)
            DispWindow(window);
        // Has to precede the TreeDisplay call below, which compares the new display with the old.
        m_route = jump.route;
        const bool announceOld = !Down(SurfaceKey::kShift) && TreeDisplay() != old;
        Announce(announceOld ? old : -1);
        m_faderDisplay = false;
        const bool onTree = m_route[0] < m_d.trees.size() && m_d.trees[m_route[0]].key26 != 0;
        // Brings the switch LED in line with the tree reached, since ChangeLcdPage selects trees
        // by that LED.
        SetKeyLed(SurfaceKey::kWindowSwitch, onTree ? kLedOn : kLedOff);
    }
}

void CRemoteCtrlMng::DispCurrentWindow()
{
    DispWindow(CurrentWindow());
    m_faderDisplay = false;
    m_lcd.ResetSegmentWidths();
}

namespace {

void Place(QByteArray* line, int column, const QByteArray& text)
{
    // Text is cut at the end of the line, so the line never grows: at column 35 of a 40-column
    // line, ten characters keep their first five. A negative column places nothing.
    const int n = std::min(int(text.size()), int(line->size()) - column);
    if (column >= 0 && n > 0)
        line->replace(column, n, text.left(n));
}

}  // namespace

// Builds both lines completely before sending either, so a field that fails leaves the display as
// it was.
bool CRemoteCtrlMng::DispWindow(int window)
{
    if (window < 0 || window >= int(m_d.windows.size()))
        return false;
    const WINDOW_INFO& info = m_d.windows[size_t(window)];
    QByteArray upper(CLcdDisplay::kLineLength, ' ');
    QByteArray lower(CLcdDisplay::kLineLength, ' ');
    if (info.mixer) {
        const DISP_MODE_LINES& lines = info.mixer->modes[m_displayMode ? 1 : 0];
        for (const CONST_STR_INFO& c : lines.constants) {
            // Bank -1 belongs to every bank; other entries are drawn only while their bank is
            // shown.
            if (c.bank != -1 && c.bank != m_bank)
                continue;
            if (c.text.isEmpty())
                return false;
            Place(&upper, m_lcd.LcdColumn(c.segment, CLcdDisplay::kUpperLine, 0), c.text);
        }
        for (const VARIA_STR_INFO& v : lines.variables) {
            if (v.bank != -1 && v.bank != m_bank)
                continue;
            QByteArray text;
            if (!FieldText(v, false, &text))
                return false;
            Place(&lower, m_lcd.LcdColumn(v.segment, CLcdDisplay::kLowerLine, 0), text);
        }
    } else if (info.edit) {
        // Name mode puts the title above and the parameter names below; otherwise the names are
        // above and their values below.
        const bool nameMode = m_displayMode != 0;
        if (nameMode)
            Place(&upper, m_lcd.LcdColumn(info.edit->titleSegment, CLcdDisplay::kUpperLine, 0),
                  info.edit->title.toLatin1());
        for (const PARAM_STR_INFO& p : info.edit->lines) {
            QByteArray name;
            QByteArray value;
            // Values are fetched only when they will be drawn, so an unreadable value does not
            // stop name mode.
            if (!FieldText(p, true, &name) || (!nameMode && !FieldText(p, false, &value)))
                return false;
            // The upper line's column serves both lines, which keeps each value under its name.
            const int column = m_lcd.LcdColumn(p.segment, CLcdDisplay::kUpperLine, 0);
            Place(nameMode ? &lower : &upper, column, name);
            if (!nameMode)
                Place(&lower, column, value);
        }
    } else {
        return false;
    }
    SendLcd(m_lcd.MakeLcdMsg(0, CLcdDisplay::kUpperLine, true, upper.constData(), int(upper.size())));
    SendLcd(m_lcd.MakeLcdMsg(0, CLcdDisplay::kLowerLine, true, lower.constData(), int(lower.size())));
    return true;
}

// Sends the lower line alone, built from current values, and leaves the upper line as it stands.
bool CRemoteCtrlMng::DispWindowValues()
{
    const int window = CurrentWindow();
    if (window < 0)
        return false;
    const WINDOW_INFO& info = m_d.windows[size_t(window)];
    QByteArray lower(CLcdDisplay::kLineLength, ' ');
    // Multi-edit fields keep the columns of their names in the upper line.
    const int columns = info.edit ? CLcdDisplay::kUpperLine : CLcdDisplay::kLowerLine;
    const auto place = [&](const FIELD_LINE& line) {
        QByteArray text;
        // One failing field ends the whole update before anything is sent or scheduled.
        if (!FieldText(line, false, &text))
            return false;
        Place(&lower, m_lcd.LcdColumn(line.segment, columns, 0), text);
        return true;
    };
    if (info.edit) {
        for (const PARAM_STR_INFO& p : info.edit->lines)
            if (!place(p))
                return false;
    } else if (info.mixer) {
        // Takes the variables of the first mode whatever m_displayMode says.
        for (const VARIA_STR_INFO& v : info.mixer->modes[0].variables)
            if ((v.bank == -1 || v.bank == m_bank) && !place(v))
                return false;
    } else {
        return false;
    }
    SendLcd(m_lcd.MakeLcdMsg(0, CLcdDisplay::kLowerLine, true, lower.constData(), int(lower.size())));
    // After the display time the window is drawn in full, which brings back the lines of the
    // current display mode.
    ScheduleRefresh(kSurfaceRefreshWindow, -1);
    return true;
}
