#pragma once
// Addresses of a parameter map whose values changed and whose observers have not been
// told yet. Writers queue from any thread; the memory API's notification task drains.
#include "rack_xdk21_console_export.h"

#include <QRecursiveMutex>

#include <functional>
#include <map>

class RACK_XDK21_CONSOLE_EXPORT CChangeQueue {
public:
    // (high, middle, low) packed as high << 20 | low << 8 | middle.
    static int Key(int high, int middle, int low) { return high << 20 | low << 8 | (middle & 0xFF); }

    // Called, outside the queue's lock, when a key becomes pending.
    void SetAlert(std::function<void()> alert);

    void Queue(int high, int middle, int low);
    // The next pending address after the last one given, going round; false when none.
    bool Next(int* high, int* middle, int* low);

    int PendingCount() const;

private:
    // Keys are only ever cleared, never erased, so the cursor stays valid and draining
    // goes round from where it stopped.
    std::map<int, bool> m_keys;
    std::map<int, bool>::iterator m_cursor = m_keys.end();
    int m_pending = 0;
    mutable QRecursiveMutex m_mutex;
    std::function<void()> m_alert;
};
