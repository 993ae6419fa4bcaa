/*
 * Provides kernel-style events on a mutex and a condition variable each, reached through a table
 * of numeric handles. A call looks its handle up under the table's lock, then works on the event
 * under the event's own lock. The shared pointer from Find keeps the event alive meanwhile, so a
 * wait does not block the table and survives a CloseHandle from another thread.
 */
#include "platform/sync.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

struct Event {
    explicit Event(bool manual, bool signalled) : manualReset(manual), signalled(signalled) {}
    std::mutex lock;
    std::condition_variable changed;
    const bool manualReset;
    bool signalled;
};

// Handles are numbers of this table rather than addresses, so a closed or foreign
// handle is refused instead of followed.
struct HandleTable {
    std::mutex lock;
    std::map<uintptr_t, std::shared_ptr<Event>> events;
    // Weak, so that a name alone does not keep an event alive.
    std::map<std::u16string, std::weak_ptr<Event>> named;
    // Starts above zero, so no handle is null, and only grows (0x1000, 0x1004, ...), so a closed
    // handle does not come to mean a newer event.
    uintptr_t nextHandle = 0x1000;
};

HandleTable& Table()
{
    // Never destroyed: a MIDI thread may still close its events while the process exits.
    static HandleTable& table = *new HandleTable;
    return table;
}

std::shared_ptr<Event> Find(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.events.find(reinterpret_cast<uintptr_t>(handle));
    return it == table.events.end() ? nullptr : it->second;
}

} // namespace

HANDLE CreateEventW(void*, BOOL manualReset, BOOL initialState, const char16_t* name)
{
    HandleTable& table = Table();
    // Held from the lookup to the insertion, so two threads creating the same name get the same
    // event.
    std::lock_guard<std::mutex> guard(table.lock);
    std::shared_ptr<Event> event;
    // Null both for a new name and for one whose event is gone; either way a new event is made
    // below.
    if (name && *name)
        event = table.named[name].lock();
    if (!event) {
        event = std::make_shared<Event>(manualReset != FALSE, initialState != FALSE);
        if (name && *name)
            table.named[name] = event;
    }
    const uintptr_t handle = table.nextHandle;
    table.nextHandle += 4;
    table.events.emplace(handle, std::move(event));
    return reinterpret_cast<HANDLE>(handle);
}

BOOL SetEvent(HANDLE handle)
{
    const std::shared_ptr<Event> event = Find(handle);
    if (!event)
        return FALSE;
    {
        // Without the lock the change could fall between a waiter's check and its sleep, and the
        // wakeup would be lost.
        std::lock_guard<std::mutex> guard(event->lock);
        event->signalled = true;
    }
    // An automatic-reset event lets one waiter through, so waking more would be pointless. With
    // nobody waiting the flag stays set for the next wait; two sets in a row still release just
    // one.
    if (event->manualReset)
        event->changed.notify_all();
    else
        event->changed.notify_one();
    return TRUE;
}

BOOL ResetEvent(HANDLE handle)
{
    const std::shared_ptr<Event> event = Find(handle);
    if (!event)
        return FALSE;
    std::lock_guard<std::mutex> guard(event->lock);
    event->signalled = false;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    const std::shared_ptr<Event> event = Find(handle);
    if (!event)
        return WAIT_FAILED;
    std::unique_lock<std::mutex> guard(event->lock);
    // Checked before sleeping and after each wakeup, so a signalled event returns at once, a time
    // of 0 merely polls, and spurious wakeups are ignored.
    const auto signalled = [&event] { return event->signalled; };
    if (milliseconds == INFINITE)
        event->changed.wait(guard, signalled);
    else if (!event->changed.wait_for(guard, std::chrono::milliseconds(milliseconds), signalled))
        return WAIT_TIMEOUT;
    // Still under the lock that saw the signal, so no second waiter can take it too.
    if (!event->manualReset)
        event->signalled = false;
    return WAIT_OBJECT_0;
}

BOOL CloseHandle(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.events.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.events.end())
        return FALSE;
    // Must come before the sweep below, or the event would still count as alive and its name would
    // stay.
    table.events.erase(it);
    // Drop names whose event has no handle left, so the table does not grow without end.
    for (auto named = table.named.begin(); named != table.named.end();)
        named = named->second.expired() ? table.named.erase(named) : std::next(named);
    return TRUE;
}
