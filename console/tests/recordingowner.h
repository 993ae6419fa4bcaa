/*
 * Answers an editor block's questions from plain public fields and appends outgoing messages and
 * change notices to vectors. A test sets the fields, runs the block and then reads the vectors.
 * Nothing here clears them, so they grow over the owner's life.
 */
#pragma once
// A parameter map stand-in for block tests: keeps every message and surface notice.
#include "console/editorblk.h"
#include "console/midiformat.h"

#include <QByteArray>
#include <QByteArrayList>

#include <vector>

class RecordingOwner : public IEditorBlkOwner {
public:
    const CMidiFormat& MidiFormats() const override { return formats; }
    MIDI_MSG_VALUES MessageValues() const override { return MIDI_MSG_VALUES{}; }
    const ASSIGN_RULE_DATA* AssignRule(int) const override { return nullptr; }
    void SendToPort(int port, const uint8_t* bytes, int length) override
    {
        // The bytes are copied, so the caller may reuse its buffer after this returns.
        sent.emplace_back(port, QByteArray(reinterpret_cast<const char*>(bytes), length));
    }
    bool IsMultiMap() const override { return multiMap; }
    void NotifyRemote(const REMOTE_CHANGE& change) override { notices.push_back(change); }
    bool InitialImageFlag() const override { return initialImageFlag; }

    QByteArrayList Messages() const
    {
        QByteArrayList messages;
        for (const auto& m : sent)
            messages << m.second.toHex(' ').toUpper();
        return messages;
    }

    CMidiFormat formats;
    bool multiMap = true;
    bool initialImageFlag = true;
    std::vector<std::pair<int, QByteArray>> sent;
    std::vector<REMOTE_CHANGE> notices;
};
