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

// What the root advises on the host's connection point: it passes the notifications on to the
// root's sink but counts its own references, so that the host's hold on an advised sink does
// not keep the editor alive after its final release.
class NotificationForwarder : public TAggregatedObject<IHXNotificationSink> {
public:
    explicit NotificationForwarder(CompIHXNotificationSink* sink);
    HRESULT OnHostNotification(const GUID* id) override;
    // The root's sink goes; later notifications are dropped.
    void detach();

private:
    std::atomic<CompIHXNotificationSink*> m_sink;
};
