/*
 * Binds a control to one parameter of the memory API. Once an API is set and the address is marked
 * connected, connectMemAPI registers the proxy for change alerts, getInformation reads value and
 * range, and setInformation writes edits back unless the silent counter is raised. Copy, paste and
 * the two resets go through the virtual process, told apart by its operation number.
 */
#include "memapi/memproxy.h"

#include <QDataStream>
#include <QtMath>

TMemProxy::TMemProxy() = default;
TMemProxy::~TMemProxy() = default;

bool TMemProxy::autoUndoDisabled() const { return false; }

TMemProxy* TMemProxy::realMemoryProxy(QMouseEvent*) { return this; }

void TMemProxy::connectMemAPI()
{
    if (!memAPIReady())
        return;
    // Raised during the registration so that setInformation writes nothing if the control is
    // changed from within that call.
    ++silent_;
    memAPI()->MAPI_registerObserver(this, observerKey(), nullptr);
    --silent_;
}

void TMemProxy::disconnectMemAPI()
{
    // Has to come before the flag is cleared, because memAPIReady tests connected_ and would skip
    // the unregistration.
    if (memAPIReady())
        memAPI()->MAPI_unregisterObserver(this, observerKey());
    connected_ = false;
}

void TMemProxy::copyParameters(QDataStream& stream, unsigned extra)
{
    // The cast only carries the pointer: process must cast it back to QDataStream* and not read it
    // as bytes.
    process(reinterpret_cast<const uint8_t*>(&stream), 3, extra);
}

void TMemProxy::pasteParameters(const QDataStream& stream, unsigned extra)
{
    process(reinterpret_cast<const uint8_t*>(&stream), 2, extra);
}

void TMemProxy::reset2defaults(unsigned extra) { process(nullptr, 1, extra); }

void TMemProxy::reset2AltDefaults(unsigned extra) { process(nullptr, 4, extra); }

void TMemProxy::getInformation(double& value, double& lowest, double& highest, bool& known)
{
    known = memAPIReady();
    if (!known) {
        value = lowest = highest = 0;
        return;
    }
    IMemAPI* api = memAPI();
    value = api->MAPI_getValue(element, parameter, instance, 0, nullptr);
    lowest = api->MAPI_minValue(element, parameter, instance, nullptr);
    highest = api->MAPI_maxValue(element, parameter, instance, nullptr);
}

void TMemProxy::setInformation(const double& value)
{
    if (!memAPIReady() || isSilent())
        return;
    IMemAPI* api = memAPI();
    // qRound takes 63.6 to 64; the value is not clamped here.
    api->MAPI_setValue(element, parameter, instance, qRound(value), api->MAPI_writeFlags(nullptr), 1);
}

void TMemProxy::applyConnection(int) { connectMemAPI(); }

bool TMemProxy::disableAutoHide() const { return false; }

QString TMemProxy::namedAddress() const { return namedAddress_; }
void TMemProxy::setNamedAddress(const QString& name) { namedAddress_ = name; }
bool TMemProxy::isUndoEnable() const { return undoEnable_; }
void TMemProxy::setUndoEnable(bool enable) { undoEnable_ = enable; }
int TMemProxy::numDefaultKind() const { return numDefaultKind_; }
void TMemProxy::setNumDefaultKind(int kind) { numDefaultKind_ = kind; }
bool TMemProxy::disabledUI() const { return disabledUI_; }
void TMemProxy::setDisabledUI(bool disabled) { disabledUI_ = disabled; }

bool TMemProxy::memAPIReady() const { return memAPI() && connected_; }

void TMemProxy::setWidgetShowState(QWidget*) {}
