#pragma once
// The shell's services as the console's tests hand them to the memory API: feature
// requests, window searches and closes are recorded; no feature opens a window, and a
// search finds what the test placed.
#include "utilities/tests/absentservices.h"

#include <QUuid>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class RecordingServices : public AbsentServices {
public:
    using Window = std::pair<QUuid, int>;

    // Runs inside each feature request, as the feature's own work would.
    std::function<void()> onOpen;
    std::vector<Window> opened;
    std::vector<Window> searched;
    std::vector<QWidget*> closed;

    // A window of that kind and index; the handle is a token the code under test only
    // passes back, never a widget (the tests run without a GUI application).
    QWidget* place(const QUuid& kind, int index)
    {
        auto* token = reinterpret_cast<QWidget*>(uintptr_t(0x1000 + 0x10 * (placed_.size() + 1)));
        placed_[{kind, index}] = token;
        return token;
    }

    HRESULT UI_openFeature(const QUuid* addOnId, int featureId, QWidget** out, const RECT*, bool) override
    {
        *out = nullptr;
        opened.emplace_back(addOnId ? *addOnId : QUuid(), featureId);
        if (onOpen)
            onOpen();
        return E_FAIL;
    }
    HRESULT UI_findWindow(const QUuid* addOnId, int windowIndex, QWidget** out) override
    {
        *out = nullptr;
        searched.emplace_back(*addOnId, windowIndex);
        const auto found = placed_.find({*addOnId, windowIndex});
        if (found != placed_.end())
            *out = found->second;
        return S_OK;
    }
    HRESULT UI_closeWindows(QWidget* window) override
    {
        closed.push_back(window);
        return S_OK;
    }

private:
    std::map<Window, QWidget*> placed_;
};
