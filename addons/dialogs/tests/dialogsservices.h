#pragma once
// The client services the dialogs add-on's tests hand it: feature requests, port refreshes
// and top-level closes are recorded; a found window is the test's to choose.
#include "utilities/tests/absentservices.h"

#include <QUuid>

#include <utility>
#include <vector>

class DialogsServices : public AbsentServices {
public:
    struct Request {
        QUuid kind;
        int feature;
        bool geometry;
        bool activate;
    };
    std::vector<Request> requests;
    int refreshes = 0;
    int closes = 0;
    QWidget* found = nullptr;
    std::vector<std::pair<QUuid, int>> findRequests;

    HRESULT UI_openFeature(const QUuid* addOnId, int featureId, QWidget** out, const RECT* geometry,
                           bool activate) override
    {
        requests.push_back({addOnId ? *addOnId : QUuid(), featureId, geometry != nullptr, activate});
        if (out)
            *out = nullptr;
        return E_FAIL;
    }
    HRESULT UI_findWindow(const QUuid* addOnId, int windowIndex, QWidget** out) override
    {
        findRequests.push_back({addOnId ? *addOnId : QUuid(), windowIndex});
        *out = found;
        return found ? S_OK : E_FAIL;
    }
    HRESULT UI_refreshMidiPorts() override
    {
        ++refreshes;
        return S_OK;
    }
    HRESULT UI_closeTopLevel() override
    {
        ++closes;
        return S_OK;
    }
};
