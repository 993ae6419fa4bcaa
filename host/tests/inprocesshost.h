#pragma once
// terla-host's parts in the test's process, with a home of its own and the loopback
// driver, so that a test can look at the window and reach into the editor.
#include "host/app/hostprogram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class InProcessHost : public ::testing::Test {
protected:
    static constexpr int RunLimitMs = 60000;

    InProcessHost()
    {
        qputenv("TERLA_MIDI_DRIVER", "loopback");
        qputenv("TERLA_REGISTRY", m_home.filePath(QStringLiteral("registry.json")).toLocal8Bit());
        qputenv("TERLA_SETTINGS", m_home.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
        m_options.projectFile = m_home.filePath(QStringLiteral("p.terlaproject"));
        m_options.editorLibrary = QStringLiteral(TERLA_EDITOR_LIBRARY);
        m_sinceStart.start();
    }

    // Runs the event loop until the condition holds or the limit passed; the condition.
    bool waitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer limit;
        limit.start();
        while (!condition() && limit.elapsed() < RunLimitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }

    // Starts terla-host's parts and waits for the page; null when it did not show.
    std::unique_ptr<HostProgram> start()
    {
        m_exitCode = -1;
        auto program = std::make_unique<HostProgram>(m_options, m_sinceStart);
        QObject::connect(program.get(), &HostProgram::finished, [this](int code) { m_exitCode = code; });
        program->start();
        if (!waitFor([&] { return program->pageShown() || m_exitCode != -1; }) || !program->pageShown())
            return nullptr;
        return program;
    }

    // Closes the window as a user does; the program's exit code (-1: it did not end).
    int quit(HostProgram& program)
    {
        program.window().close();
        waitFor([&] { return m_exitCode != -1; });
        return m_exitCode;
    }

    QTemporaryDir m_home;
    HostOptions m_options;
    QElapsedTimer m_sinceStart;
    int m_exitCode = -1;
    int m_argc = 0;
    QApplication m_app {m_argc, nullptr};
};
