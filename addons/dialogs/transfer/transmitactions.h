#pragma once
// What a monitor window sends when the voice compare mode changes: the current voice as
// stored, or the edit buffer it was compared with.
class IMemAPI;

class ITransmitAction {
public:
    virtual ~ITransmitAction() = default;
    virtual void run(IMemAPI* api) = 0;
};

// Compare mode on: the current voice's stored data, whatever currentVoice answered.
class MonitorVoiceAction : public ITransmitAction {
public:
    void run(IMemAPI* api) override;
};

// Compare mode off: the edit buffer of the current voice's category; nothing while the
// voice itself is not known.
class MonitorEditVoiceAction : public ITransmitAction {
public:
    void run(IMemAPI* api) override;
};
