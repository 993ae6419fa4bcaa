/*
 * Appends progress and error callbacks to one list, which keeps the order between the two kinds. A
 * mutex guards the list, so a callback may arrive on another thread while the test reads. Readers
 * work on a copy.
 */
#pragma once
// The host's recall progress sink as a test sees it: every call, in order.
#include "host/hostinterfaces.h"

#include <QString>

#include <mutex>
#include <vector>

class RecordingRecallSink final : public IHXRecallProgress {
public:
    struct Call {
        bool error = false;
        int32_t done = 0;
        int32_t total = 0;
        QString text;
        bool nullText = false;
        int32_t code = 0;
    };

    void Progress(int32_t, int32_t done, int32_t total, const char16_t* text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A null text and an empty one both end up as an empty QString, so nullText is what tells
        // them apart.
        m_calls.push_back({false, done, total, text ? QString::fromUtf16(text) : QString(), text == nullptr, 0});
    }
    void Error(int32_t, int32_t code) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back({true, 0, 0, QString(), true, code});
    }
    std::vector<Call> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    std::vector<int32_t> percents() const
    {
        std::vector<int32_t> out;
        // calls() locks and returns a copy, so this method must not take the non-recursive mutex
        // itself.
        for (const Call& c : calls()) {
            if (!c.error)
                out.push_back(c.done);
        }
        return out;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};
