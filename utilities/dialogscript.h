#pragma once
// Answers dialog requests in place of a user for as long as it lives, and records them.
//
//   NS_Utilities::DialogScript script;
//   script.push(NS_Utilities::DialogAnswer{QMessageBox::Yes});
//   ... code that asks ...
//   EXPECT_EQ(script.requests().at(0).caption, "Overwrite File?");
//
// Queued answers are handed out in order; once they are used up, the responder given to
// the constructor answers, or else defaultDialogAnswer(). Safe to use from any thread.
#include "rack_xdk21_utilities_export.h"

#include "utilities/dialogs.h"

#include <deque>
#include <mutex>
#include <vector>

namespace NS_Utilities {

class RACK_XDK21_UTILITIES_EXPORT DialogScript {
public:
    explicit DialogScript(DialogHandler responder = {});
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void push(const DialogAnswer& answer);
    // A file dialog's answer: the name chosen (empty: cancelled).
    void pushFileName(const QString& fileName, const QString& selectedFilter = {});

    std::vector<DialogRequest> requests() const;
    size_t requestCount() const;

private:
    DialogAnswer answer(const DialogRequest& request);

    mutable std::mutex m_mutex;
    DialogHandler m_responder;
    std::deque<DialogAnswer> m_answers;
    std::vector<DialogRequest> m_requests;
    DialogHandler m_previous;
};

} // namespace NS_Utilities
