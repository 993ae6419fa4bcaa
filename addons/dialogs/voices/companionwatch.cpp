// The watch on a dialog's memory API.
#include "addons/dialogs/voices/companionwatch.h"

#include "memapi/imemapi.h"
#include "utilities/iterlavoicedata.h"

#include <QDialog>

CompanionWatch::CompanionWatch(QDialog* dialog) : QObject(dialog), dialog_(dialog) {}

bool CompanionWatch::watch(IMemAPI* api)
{
    // A second call must not leave the earlier companion able to close the dialog.
    if (companion_)
        disconnect(companion_, nullptr, this, nullptr);
    api_ = api;
    companion_ = api ? api->MAPI_qself() : nullptr;
    if (!companion_) {
        api_ = nullptr;
        return false;
    }
    // The API is a bare pointer that cannot show that its object is gone, so the companion's
    // destruction is the sign for both.
    connect(companion_, &QObject::destroyed, this, &CompanionWatch::companionGone);
    return true;
}

// The QPointer clears itself when the companion goes, so a stale api_ is not handed out even
// before companionGone() has run.
IMemAPI* CompanionWatch::api() const
{
    return companion_ ? api_ : nullptr;
}

ITerlaVoiceData* CompanionWatch::voiceData() const
{
    return companion_ ? dynamic_cast<ITerlaVoiceData*>(companion_.data()) : nullptr;
}

void CompanionWatch::companionGone()
{
    api_ = nullptr;
    companion_ = nullptr;
    // QDialog::done, not the dialog's reject: the device model is gone.
    dialog_->QDialog::done(QDialog::Rejected);
}
