#pragma once
// A call posted to the GUI thread: a target, a plain callback and up to three arguments.
#include "rack_xdk21_qtkvbserver_export.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

// A target that also derives from this is held by a plain pointer instead of a guarded one.
class RACK_XDK21_QTKVBSERVER_EXPORT IWithoutProtection {
public:
    virtual ~IWithoutProtection();
};

class RACK_XDK21_QTKVBSERVER_EXPORT TMarshallEvent : public QEvent {
public:
    // The target must be alive while the event is made; after that it may go before delivery.
    // The event types are the call shapes.
    enum CallShape {
        MarshallCallVoid = 1256,
        MarshallCallInt = 1257,
        MarshallCallUInt = 1258,
        MarshallCallObject = 1259,
        MarshallCallInt3 = 1260,
        MarshallCallString = 1261,
    };

    using VoidCall = void (*)(QObject* target);
    using IntCall = void (*)(QObject* target, int value);
    using UIntCall = void (*)(QObject* target, unsigned int value);
    using ObjectCall = void (*)(QObject* target, QObject* other);
    using Int3Call = void (*)(QObject* target, int first, int second, int third);
    using StringCall = void (*)(QObject* target, QString* text);

    TMarshallEvent(QObject* target, VoidCall callback);
    TMarshallEvent(QObject* target, IntCall callback, int value);
    TMarshallEvent(QObject* target, UIntCall callback, unsigned int value);
    // `other` is guarded too: the callback gets null when it was deleted before delivery.
    TMarshallEvent(QObject* target, ObjectCall callback, QObject* other);
    TMarshallEvent(QObject* target, Int3Call callback, int first, int second, int third);
    // Takes ownership of `text`, which must come from new and is deleted with the event.
    TMarshallEvent(QObject* target, StringCall callback, QString* text);
    ~TMarshallEvent() override;

    TMarshallEvent(const TMarshallEvent&) = delete;
    TMarshallEvent& operator=(const TMarshallEvent&) = delete;

    // Makes the call; the dispatcher calls it on the GUI thread, nothing else does.
    void process();

    static bool isMarshallType(QEvent::Type type);

private:
    TMarshallEvent(CallShape shape, QObject* target);

    QPointer<QObject> m_guardedTarget;
    QObject* m_plainTarget = nullptr;
    union {
        VoidCall voidCall;
        IntCall intCall;
        UIntCall uintCall;
        ObjectCall objectCall;
        Int3Call int3Call;
        StringCall stringCall;
    } m_callback {};
    union {
        int asInt;
        unsigned int asUInt;
    } m_first {};
    int m_second = 0;
    int m_third = 0;
    std::unique_ptr<QPointer<QObject>> m_other;
    std::unique_ptr<QString> m_text;
};
