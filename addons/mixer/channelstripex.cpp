// The channel strip's voice notifiers, voice name and bank label.
#include "addons/mixer/channelstripex.h"

#include "memapi/imemapi.h"
#include "memapi/simplenotifier.h"
#include "utilities/iterlavoicedata.h"
#include "widgets/hotspotlabel.h"

#include <QMetaObject>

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

// The voice category of the bank a part selects. The add-on does not link the device model,
// so it asks the companion through its meta-object; 0 (the companion's own answer without a
// device model) when the companion has no such operation.
int partBankCategory(QObject* companion, int part)
{
    int category = 0;
    if (companion)
        QMetaObject::invokeMethod(companion, "partBankCategory", Qt::DirectConnection, Q_RETURN_ARG(int, category),
                                  Q_ARG(int, part));
    return category;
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
    showBankLabel();
}

void ChannelStripEx::showBankLabel()
{
    QObject* companion = memAPI_->MAPI_qself();
    auto* voices = dynamic_cast<ITerlaVoiceData*>(companion);
    if (!voices)
        return;
    // The second header item of the program's voice in the part's bank. A program past the
    // bank's last voice has no header, and the label goes empty.
    const int category = partBankCategory(companion, bankLSB_->instance);
    QString second;
    voices->voiceHeaderItems(short(category), short(program_->getValue()), &second);
    ChBankName->setText(second);
}
