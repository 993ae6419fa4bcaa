// The voice data interface's compare mode: the edit buffer is put aside while it shows the
// current voice as stored, and comes back when the mode ends. The dialogs add-on sends the
// voice shown each time.
#include "console/api/terlaimemapiqobject.h"

#include "console/api/editbufferlinks.h"
#include "console/memory/synthmemory.h"
#include "utilities/dialogfeatures.h"
#include "utilities/iclientservices.h"
#include "utilities/windowkinds.h"

namespace {

// The edits live in the multi map's blocks, the voice map keeps the image put aside.
void PutEditsAside(CSynthMemory& facade, int category, int voice)
{
    CPrmCtrl* voices = facade.VoiceMap();
    const VCEMEM_INFO* info = voices ? voices->GetCategoryRecord(category) : nullptr;
    if (!info)
        return;
    if (CPrmCtrl* multi = facade.MultiMap())
        CopyCategoryBlocks(*multi, *voices, *info);
    voices->VceMem().GetEditVoiceImage(nullptr, false);
    facade.LoadVoice(category, voice);
}

void BringEditsBack(CSynthMemory& facade, int category)
{
    CPrmCtrl* voices = facade.VoiceMap();
    const VCEMEM_INFO* info = voices ? voices->GetCategoryRecord(category) : nullptr;
    if (!info)
        return;
    voices->VceMem().SetEditVoiceImage(nullptr, false);
    if (CPrmCtrl* multi = facade.MultiMap())
        CopyCategoryBlocks(*voices, *multi, *info);
}

} // namespace

bool TerlaIMemAPIQObject::compareMode()
{
    bool on = false;
    withFacade([&on](CSynthMemory& facade) { on = facade.CompareMode(); });
    return on;
}

void TerlaIMemAPIQObject::setCompareMode(bool on)
{
    IClientServices* services = clientServices();
    if (!services)
        return;
    if (on != compareMode()) {
        // Name changes that the swap sets off are not written back as edits.
        nameWriteGuard_ = true;
        withFacade([on](CSynthMemory& facade) { facade.SetCompareMode(on); });
        short category = 0, voice = 0;
        bool known = false;
        currentVoice(&category, &voice, &known);
        QWidget* window = nullptr;
        if (on) {
            services->UI_openFeature(&DialogsWindowKind, DF_MonitorVoice, &window, nullptr, true);
            if (known)
                withFacade([=](CSynthMemory& facade) {
                    PutEditsAside(facade, category, voice);
                    ApplyEditBufferLinks(facade);
                });
        } else {
            if (known)
                withFacade([=](CSynthMemory& facade) { BringEditsBack(facade, category); });
            services->UI_openFeature(&DialogsWindowKind, DF_MonitorEditVoice, &window, nullptr, true);
            withFacade([](CSynthMemory& facade) { ApplyEditBufferLinks(facade); });
        }
        // The observers hear of the swap (on this thread, at once) while the guard holds.
        notifyAllObservers();
        nameWriteGuard_ = false;
        emit editBufferLoaded(kWholeEditBuffer, kWholeEditBuffer);
    }
    emit enterCompareMode(on);
}
