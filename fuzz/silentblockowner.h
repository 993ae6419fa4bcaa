#pragma once
// A block owner for fuzz targets that only load and use definitions: it sends nothing
// and tells no surface.
#include "console/blocks/editorblkowner.h"
#include "console/messages/midiformat.h"

class SilentBlockOwner : public IEditorBlkOwner {
public:
    explicit SilentBlockOwner(bool multiMap) : m_multiMap(multiMap) {}

    const CMidiFormat& MidiFormats() const override { return formats; }
    MIDI_MSG_VALUES MessageValues() const override { return MIDI_MSG_VALUES{}; }
    const ASSIGN_RULE_DATA* AssignRule(int) const override { return nullptr; }
    void SendToPort(int, const uint8_t*, int) override {}
    bool IsMultiMap() const override { return m_multiMap; }
    void NotifyRemote(const REMOTE_CHANGE&) override {}
    // The multi map's first load also fills the initial images.
    bool InitialImageFlag() const override { return m_multiMap; }

    CMidiFormat formats;

private:
    bool m_multiMap;
};
