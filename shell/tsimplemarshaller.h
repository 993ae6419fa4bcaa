#pragma once
// The record of a call that a host thread hands to the GUI thread: its target, its result
// and whether the GUI thread has performed it yet.
#include "appserver/marshallevent.h"
#include "platform/unknown.h"

#include <QObject>

#include <condition_variable>
#include <mutex>

class TSimpleMarshaller : public QObject {
public:
    // How long a caller waits for the GUI thread to perform a call it waits for.
    static constexpr int WaitLimitMs = 60000;
    // What a wait answers when the GUI thread did not perform the call in time.
    static constexpr HRESULT TimedOut = HResultFromWin32(1460); // ERROR_TIMEOUT

    // With hold, the record holds a reference on a non-null target while it lives. The record
    // moves to the GUI thread, which deletes it.
    TSimpleMarshaller(IUnknown* target, bool hold);
    ~TSimpleMarshaller() override;

    TSimpleMarshaller(const TSimpleMarshaller&) = delete;
    TSimpleMarshaller& operator=(const TSimpleMarshaller&) = delete;

    // Posts the record with the callback that performs the call on the GUI thread; false when
    // there is no dispatcher to take it.
    bool post(TMarshallEvent::VoidCall dispatch);
    // post, then waitForCompletion; E_FAIL (and the record goes) when it could not be posted.
    HRESULT call(TMarshallEvent::VoidCall dispatch, bool async, int limitMs = WaitLimitMs);
    // On the GUI thread itself E_FAIL at once. Async: the result when the call was already
    // performed, else S_OK. Otherwise waits up to limitMs for the call: its result, or
    // TimedOut. The record is then handed to the GUI thread for deletion.
    HRESULT waitForCompletion(bool async, int limitMs = WaitLimitMs);

    IUnknown* target() const { return m_target; }
    // The GUI thread's callback reports the call's result.
    void complete(HRESULT result);
    bool performed() const;

private:
    HRESULT m_result = S_OK;
    IUnknown* const m_target;
    const bool m_hold;
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    int32_t m_doneCount = 0;
};
