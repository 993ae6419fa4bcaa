#pragma once
// Runs a function on the GUI thread through a marshalled call and waits for it.
#include "appserver/appserver.h"
#include "appserver/marshallevent.h"

#include <QCoreApplication>
#include <QObject>

#include <chrono>
#include <functional>
#include <future>

class GuiJob : public QObject {
public:
    explicit GuiJob(std::function<void()> work)
        : m_work(std::move(work))
    {
        moveToThread(QCoreApplication::instance()->thread());
    }

    static void run(QObject* target)
    {
        auto* job = dynamic_cast<GuiJob*>(target);
        if (!job)
            return;
        job->m_work();
        job->m_done.set_value();
        delete job;
    }

    std::future<void> done() { return m_done.get_future(); }

private:
    std::function<void()> m_work;
    std::promise<void> m_done;
};

constexpr auto GuiWaitLimit = std::chrono::seconds(10);

// True when the work ran on the GUI thread within the limit.
inline bool runOnGui(std::function<void()> work)
{
    auto* job = new GuiJob(std::move(work));
    std::future<void> done = job->done();
    if (!CAppServer::post(new TMarshallEvent(job, GuiJob::run)))
        return false;
    return done.wait_for(GuiWaitLimit) == std::future_status::ready;
}
