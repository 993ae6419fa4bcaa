/*
 * Turns each recall item into one call on the memory facade, upload choosing between send and
 * request. The bank group is the exception: setItems fills its queue with header, banks and
 * footer, and execute sends them all in one go. Afterwards the block number passed to setBlock
 * tells which bank is under way.
 */
#include "console/recall/recallfeature.h"

#include "console/memory/synthmemory.h"

bool recall_multi::execute(CSynthMemory* memory, bool upload, QObject* receiver)
{
    if (memory)
        upload ? memory->SendMultiBulk(receiver) : memory->RequestMultiBulk(receiver);
    return true;
}

bool recall_current_voice::execute(CSynthMemory* memory, bool upload, QObject* receiver)
{
    if (memory)
        upload ? memory->SendCurrentVoiceBulk(receiver) : memory->RequestCurrentVoiceBulk(receiver);
    return true;
}

bool recall_voice_bank::execute(CSynthMemory* memory, bool upload, QObject* receiver)
{
    if (memory)
        upload ? memory->SendUserVoiceBulk(m_index, receiver) : memory->RequestUserVoiceBulk(m_index, receiver);
    return true;
}

bool recall_header::execute(CSynthMemory* memory, bool upload, QObject*)
{
    if (memory && upload)
        memory->SendMultipleHeader();
    return true;
}

bool recall_footer::execute(CSynthMemory* memory, bool upload, QObject* receiver)
{
    if (memory && upload)
        memory->SendMultipleFooter(receiver);
    return true;
}

// Does nothing for a download, whose banks are queued one by one instead. Executing empties the
// queue, so setItems must run before each upload.
bool recall_includefeature::execute(CSynthMemory* memory, bool upload, QObject* receiver)
{
    if (!memory || !upload)
        return true;
    while (!m_queue.empty()) {
        recall_feature* item = m_queue.front();
        m_queue.pop_front();
        item->execute(memory, upload, receiver);
    }
    return true;
}

QString recall_includefeature::name() const
{
    return m_block >= 0 && m_block < m_names.size() ? m_names.at(m_block) : QString();
}

// True only on a change, so repeated reports for one bank are counted once.
bool recall_includefeature::setBlock(int block)
{
    if (block == m_block)
        return false;
    m_block = block;
    return true;
}

// Two banks give a queue of four entries but an m_count of 2, so hasMoreBlocks turns false at
// block 2.
void recall_includefeature::setItems(const std::deque<recall_feature*>& items)
{
    m_queue.clear();
    m_names.clear();
    m_block = 0;
    m_count = 0;
    if (items.empty())
        return;
    m_queue.push_back(m_header);
    for (recall_feature* item : items) {
        m_queue.push_back(item);
        m_names.append(item->name());
        ++m_count;
    }
    m_queue.push_back(m_footer);
}
