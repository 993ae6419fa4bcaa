// Reading and writing the one parameter a dialog works on.
#include "addons/dialogs/voices/parameteraddress.h"

namespace {
// Turns a name into an element, parameter and instance, then hands those numbers to the memory API
// for reads, writes and display texts. Each access first checks the API pointer and valid(), so a
// failed resolve() ends in quiet defaults instead of a call. The address keeps no API pointer; the
// caller passes one in each time.
constexpr int32_t kDisplayTextKind = 0;
constexpr int32_t kUserEditMode = 1;
} // namespace

ParameterAddress ParameterAddress::resolve(IMemAPI* api, const QString& name)
{
    // All three fields start at -1, and a failed lookup returns them that way.
    ParameterAddress address;
    if (!api)
        return address;
    IMemAPI::TAddressList list;
    if (api->MAPI_resolveNamedAddress(&list, name) != S_OK || list.entries.empty())
        return address;
    const IMemAPI::TSingleAddress& first = list.entries.front();
    address.element = first.element;
    address.parameter = first.parameter;
    address.instance = first.instance;
    return address;
}

ParameterAddress ParameterAddress::withInstance(int newInstance) const
{
    ParameterAddress address = *this;
    // Narrowed to 16 bits; a negative result makes the copy invalid, so reads give 0 and writes do
    // nothing.
    address.instance = int16_t(newInstance);
    return address;
}

int32_t ParameterAddress::value(IMemAPI* api) const
{
    return api && valid() ? api->MAPI_getValue(element, parameter, instance, 0, nullptr) : 0;
}

int32_t ParameterAddress::minValue(IMemAPI* api) const
{
    return api && valid() ? api->MAPI_minValue(element, parameter, instance, nullptr) : 0;
}

int32_t ParameterAddress::maxValue(IMemAPI* api) const
{
    return api && valid() ? api->MAPI_maxValue(element, parameter, instance, nullptr) : 0;
}

void ParameterAddress::read(IMemAPI* api, int& current, int& minimum, int& maximum) const
{
    // The caller's three variables keep their old values here, so they need sensible ones
    // beforehand.
    if (!api || !valid())
        return;
    current = value(api);
    minimum = minValue(api);
    maximum = maxValue(api);
}

void ParameterAddress::write(IMemAPI* api, int32_t newValue) const
{
    if (api && valid())
        api->MAPI_setValue(element, parameter, instance, newValue, 0, kUserEditMode);
}

QString ParameterAddress::valueText(IMemAPI* api, int32_t of) const
{
    QString text;
    if (api && valid())
        api->MAPI_valueText(instance, kDisplayTextKind, &text, nullptr, of, 0, element, parameter);
    return text;
}
