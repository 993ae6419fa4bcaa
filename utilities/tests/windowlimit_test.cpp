/*
 * Tests the check that lets a new window live only while the window count is within
 * SystemWindowLimit. Two tests install a counter with an invented count, and the last one fills up
 * to the limit with real widgets and host windows. DialogScript records the message boxes asked
 * for, so their number and content can be compared. The window exists before it is checked and is
 * therefore already counted by default.
 */
#include "utilities/windowlimit.h"

#include "platform/windowtable.h"
#include "utilities/dialogscript.h"
#include "utilities/systemhelpers.h"

#include "withapplication.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace NS_Utilities {
namespace {

class WindowLimit : public WithApplication {
protected:
    // The counter is global and may refer to locals of a finished test, so an empty one is put in
    // its place.
    ~WindowLimit() override { setWindowCounter({}); }
};

TEST_F(WindowLimit, RefusesWindowsBeyondTheLimit)
{
    const struct {
        const char* name;
        int windows;
        bool silent;
        bool kept;
        bool warned;
    } cases[] = {
        {"well below", 10, false, true, false},
        {"at the limit", SystemWindowLimit, false, true, false},
        {"one over", SystemWindowLimit + 1, false, false, true},
        {"one over, silently", SystemWindowLimit + 1, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setWindowCounter([&] { return c.windows; });
        DialogScript script;
        // The QPointer turns null when the widget is deleted, so a refused window can be told from
        // one that merely was not returned.
        QPointer<QWidget> window = new QWidget;
        QWidget* result = checkForSystemLimit(window, "Mixer", c.silent);
        EXPECT_EQ(result != nullptr, c.kept);
        EXPECT_EQ(window.isNull(), !c.kept) << "a refused window is deleted";
        if (c.kept) {
            EXPECT_EQ(result, window.data());
        }
        const auto requests = script.requests();
        ASSERT_EQ(requests.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(requests[0].kind, DialogKind::Warning);
            EXPECT_EQ(requests[0].parent, nullptr);
            EXPECT_EQ(requests[0].caption, "Mixer");
            EXPECT_EQ(requests[0].text, "No more editor windows can be opened at this time.\n\n"
                                        "Please try closing other windows, and try again.");
            EXPECT_EQ(requests[0].buttons, QMessageBox::Ok);
        }
        // Null after a refusal, where the delete does nothing; otherwise the test still owns the
        // window.
        delete window.data();
    }
}

TEST_F(WindowLimit, OtherThreadsGetTheWindowBack)
{
    setWindowCounter([] { return SystemWindowLimit * 2; });
    DialogScript script;
    // The test keeps ownership, because a call from another thread must not delete the window even
    // at twice the limit.
    auto window = std::make_unique<QWidget>();
    QWidget* result = nullptr;
    std::thread worker([&] { result = checkForSystemLimit(window.get(), "Mixer", false); });
    worker.join();
    EXPECT_EQ(result, window.get());
    EXPECT_EQ(script.requestCount(), 0u);
}

TEST_F(WindowLimit, CountsTheApplicationsWidgetsAndTheHostsOwnWindowsByDefault)
{
    DialogScript script;
    QWidget holder;
    // Works out how many widgets are needed to stand one below the limit. The holder is already
    // counted, so only its children are added.
    const int missing = SystemWindowLimit - 1 - numberOfWidgets(nullptr) - CountWindowsWithoutWidget();
    for (int i = 0; i < missing; ++i)
        new QWidget(&holder);
    ASSERT_EQ(numberOfWidgets(nullptr) + CountWindowsWithoutWidget(), SystemWindowLimit - 1);
    QWidget* kept = checkForSystemLimit(new QWidget, "Mixer", true);
    ASSERT_NE(kept, nullptr) << "the new window makes exactly the limit";
    // While kept lives, this widget makes limit + 1. It is deleted by the check, which brings the
    // count back to the limit.
    EXPECT_EQ(checkForSystemLimit(new QWidget, "Mixer", true), nullptr) << "one widget over";
    delete kept;

    // Takes the place that kept has just left, so the count is at the limit again and the next
    // widget is one over.
    HWND hostWindow = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, nullptr);
    EXPECT_EQ(checkForSystemLimit(new QWidget, "Mixer", true), nullptr) << "a window of the host's own counts";
    DestroyWindow(hostWindow);
    kept = checkForSystemLimit(new QWidget, "Mixer", true);
    EXPECT_NE(kept, nullptr) << "a destroyed window leaves the count";
    delete kept;
}

} // namespace
} // namespace NS_Utilities
