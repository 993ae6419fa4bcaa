#pragma once
// The client services the mixer's tests hand it: every feature request is recorded and
// answered as missing, and the active window is the test's to choose.
#include "utilities/tests/absentservices.h"

#include <QUuid>

#include <vector>

class RecordingServices : public AbsentServices {
public:
    struct Request {
        QUuid kind;
        int feature;
    };
    std::vector<Request> requests;
    QWidget* active = nullptr;

    HRESULT UI_openFeature(const QUuid* addOnId, int featureId, QWidget** out, const RECT*, bool) override
    {
        requests.push_back({addOnId ? *addOnId : QUuid(), featureId});
        if (out)
            *out = nullptr;
        return E_FAIL;
    }
    HRESULT UI_activeWindow(QWidget** out) override
    {
        *out = active;
        return active ? S_OK : E_FAIL;
    }
};
