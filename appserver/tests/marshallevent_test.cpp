/*
 * Checks that an event built from a target, a callback and arguments hands exactly these to the
 * callback when process() runs. The callbacks write to the global seen, which each round resets
 * first. One test goes through the argument shapes and their event types, the other deletes the
 * objects before the event is processed.
 */
#include "appserver/marshallevent.h"

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// What the last callback saw.
struct Seen {
    QObject* target = nullptr;
    std::vector<long long> values;
    QObject* other = nullptr;
    QString text;
    int calls = 0;
};
// Being global, it can be written by callbacks that capture nothing.
Seen seen;

void record(QObject* target, std::vector<long long> values)
{
    seen.target = target;
    seen.values = std::move(values);
    ++seen.calls;
}

struct ShapeCase {
    const char* name;
    // A std::function, because the object row captures other.
    std::function<TMarshallEvent*(QObject* target)> make;
    int type;
    std::vector<long long> values;
};

} // namespace

TEST(MarshallEvent, EachShapeCarriesItsArgumentsToItsCallback)
{
    QObject target;
    QObject other;
    // The type numbers are pinned, so renumbering the shapes fails here. The uint row expects
    // 4294967280, which would come out as -16 if the value passed through a signed int.
    const std::vector<ShapeCase> cases = {
        {"void", [](QObject* t) { return new TMarshallEvent(t, [](QObject* o) { record(o, {}); }); }, 1256, {}},
        {"int", [](QObject* t) { return new TMarshallEvent(t, [](QObject* o, int v) { record(o, {v}); }, -5); }, 1257, {-5}},
        {"uint", [](QObject* t) { return new TMarshallEvent(t, [](QObject* o, unsigned int v) { record(o, {v}); }, 0xFFFFFFF0u); },
            1258, {0xFFFFFFF0ll}},
        {"int3", [](QObject* t) { return new TMarshallEvent(t, [](QObject* o, int a, int b, int c) { record(o, {a, b, c}); }, 1, -2, 3); },
            1260, {1, -2, 3}},
        {"object", [&other](QObject* t) { return new TMarshallEvent(t, [](QObject* o, QObject* x) { record(o, {}); seen.other = x; }, &other); },
            1259, {}},
        {"string", [](QObject* t) { return new TMarshallEvent(t, [](QObject* o, QString* s) { record(o, {}); seen.text = *s; }, new QString("Port 1")); },
            1261, {}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        seen = Seen();
        TMarshallEvent* event = c.make(&target);
        EXPECT_EQ(static_cast<int>(event->type()), c.type);
        event->process();
        delete event;
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.target, &target);
        EXPECT_EQ(seen.values, c.values);
    }
    // The loop compares only type, target and values, so the object and string payloads are
    // checked here.
    seen = Seen();
    TMarshallEvent objectEvent(&target, [](QObject*, QObject* x) { seen.other = x; }, &other);
    objectEvent.process();
    EXPECT_EQ(seen.other, &other);
    TMarshallEvent stringEvent(&target, [](QObject*, QString* s) { seen.text = *s; }, new QString("Port 1"));
    stringEvent.process();
    EXPECT_EQ(seen.text, QStringLiteral("Port 1"));
}

TEST(MarshallEvent, DeletedTargetAndOtherArriveAsNull)
{
    auto* target = new QObject;
    auto* other = new QObject;
    TMarshallEvent objectEvent(target, [](QObject* o, QObject* x) { seen.target = o; seen.other = x; ++seen.calls; }, other);
    delete target;
    delete other;
    seen = Seen();
    // A reset Seen already holds null, so both pointers get a non-null marker, never dereferenced,
    // to prove that the callback wrote the nulls.
    seen.target = seen.other = reinterpret_cast<QObject*>(1);
    objectEvent.process();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.target, nullptr);
    EXPECT_EQ(seen.other, nullptr);
}
