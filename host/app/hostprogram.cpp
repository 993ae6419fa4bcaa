/*
 * Carries the host from its first window to its exit code. The window, the flags and the exit code
 * are handled on the GUI thread, while calls into the editor session are posted as jobs to the
 * host thread, and their results come back as queued calls on this object. A start runs through
 * start(), its job and onPageShown(); an end runs through quit(), its job and onClosed(), which
 * emits finished.
 */
#include "host/app/hostprogram.h"

#include "host/app/defaultportkeys.h"
#include "host/app/editorsession.h"
#include "host/app/hostports.h"
#include "host/app/hostthread.h"
#include "host/app/midilog.h"
#include "host/app/projectfile.h"
#include "host/app/projectsave.h"

#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

// Called on the GUI thread and from the quit job on the host thread, so it uses no member of the
// program.
void report(const QString& message)
{
    std::fprintf(stderr, "terla-host: %s\n", qPrintable(message));
}

} // namespace

HostProgram::HostProgram(const HostOptions& options, const QElapsedTimer& sinceStart)
    : m_options(options)
    , m_sinceStart(sinceStart)
    , m_midiLog(options.midiLog.isEmpty() ? nullptr : std::make_unique<MidiLog>(options.midiLog))
    , m_ports(std::make_unique<HostPorts>(m_midiLog.get()))
    , m_session(std::make_unique<EditorSession>(m_ports->host()))
    , m_thread(std::make_unique<HostThread>())
{
    m_window.onCloseRequest = [this] { quit(); };
    m_window.onPageResized = [this](const QSize& size) {
        // Before the page is shown there is nothing to move, and once quitting has begun the close
        // job is queued, so a later move would reach a closed session.
        if (!m_pageShown || m_quitting)
            return;
        const RECT area {0, 0, size.width(), size.height()};
        m_thread->post([this, area] { m_session->move(area); });
    };
}

HostProgram::~HostProgram()
{
    // Jobs still queued use the session and the ports, so the thread ends while all the members
    // still stand.
    m_thread.reset();
}

void HostProgram::start()
{
    m_window.show();
    QByteArray state;
    QString error;
    if (!readProjectFile(m_options.projectFile, &state, &error)) {
        // A failed read leaves the state empty, so the editor still starts, without a saved state.
        report(error + QStringLiteral(" It is left as it is and not saved over."));
        keepProject();
    }
    // An unwritable log does not stop the start: its writes are simply dropped.
    if (m_midiLog && !m_midiLog->isOpen())
        report(QStringLiteral("The MIDI log %1 cannot be written (%2).").arg(m_options.midiLog, m_midiLog->errorString()));
    // Before the editor starts: it opens the ports its settings name when it is attached.
    writeDefaultPortKeys(*m_ports);
    // Read here so that the job gets a plain handle and does not touch the window object from the
    // host thread.
    const HWND pageWindow = m_window.pageWindow();
    m_thread->post([this, state, pageWindow] {
        QString failure;
        HRESULT loaded = S_OK;
        bool shown = m_session->create(m_options.editorLibrary, &failure);
        // A refused state does not stop the start: the page is shown all the same and the result
        // goes back to onPageShown(). Without a state the result stays S_OK.
        if (shown && !state.isEmpty())
            loaded = m_session->load(state);
        shown = shown && m_session->showPage(pageWindow, &failure);
        const QString title = m_session->pageTitle();
        const QSize size = m_session->pageSize();
        // The results are copied into the call, as the job's locals are gone when it runs. The
        // load result is set first because onPageShown() reads it.
        QMetaObject::invokeMethod(this, [=] {
            m_loadResult = loaded;
            onPageShown(shown, failure, title, size);
        }, Qt::QueuedConnection);
    });
}

void HostProgram::onPageShown(bool shown, const QString& error, const QString& title, const QSize& size)
{
    // A failed start also ends through quit(), so the session is closed on the host thread as
    // usual.
    if (!shown) {
        report(error);
        m_exitCode = 1;
        quit();
        return;
    }
    // The code is printed as eight hex digits with leading zeros: E_FAIL gives 0x80004005.
    if (FAILED(m_loadResult)) {
        report(QStringLiteral("The editor did not take the saved state of %1 (0x%2). It is left as it is and not "
                              "saved over.")
                   .arg(m_options.projectFile)
                   .arg(quint32(m_loadResult), 8, 16, QLatin1Char('0')));
        keepProject();
    }
    m_window.setWindowTitle(title + QStringLiteral(" - terla-host"));
    m_window.fitPage(size);
    m_pageShown = true;
    if (m_options.startupTime)
        std::printf("terla-host: page shown after %lld ms\n", static_cast<long long>(m_sinceStart.elapsed()));
    // Output into a pipe or a file is buffered, so a reader waiting for the line would not see it
    // yet.
    std::fflush(stdout);
    emit pageShownChanged();
    if (!m_options.screenshot.isEmpty())
        QTimer::singleShot(ScreenshotSettleMs, this, &HostProgram::takeScreenshot);
}

void HostProgram::takeScreenshot()
{
    // The format is named, so the picture is a PNG whatever the file's suffix. The program quits
    // even when the save fails.
    if (!m_window.grab().save(m_options.screenshot, "PNG")) {
        report(QStringLiteral("Cannot write the screenshot %1.").arg(m_options.screenshot));
        m_exitCode = 1;
    }
    quit();
}

void HostProgram::quit()
{
    // The close button, a signal and the screenshot can each ask to quit; only the first request
    // posts the job.
    if (m_quitting)
        return;
    m_quitting = true;
    // Chosen on the GUI thread, where the flag is set, and handed to the job as a copy.
    const QString target = m_projectKept ? editedProjectFile(m_options.projectFile) : m_options.projectFile;
    m_thread->post([this, target] {
        QString error;
        bool written = false;
        if (target.isEmpty())
            error = QStringLiteral("No free name beside %1 for this session's edits.").arg(m_options.projectFile);
        else if (m_session->editor() && !saveProjectOnQuit(m_session->editor(), target, &error, &written))
            report(error);
        // With no changes nothing is written, and no file is announced.
        if (written && target != m_options.projectFile)
            report(QStringLiteral("This session's edits are saved to %1.").arg(target));
        // The close runs even after a failed save. Either failure leaves a text in error, which
        // makes the exit code 1.
        if (FAILED(m_session->close()))
            error += QStringLiteral(" The editor's page did not close in time.");
        QMetaObject::invokeMethod(this, [this, error] { onClosed(error); }, Qt::QueuedConnection);
    });
}

// The project stays as it was; a screenshot run, which checks a start, reports it.
void HostProgram::keepProject()
{
    m_projectKept = true;
    if (!m_options.screenshot.isEmpty())
        m_exitCode = 1;
}

void HostProgram::startRecall(bool upload, int features, IHXRecallProgress* progress)
{
    // The recall holds the host thread until it returns, so jobs posted meanwhile, the quit job
    // included, wait behind it.
    m_thread->post([this, upload, features, progress] {
        const HRESULT result = m_session->recall(upload, features, progress);
        QMetaObject::invokeMethod(this, [this, result] { emit recallEnded(result); }, Qt::QueuedConnection);
    });
}

void HostProgram::onClosed(const QString& error)
{
    // An exit code of 1 set earlier stays, even when the close itself went well.
    if (!error.isEmpty())
        m_exitCode = 1;
    // A plain close() would be turned into another quit request and ignored.
    m_window.closeForGood();
    emit finished(m_exitCode);
}
