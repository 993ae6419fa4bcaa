#pragma once
// The host's notifications: a change of its MIDI ports makes every port object re-read its
// ports; anything else goes to the memory API.
#include "host/hostinterfaces.h"
#include "shell/aggregatedobject.h"

class CompIHXInitialise;

class CompIHXNotificationSink : public TAggregatedObject<IHXNotificationSink> {
public:
    explicit CompIHXNotificationSink(IUnknown* outer);
    ~CompIHXNotificationSink() override;

    HRESULT OnHostNotification(const GUID* id) override;

    // Re-reads every port object's ports and selects its ports again; S_OK when there was one.
    HRESULT refreshAllPorts();

private:
    CompIHXInitialise* root() const;
};
