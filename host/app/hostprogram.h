#pragma once
// terla-host at work: the window, the ports, the editor on the host thread, the project file.
#include "host/app/hostoptions.h"
#include "host/app/hostwindow.h"

#include "platform/hresult.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

class EditorSession;
class HostPorts;
class HostThread;
class MidiLog;
class IHXRecallProgress;

class HostProgram : public QObject {
    Q_OBJECT
public:
    // How long the window is given to settle (auto-opened windows) before a screenshot.
    static constexpr int ScreenshotSettleMs = 200;

    HostProgram(const HostOptions& options, const QElapsedTimer& sinceStart);
    ~HostProgram() override;

    // Shows the window and starts the editor in it.
    void start();
    // Saves the editor when it has changes, takes it down and closes the window.
    void quit();
    // Starts a recall from the host thread (all user banks and the multi for features 0);
    // recallEnded follows. The sink must live until then.
    void startRecall(bool upload, int features, IHXRecallProgress* progress);

    HostWindow& window() { return m_window; }
    const HostPorts& ports() const { return *m_ports; }
    bool pageShown() const { return m_pageShown; }
    // The editor's answer to the saved state it was given (S_OK without one).
    HRESULT loadResult() const { return m_loadResult; }

signals:
    void pageShownChanged();
    // The editor's answer to a recall, once the recall has ended.
    void recallEnded(HRESULT result);
    // The program is done; the process should end with this code.
    void finished(int exitCode);

private:
    void onPageShown(bool shown, const QString& error, const QString& title, const QSize& size);
    void onClosed(const QString& error);
    void takeScreenshot();
    void keepProject();

    const HostOptions m_options;
    const QElapsedTimer m_sinceStart;
    HostWindow m_window;
    std::unique_ptr<MidiLog> m_midiLog; // before the ports, which write into it
    std::unique_ptr<HostPorts> m_ports;
    std::unique_ptr<EditorSession> m_session; // used on the host thread only
    bool m_pageShown = false;
    bool m_quitting = false;
    // A project that could not be read, or whose state the editor refused, is never written
    // over: the session's edits go to a new file beside it.
    bool m_projectKept = false;
    HRESULT m_loadResult = S_OK;
    int m_exitCode = 0;
    std::unique_ptr<HostThread> m_thread; // last: it ends first
};
