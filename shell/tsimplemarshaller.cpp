/*
 * Carries one call to the GUI thread and its result back. call posts the record and, unless async,
 * waits on a condition variable; the GUI thread's callback reports through complete, which stores
 * the result and wakes the waiter. The mutex guards the result and the count that marks it as
 * ready.
 */
#include "shell/tsimplemarshaller.h"

#include "appserver/appserver.h"
#include "utilities/systemhelpers.h"

#include <chrono>

TSimpleMarshaller::TSimpleMarshaller(IUnknown* target, bool hold)
    : m_target(target)
    , m_hold(hold && target)
{
    if (m_hold)
        m_target->AddRef();
    CAppServer::MoveToGuiThread(this);
}

TSimpleMarshaller::~TSimpleMarshaller()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_doneCount;
    }
    if (m_hold)
        m_target->Release();
}

bool TSimpleMarshaller::post(TMarshallEvent::VoidCall dispatch)
{
    return CAppServer::post(new TMarshallEvent(this, dispatch));
}

HRESULT TSimpleMarshaller::call(TMarshallEvent::VoidCall dispatch, bool async, int limitMs)
{
    if (!post(dispatch)) {
        deleteLater();
        return E_FAIL;
    }
    return waitForCompletion(async, limitMs);
}

HRESULT TSimpleMarshaller::waitForCompletion(bool async, int limitMs)
{
    // Waiting here would block the very thread that has to perform the call.
    if (NS_Utilities::mainThreadRunning()) {
        deleteLater();
        return E_FAIL;
    }
    HRESULT answer = S_OK;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate tests the count, so a call completed before the wait began returns at once
        // and a spurious wake-up goes on waiting.
        if (!async && !m_done.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return m_doneCount != 0; })) {
            qWarning("TSimpleMarshaller: the GUI thread did not perform the call within %d ms", limitMs);
            answer = TimedOut;
        } else if (m_doneCount != 0) {
            answer = m_result;
        }
    }
    // Runs on the GUI thread after the posted call, which was posted first.
    deleteLater();
    return answer;
}

void TSimpleMarshaller::complete(HRESULT result)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_result = result;
        ++m_doneCount;
    }
    m_done.notify_all();
}

bool TSimpleMarshaller::performed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_doneCount != 0;
}
