#pragma once
// A fixture for tests that need a QApplication (each test runs in a process of its own).
#include <QApplication>
#include <QElapsedTimer>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

class WithApplication : public ::testing::Test {
protected:
    // Runs work on another thread while this one keeps serving events, so the work may
    // wait for the GUI thread.
    template <typename Work>
    void runOnWorker(Work work)
    {
        std::atomic<bool> finished{false};
        std::thread worker([&] {
            work();
            finished = true;
        });
        QElapsedTimer limit;
        limit.start();
        while (!finished && limit.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        worker.join();
        ASSERT_TRUE(finished);
    }

    int m_argc = 0;
    QApplication m_app{m_argc, nullptr};
};
