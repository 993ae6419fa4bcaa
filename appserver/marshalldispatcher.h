#pragma once
// The object on the GUI thread that marshalled calls are posted to.
#include <QObject>

class CMarshallDispatcher : public QObject {
public:
    CMarshallDispatcher() = default;

    // Runs marshalled calls and swallows every other event.
    bool event(QEvent* e) override;
};
