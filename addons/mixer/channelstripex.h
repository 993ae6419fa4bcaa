#pragma once
// The channel strip's behaviour: it follows its part's program and bank select and shows
// the voice name and the bank label.
#include "addons/mixer/channelstrip.h"

class CSimpleNotifier;

class ChannelStripEx : public ChannelStrip {
    Q_OBJECT
public:
    ChannelStripEx(QWidget* parent, const char* name);
    ~ChannelStripEx() override;

    CSimpleNotifier* programNotifier() const { return program_; }

public slots:
    void connectMemAPI(IMemAPI* api) override;
    void voicesChanged(int) override;

private:
    void deleteNotifiers();
    void showBankLabel();

    CSimpleNotifier* program_ = nullptr;
    CSimpleNotifier* bankLSB_ = nullptr;
    CSimpleNotifier* bankMSB_ = nullptr;
};
