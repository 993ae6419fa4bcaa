/*
 * Decides whether a newly made window may stay, by comparing the number of windows with
 * SystemWindowLimit. The number comes from an installed counter, or by default from the widgets
 * and the host's own windows. A mutex guards the counter while it is copied or exchanged.
 */
#include "utilities/windowlimit.h"

#include "platform/windowtable.h"
#include "utilities/dialogs.h"
#include "utilities/systemhelpers.h"

#include <QWidget>

#include <mutex>

namespace NS_Utilities {

namespace {

std::mutex counterMutex;
WindowCounter installedCounter;

int countWindows()
{
    WindowCounter counter;
    {
        std::lock_guard<std::mutex> lock(counterMutex);
        // Copied so that it runs after the lock is released; a counter that calls setWindowCounter
        // would otherwise deadlock.
        counter = installedCounter;
    }
    // Every widget is a window of the system, and so is every window a host made itself.
    return counter ? counter() : numberOfWidgets(nullptr) + CountWindowsWithoutWidget();
}

} // namespace

WindowCounter setWindowCounter(WindowCounter counter)
{
    std::lock_guard<std::mutex> lock(counterMutex);
    // Hands the previous counter back to the caller; an empty one restores the default count.
    std::swap(installedCounter, counter);
    return counter;
}

QWidget* checkForSystemLimit(QWidget* window, const char* caption, bool silent)
{
    // A count equal to the limit passes. Off the main thread nothing is counted and the window
    // goes back untouched.
    if (!mainThreadRunning() || countWindows() <= SystemWindowLimit)
        return window;
    // The caller's pointer dangles from here on, so only the returned one may be used.
    delete window;
    if (!silent) {
        showMessageBox(DialogKind::Warning, nullptr, QString::fromLatin1(caption),
                       QStringLiteral("No more editor windows can be opened at this time.\n\n"
                                      "Please try closing other windows, and try again."),
                       QMessageBox::Ok);
    }
    return nullptr;
}

} // namespace NS_Utilities
