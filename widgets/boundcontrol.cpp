/*
 * Carries values between the memory API and a control. A memory alert enters through process,
 * which drops it when the control may not refresh, re-posts it when called off the GUI thread, and
 * otherwise brings show state, range and value up to date in that order. User edits go the other
 * way through writeUserValue, which refuses while the control is silent, so a refresh that moves
 * the widget is not written back as an edit.
 */
#include "widgets/boundcontrol.h"

#include "memapi/memsilenthelper.h"
#include "memapi/paraminfo.h"
#include "utilities/systemhelpers.h"

#include <QDataStream>

CBoundControl::CBoundControl(QWidget* self)
    : self_(self)
{
}

CBoundControl::~CBoundControl() = default;

void CBoundControl::detachFromMemAPI()
{
    setMemAPI(nullptr);
    setConnected(false);
}

bool CBoundControl::mayRefresh() const { return memAPIReady(); }

void CBoundControl::beforeRepost(int, uint32_t) {}

void CBoundControl::applyRange(int, int) {}

bool CBoundControl::repostedOffGuiThread()
{
    if (NS_Utilities::mainThreadRunning())
        return false;
    // The event is given the control only: data, operation and extra are not handed on, so
    // beforeRepost is the last place that sees them.
    MAPI_postObserverEvent(memAPI(), this);
    return true;
}

void CBoundControl::process(const uint8_t* data, int operation, uint32_t extra)
{
    if (!mayRefresh())
        return;
    if (!NS_Utilities::mainThreadRunning())
        beforeRepost(operation, extra);
    if (repostedOffGuiThread())
        return;
    setWidgetShowState(self_);
    if (hasRange()) {
        IMemAPI* api = memAPI();
        // Taking a new range can move the value; with the counter raised that move does not count
        // as a user's edit.
        ++silentCounter();
        applyRange(api->MAPI_minValue(element, parameter, instance, nullptr),
                   api->MAPI_maxValue(element, parameter, instance, nullptr));
        --silentCounter();
    }
    const int value = valueForOperation(data, operation);
    TMemSilentHelper silent(silentCounter(), operation);
    applyValue(value, operation, extra);
}

int CBoundControl::valueForOperation(TMemProxy& source, const uint8_t* data, int operation)
{
    IMemAPI* api = source.memAPI();
    const int16_t element = source.element, parameter = source.parameter, instance = source.instance;
    const int current = api->MAPI_getValue(element, parameter, instance, 0, nullptr);
    auto* stream = reinterpret_cast<QDataStream*>(const_cast<uint8_t*>(data));
    switch (operation) {
    case Default:
        return api->MAPI_defaultValue(element, parameter, instance, false, nullptr);
    case AltDefault: {
        HRESULT error = S_OK;
        const int alternative = api->MAPI_defaultValue(element, parameter, instance, true, &error);
        // Any answer other than S_OK means there is no usable alternative, and the ordinary
        // default is shown instead.
        if (error == S_OK)
            return alternative;
        return api->MAPI_defaultValue(element, parameter, instance, false, nullptr);
    }
    case Paste: {
        if (!stream)
            return current;
        const TParamInfoReader reader(stream);
        // A record that is invalid or belongs to an incompatible parameter leaves the current
        // value in place.
        if (reader.isValid() && api->MAPI_pasteCompatible(element, parameter, reader.identity(), nullptr))
            return reader.value();
        return current;
    }
    case Copy:
        TParamInfoWriter(source, current, stream, -1);
        return current;
    default:
        return current;
    }
}

bool CBoundControl::writeUserValue(int value)
{
    if (!memAPIReady() || isSilent())
        return false;
    IMemAPI* api = memAPI();
    api->MAPI_setValue(element, parameter, instance, value, api->MAPI_writeFlags(nullptr), 1);
    return true;
}

QString CBoundControl::valueText(int value, int tableId, QPixmap* image, int flag, bool withAddress)
{
    QString text;
    if (!memAPIReady())
        return text;
    // The instance is sent with firstInstance added; without withAddress, element and parameter go
    // as 0.
    memAPI()->MAPI_valueText(static_cast<int16_t>(instance + firstInstance), tableId, &text, image, value, flag,
                             withAddress ? element : int16_t(0), withAddress ? parameter : int16_t(0));
    return text;
}

bool CBoundControl::valueOfTypedNumber(double number, int tableId, int* value)
{
    if (!memAPIReady())
        return false;
    *value = memAPI()->MAPI_valueFromDisplay(tableId, static_cast<float>(number), nullptr);
    // This method only converts; the caller sets the value afterwards, so the undo save is asked
    // for while the old value still stands.
    if (isUndoEnable())
        memAPI()->MAPI_save4undo(this);
    return true;
}
