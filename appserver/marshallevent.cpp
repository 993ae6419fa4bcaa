/*
 * Packs a target, a plain callback and its arguments into a QEvent whose type doubles as the
 * call's shape. Each public constructor delegates to the private one for shape and target, then
 * fills the union member that belongs to that shape, and process() reads back the same member. The
 * event owns its string and its guards, so they go with it whether or not the call was made.
 */
#include "appserver/marshallevent.h"

IWithoutProtection::~IWithoutProtection() = default;

TMarshallEvent::TMarshallEvent(CallShape shape, QObject* target)
    : QEvent(static_cast<QEvent::Type>(shape))
{
    // A null target fails the cast, lands in the guarded pointer and reaches the callback as null.
    if (dynamic_cast<IWithoutProtection*>(target))
        m_plainTarget = target;
    else
        m_guardedTarget = target;
}

TMarshallEvent::TMarshallEvent(QObject* target, VoidCall callback)
    : TMarshallEvent(MarshallCallVoid, target)
{
    m_callback.voidCall = callback;
}

TMarshallEvent::TMarshallEvent(QObject* target, IntCall callback, int value)
    : TMarshallEvent(MarshallCallInt, target)
{
    m_callback.intCall = callback;
    m_first.asInt = value;
}

TMarshallEvent::TMarshallEvent(QObject* target, UIntCall callback, unsigned int value)
    : TMarshallEvent(MarshallCallUInt, target)
{
    m_callback.uintCall = callback;
    m_first.asUInt = value;
}

TMarshallEvent::TMarshallEvent(QObject* target, ObjectCall callback, QObject* other)
    : TMarshallEvent(MarshallCallObject, target)
{
    m_callback.objectCall = callback;
    m_other = std::make_unique<QPointer<QObject>>(other);
}

TMarshallEvent::TMarshallEvent(QObject* target, Int3Call callback, int first, int second, int third)
    : TMarshallEvent(MarshallCallInt3, target)
{
    m_callback.int3Call = callback;
    m_first.asInt = first;
    m_second = second;
    m_third = third;
}

TMarshallEvent::TMarshallEvent(QObject* target, StringCall callback, QString* text)
    : TMarshallEvent(MarshallCallString, target)
{
    m_callback.stringCall = callback;
    m_text.reset(text);
}

TMarshallEvent::~TMarshallEvent() = default;

bool TMarshallEvent::isMarshallType(QEvent::Type type)
{
    // The shapes are consecutive, so a range test is enough: 1256 to 1261 pass, QEvent::User
    // (1000) does not. A new shape has to lie inside these bounds.
    return type >= static_cast<QEvent::Type>(MarshallCallVoid)
        && type <= static_cast<QEvent::Type>(MarshallCallString);
}

void TMarshallEvent::process()
{
    // A deleted target still gets its call, with null: the callbacks check for that.
    QObject* target = m_plainTarget ? m_plainTarget : m_guardedTarget.data();
    switch (static_cast<int>(type())) {
    case MarshallCallVoid:
        if (m_callback.voidCall)
            m_callback.voidCall(target);
        break;
    case MarshallCallInt:
        if (m_callback.intCall)
            m_callback.intCall(target, m_first.asInt);
        break;
    case MarshallCallUInt:
        if (m_callback.uintCall)
            m_callback.uintCall(target, m_first.asUInt);
        break;
    case MarshallCallObject:
        if (m_callback.objectCall)
            m_callback.objectCall(target, m_other ? m_other->data() : nullptr);
        break;
    case MarshallCallInt3:
        if (m_callback.int3Call)
            m_callback.int3Call(target, m_first.asInt, m_second, m_third);
        break;
    case MarshallCallString:
        // The event keeps the string, so the callback must copy what it needs and not delete it.
        if (m_callback.stringCall)
            m_callback.stringCall(target, m_text.get());
        break;
    default:
        break;
    }
}
