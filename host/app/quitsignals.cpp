#include "host/app/quitsignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Handled[] = {SIGTERM, SIGINT};
// The write end for the handler; only one set of handlers exists at a time.
volatile sig_atomic_t s_writeEnd = -1;

void onSignal(int number)
{
    const int end = s_writeEnd;
    if (end < 0)
        return;
    const char byte = char(number);
    // Nothing else is safe here; a full pair already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(end, &byte, 1);
}

void setHandler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : Handled)
        sigaction(number, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals()
{
    if (s_writeEnd >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_sockets) != 0)
        return;
    ::fcntl(m_sockets[0], F_SETFL, O_NONBLOCK);
    ::fcntl(m_sockets[1], F_SETFL, O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(m_sockets[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &QuitSignals::readSignal);
    s_writeEnd = m_sockets[0];
    setHandler(onSignal);
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    setHandler(SIG_DFL);
    s_writeEnd = -1;
    m_notifier.reset();
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

void QuitSignals::readSignal()
{
    char byte = 0;
    if (::read(m_sockets[1], &byte, 1) != 1)
        return;
    // A second signal, while the first one's quit runs, ends the process.
    setHandler(SIG_DFL);
    emit quitRequested(int(byte));
}
