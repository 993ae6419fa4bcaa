// The channel strip's voice notifiers and voice name.
#include "addons/mixer/channelstripex.h"

#include "memapi/simplenotifier.h"
#include "widgets/hotspotlabel.h"

#include <utility>

namespace {

// The memory API's value-text kind of a part's voice name.
constexpr int PartVoiceNameKind = 6;

CSimpleNotifier* makeNotifier(IMemAPI* api, ChannelStrip* strip, const char* address)
{
    CSimpleNotifier* notifier = nullptr;
    CSimpleNotifier::Create(api, strip, QString::fromLatin1(address), strip->partIndex(), "voicesChanged( int )",
                            notifier);
    if (notifier)
        notifier->setAlwaysUpdate(true);
    return notifier;
}

} // namespace

ChannelStripEx::ChannelStripEx(QWidget* parent, const char* name)
    : ChannelStrip(parent, name)
{
}

ChannelStripEx::~ChannelStripEx()
{
    deleteNotifiers();
}

void ChannelStripEx::deleteNotifiers()
{
    delete std::exchange(program_, nullptr);
    delete std::exchange(bankLSB_, nullptr);
    delete std::exchange(bankMSB_, nullptr);
}

void ChannelStripEx::connectMemAPI(IMemAPI* api)
{
    // A new context replaces the notifiers of the old one.
    deleteNotifiers();
    memAPI_ = api;
    if (!api)
        return;
    program_ = makeNotifier(api, this, "FEkMixPart/kPartPrgNo");
    bankLSB_ = makeNotifier(api, this, "FEkMixPart/kPartBankSelLSB");
    bankMSB_ = makeNotifier(api, this, "FEkMixPart/kPartBankSelMSB");
    voicesChanged(0);
}

void ChannelStripEx::voicesChanged(int)
{
    if (!memAPI_ || !program_ || !bankLSB_)
        return;
    QString text;
    memAPI_->MAPI_valueText(program_->instance, PartVoiceNameKind, &text, nullptr, program_->getValue(), 0,
                            program_->element, program_->parameter);
    ChVoiceName->setText(text);
    // The bank label waits for the voice data's header items (category of the part's bank,
    // header items of the program); until they exist ChBankName keeps its text.
}
