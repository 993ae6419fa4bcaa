// The voice data interface's edit voice name: ten notifiers per voice type follow the
// name's characters in the edit buffer's voice blocks (named through the voice block
// registry), announce its changes and write a rename.
#include "console/api/terlaimemapiqobject.h"

#include "console/api/editvoicetype.h"
#include "console/api/terlaimemapi.h"
#include "memapi/simplenotifier.h"

#include <algorithm>

namespace {

using NameNotifiers = std::array<CSimpleNotifier*, TerlaIMemAPIQObject::kVoiceNameLength>;

// Per voice type: the named address of its name characters, to which the character's
// number (1-10) is appended, and the slot that hears them.
struct NameSource {
    const char* address;
    const char* slot;
};

const NameSource kNameSources[TerlaIMemAPIQObject::kVoiceTypes] = {
    {"00kNormalCommonExtra/kNrmComVoiceName", SLOT(voiceNameChangedNormal(int))},
    {"00kDrumCommonExtra/kDrmComVoiceName", SLOT(voiceNameChangedDrum(int))},
    {"00kPluginCommonExtra/kPlgComVoiceName", SLOT(voiceNameChangedPlugin(int))},
};

bool Complete(const NameNotifiers& notifiers)
{
    return std::find(notifiers.cbegin(), notifiers.cend(), nullptr) == notifiers.cend();
}

// The characters up to the first 0; an empty name is not null.
QString NameOf(const NameNotifiers& notifiers)
{
    QString name(QLatin1String(""));
    for (CSimpleNotifier* notifier : notifiers) {
        const int character = notifier->getValue();
        if (character == 0)
            break;
        name.append(QChar::fromLatin1(static_cast<char>(character)));
    }
    return name;
}

// The device's name character for character i of the name, 0 past its end: a character the
// name parameters cannot hold (outside printable ASCII) becomes '?'.
int NameCharacter(const QString& name, int i)
{
    if (i >= name.size())
        return 0;
    const char16_t character = name.at(i).unicode();
    return character >= 0x20 && character <= 0x7E ? int(character) : int('?');
}

} // namespace

void TerlaIMemAPIQObject::createVoiceNameNotifiers()
{
    TerlaIMemAPI* owner = owner_;
    if (!owner)
        return;
    for (int type = 0; type < kVoiceTypes; ++type) {
        for (int n = 0; n < kVoiceNameLength; ++n) {
            CSimpleNotifier*& notifier = nameNotifiers_[size_t(type)][size_t(n)];
            if (notifier)
                continue;
            const QString address = QLatin1String(kNameSources[type].address) + QString::number(n + 1);
            CSimpleNotifier::Create(owner, this, address, 0, kNameSources[type].slot, notifier);
            if (notifier)
                notifier->setAlwaysUpdate(true);
        }
    }
}

void TerlaIMemAPIQObject::editVoiceType(int* type, QString* typeName)
{
    short category = 0;
    currentVoice(&category, nullptr, nullptr);
    const int found = EditVoiceTypeOf(categoryName(category), typeName);
    if (type)
        *type = found;
}

QString TerlaIMemAPIQObject::editVoiceName()
{
    int type = 0;
    editVoiceType(&type, nullptr);
    const NameNotifiers& notifiers = nameNotifiers_.at(size_t(type));
    if (!owner_ || !Complete(notifiers))
        return QString();
    return NameOf(notifiers);
}

void TerlaIMemAPIQObject::setEditVoiceName(const QString& name, int type)
{
    if (nameWriteGuard_ || !owner_ || type < 0 || type >= kVoiceTypes)
        return;
    const NameNotifiers& notifiers = nameNotifiers_[size_t(type)];
    if (!Complete(notifiers))
        return;
    for (int i = 0; i < kVoiceNameLength; ++i)
        notifiers[size_t(i)]->setValue(NameCharacter(name, i));
}

void TerlaIMemAPIQObject::voiceNameChangedNormal(int)
{
    announceEditVoiceName(0);
}
void TerlaIMemAPIQObject::voiceNameChangedDrum(int)
{
    announceEditVoiceName(1);
}
void TerlaIMemAPIQObject::voiceNameChangedPlugin(int)
{
    announceEditVoiceName(2);
}

void TerlaIMemAPIQObject::announceEditVoiceName(int type)
{
    const NameNotifiers& notifiers = nameNotifiers_.at(size_t(type));
    if (Complete(notifiers))
        emit editVoiceNameChanged(NameOf(notifiers), type);
}
