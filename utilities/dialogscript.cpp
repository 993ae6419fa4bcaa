/*
 * Installs itself as the dialog handler when built and puts the former one back when destroyed, so
 * nested scripts must end in reverse order. A request is recorded first, then answered from the
 * queue, by the responder or by default. One mutex guards the queue and the record, as requests
 * may arrive on another thread than the one that fills and reads them.
 */
#include "utilities/dialogscript.h"

namespace NS_Utilities {

DialogScript::DialogScript(DialogHandler responder)
    : m_responder(std::move(responder))
{
    m_previous = setDialogHandler([this](const DialogRequest& request) { return answer(request); });
}

DialogScript::~DialogScript()
{
    setDialogHandler(std::move(m_previous));
}

void DialogScript::push(const DialogAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.push_back(answer);
}

void DialogScript::pushFileName(const QString& fileName, const QString& selectedFilter)
{
    DialogAnswer answer;
    answer.fileName = fileName;
    answer.selectedFilter = selectedFilter;
    push(answer);
}

std::vector<DialogRequest> DialogScript::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

size_t DialogScript::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

DialogAnswer DialogScript::answer(const DialogRequest& request)
{
    DialogHandler responder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        if (!m_answers.empty()) {
            DialogAnswer next = m_answers.front();
            m_answers.pop_front();
            return next;
        }
        responder = m_responder;
    }
    // The mutex is free by now, so the responder may push answers or read the requests.
    return responder ? responder(request) : defaultDialogAnswer(request);
}

} // namespace NS_Utilities
