// What a control surface sends is outside input: any sequence of channel messages, with
// refreshes and timer ticks between them, goes to the surface manager of the shipped
// multi map and surface file, set up once. Nothing may crash, hang or read past a table.
#include "console/definitions/libraryfolder.h"
#include "console/definitions/mappaths.h"
#include "console/map/prmctrl.h"
#include "console/surface/remotectrlmng.h"
#include "transport/midiproxyinout.h"
#include "utilities/dialogs.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class NullPort : public TMIDIProxyInOut {
public:
    int read(int, const void*, bool, bool) override { return 0; }
    bool outputData(int, const void*) override { return true; }
    QUuid currentPortGuid(int) override { return QUuid(); }
    int selectPorts(const QUuid[2], int) override { return 0; }
    void setChannelInput(bool) override {}
    bool channelInput() override { return false; }
};

struct Rig {
    Rig()
    {
        NS_Utilities::setDialogHandler([](const NS_Utilities::DialogRequest& r) { return NS_Utilities::defaultDialogAnswer(r); });
        SetDataFolder(QStringLiteral(TERLA_FUZZ_DATA));
        map.OpenDefinition(CPrmCtrl::kMultiMode);
        auto owned = std::make_unique<CRemoteCtrlMng>();
        surface = owned.get();
        map.SetSurface(std::move(owned));
        ready = surface->SetupRemote(map, 1, SurfaceFolder());
        map.SetMidiPort(&port, 1);
    }
    NullPort port;
    CPrmCtrl map;
    CRemoteCtrlMng* surface = nullptr;
    bool ready = false;
};

// Statuses the surface uses, and a few it does not, chosen by the low bits of a byte.
constexpr uint8_t kStatuses[] = {0x90, 0x90, 0xB0, 0xE0, 0xE2, 0xE8, 0xE9, 0x80, 0xB1, 0xF0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Rig rig;
    if (!rig.ready)
        return 0;
    CRemoteCtrlMng* surface = rig.surface;
    // Each input starts from the surface as a full refresh leaves it.
    surface->RefreshSurface(kSurfaceRefreshAll);
    for (size_t i = 0; i + 3 <= size; i += 3) {
        const uint8_t selector = data[i];
        if (selector == 0xFF) {
            surface->Tick();
            continue;
        }
        if (selector == 0xFE) {
            surface->RefreshSurface(data[i + 1] & 1 ? kSurfaceRefreshAll : kSurfaceRefreshWindow);
            continue;
        }
        const uint8_t status = selector & 0x80 ? selector : kStatuses[selector % sizeof kStatuses];
        REMOTE_REPLY reply;
        surface->OnRemoteMidiIn(status, data[i + 1], data[i + 2], 1, &reply);
    }
    return 0;
}
