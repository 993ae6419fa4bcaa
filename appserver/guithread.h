#pragma once
// The thread that runs this library's own QApplication.
//
// Qt takes the first thread that runs an application as its main thread for good, so the
// thread is kept for the life of the process: after its application has been destroyed it
// waits until a later start asks for a new one.
#include <condition_variable>
#include <mutex>
#include <thread>

class GuiThread {
public:
    // How long a creator waits for the application to stand, and a restart for the old one to go.
    static constexpr int StartLimitMs = 10000;
    static constexpr int EndLimitMs = 10000;

    static GuiThread& instance();

    // Has the thread build an application and its dispatcher, and waits until both stand.
    bool startApplication();
    // Waits until the application that the thread runs has been destroyed; false on time-out.
    bool waitApplicationGone();

private:
    GuiThread() = default;
    void run();
    void runApplication();

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_startRequested = false;
    bool m_applicationAlive = false;
};
