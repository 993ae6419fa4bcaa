// The voice data interface's edit buffer: the drum key being edited, the voice selection
// waiting for the device, the links applied again, the nested holds, and the board
// editors that close when the board changes.
#include "console/api/terlaimemapiqobject.h"

#include "console/api/editbufferlinks.h"
#include "console/memory/synthmemory.h"
#include "utilities/iclientservices.h"
#include "utilities/windowkinds.h"

#include <QUuid>

namespace {

// The pending selection's first when it names no voice.
constexpr int kNoPendingVoice = -2;

struct BoardEditorWindows {
    const QUuid& kind;
    int last;
};

// Each kind's windows are numbered from 1.
const BoardEditorWindows kBoardEditors[] = {
    {BoardEditorWindowKindA, 4},
    {BoardEditorWindowKindB, 28},
    {BoardEditorWindowKindC, 1},
    {BoardEditorWindowKindD, 4},
};

} // namespace

void TerlaIMemAPIQObject::setDrumKeyNote(int note)
{
    drumKeyNote_ = note;
    emit signalDrumKeyNoteChange(note);
}

int TerlaIMemAPIQObject::drumKeyNote()
{
    return drumKeyNote_;
}

bool TerlaIMemAPIQObject::setPendingSelection(int first, int second, int third, bool force)
{
    const std::array<int, 3> selection {first, second, third};
    if (!force && selection == pendingSelection_)
        return false;
    pendingSelection_ = selection;
    return first != kNoPendingVoice;
}

void TerlaIMemAPIQObject::pendingSelection(int* first, int* second, int* third)
{
    if (first)
        *first = pendingSelection_[0];
    if (second)
        *second = pendingSelection_[1];
    if (third)
        *third = pendingSelection_[2];
}

void TerlaIMemAPIQObject::transmitEditBuffer(bool requested)
{
    const int note = drumKeyNote_;
    withFacade([note](CSynthMemory& facade) { ApplyWaveBankLinks(facade, note); });
    if (requested)
        emit editBufferLoaded(kWholeEditBuffer, kWholeEditBuffer);
    else
        emit editBufferLoaded(kUnknownEditVoice, kUnknownEditVoice);
    notifyAllObservers();
}

// More releases than holds leave the flag as it was until the holds catch up.
void TerlaIMemAPIQObject::holdEditBuffer(bool hold)
{
    holdEditBufferCount_ += hold ? 1 : -1;
    if (holdEditBufferCount_ < 0)
        return;
    const bool held = holdEditBufferCount_ > 0;
    withFacade([held](CSynthMemory& facade) {
        if (CPrmCtrl* map = facade.VoiceMap())
            map->SetHoldFlag(held);
    });
}

void TerlaIMemAPIQObject::closeBoardEditors()
{
    IClientServices* services = clientServices();
    if (!services)
        return;
    std::optional<int> board;
    withFacade([&board](CSynthMemory& facade) {
        if (CPrmCtrl* map = facade.VoiceMap())
            board = map->BoardModeValue();
    });
    if (!board || board == editorsBoard_)
        return;
    const bool first = !editorsBoard_;
    editorsBoard_ = board;
    if (first)
        return;
    for (const BoardEditorWindows& editor : kBoardEditors) {
        for (int index = 1; index <= editor.last; ++index) {
            QWidget* window = nullptr;
            if (services->UI_findWindow(&editor.kind, index, &window) == S_OK && window)
                services->UI_closeWindows(window);
        }
    }
}
