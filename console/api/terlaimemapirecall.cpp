// The host's recall operations of the memory-API object, answered through its recall.
#include "console/api/terlaimemapi.h"

#include "console/recall/recalllogic.h"
#include "host/hostinterfaces.h"
#include "utilities/iprefsquery.h"
#include "utilities/olestring.h"
#include "transport/midiproxyinout.h"

#include <QCoreApplication>

namespace {

constexpr int kDeviceChannel = 0;
constexpr int kInput = 0;
constexpr int kOutput = 1;

}  // namespace

// A channel without a proxy counts as unselected, just like one whose port GUID for that direction
// is null.
bool TerlaIMemAPI::isPortSelected(int channel, int direction)
{
    TMIDIProxyInOut* port = MAPI_portAccessor(channel);
    return port && !port->currentPortGuid(direction).isNull();
}

HRESULT TerlaIMemAPI::MAPI_startRecall(int32_t, int32_t upload, int32_t features, void* progressSink, int32_t)
{
    auto* sink = static_cast<IHXRecallProgress*>(progressSink);
    // The preferences are applied only when the input or the output is missing, and both are
    // tested again afterwards because applying them may still leave one unset.
    if (!isPortSelected(kDeviceChannel, kInput) || !isPortSelected(kDeviceChannel, kOutput))
        MAPI_applyPreferences();
    if (!isPortSelected(kDeviceChannel, kInput) || !isPortSelected(kDeviceChannel, kOutput)) {
        if (sink) {
            const QString text = QCoreApplication::translate("@default", "TERLA-RACK Editor")
                                 + QCoreApplication::translate("TerlaIMemAPI", " ports are not setup!");
            // The sink gets a bare pointer into a local string, so the text is valid only during
            // this call.
            sink->Progress(0, 0, 100, reinterpret_cast<const char16_t*>(text.utf16()));
        }
        return E_FAIL;
    }
    IPrefsQuery* prefs = MAPI_prefs();
    // Without a preferences object the recall still runs, at the default interval.
    const int interval = prefs ? prefs->PQ_get(PrefDumpTransmitInterval).toInt() : RecallLogic::kDefaultIntervalMs;
    RecallLogic* recall = recall_;
    if (!recall)
        return E_FAIL;
    return recall->startRecall(features, this, upload != 0, sink, interval) ? S_OK : E_FAIL;
}

// Every output is optional, and only the names depend on the recall object; the others are fixed
// values.
HRESULT TerlaIMemAPI::MAPI_recallStatus(int32_t* first, char16_t** names, int32_t* second, bool* flag,
                                        int32_t* progress)
{
    if (first)
        *first = -1;
    // With no recall object the caller still gets a string, made from empty text.
    if (names)
        *names = CreateOLEString(recall_ ? recall_->statusListText() : QString());
    if (second)
        *second = 0;
    if (flag)
        *flag = false;
    if (progress)
        *progress = 1;
    return S_OK;
}

HRESULT TerlaIMemAPI::MAPI_cancelRecall()
{
    if (recall_)
        recall_->cancelRecall();
    // Cancelling when there is no recall object counts as success.
    return S_OK;
}
