#pragma once
// terla-host's parts in the test's process, so that a test can look at its window and drive
// it: the loopback driver, and a registry, settings and project of the test's own.
#include "host/app/hostoptions.h"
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
        m_options.driver = QStringLiteral("loopback");
        m_options.editorLibrary = QStringLiteral(TERLA_EDITOR_LIBRARY);
    }

    // The program goes before anything the test put beside it.
    void TearDown() override { m_program.reset(); }

    // Runs the event loop until the condition holds, for at most RunLimitMs.
    bool waitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer limit;
        limit.start();
        while (!condition() && limit.elapsed() < RunLimitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }

    // Starts the program; true once it shows the editor's page.
    bool startProgram()
    {
        m_sinceStart.start();
        m_program = std::make_unique<HostProgram>(m_options, m_sinceStart);
        QObject::connect(m_program.get(), &HostProgram::finished, [this](int code) { m_exitCode = code; });
        m_program->start();
        return waitFor([this] { return m_program->pageShown() || m_exitCode != -1; }) && m_program->pageShown();
    }

    // Closes the window as a user does; the program's exit code, -1 when it did not end.
    int closeProgram()
    {
        m_program->window().close();
        waitFor([this] { return m_exitCode != -1; });
        return m_exitCode;
    }

    HostProgram& program() { return *m_program; }

    QTemporaryDir m_home;
    HostOptions m_options;
    int m_argc = 0;
    QApplication m_app {m_argc, nullptr};

private:
    QElapsedTimer m_sinceStart;
    std::unique_ptr<HostProgram> m_program;
    int m_exitCode = -1;
};
