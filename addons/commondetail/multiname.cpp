// The multi's name characters.
#include "addons/commondetail/multiname.h"

namespace {

constexpr char16_t YenSign = 0x00A5;

} // namespace

std::optional<MultiNameCharacters> multiNameCharacters(const QString& text)
{
    QString name = text;
    // This has to come before the loop: the yen sign, 0xA5, lies in the range the loop refuses.
    name.replace(QChar(YenSign), QLatin1Char('\\'));
    MultiNameCharacters characters {};
    for (int i = 0; i < name.size(); ++i) {
        const char16_t character = name.at(i).unicode();
        if (character >= 0x80 && character <= 0xFF)
            return std::nullopt;
        // The loop runs on past the tenth character, so an accented letter in twelfth place still
        // refuses the name. Places never reached keep their 0.
        if (i < MultiNameLength)
            characters[size_t(i)] = character > 0xFF ? int('?') : int(character);
    }
    return characters;
}

QString multiNameText(const MultiNameCharacters& characters)
{
    QString name;
    for (int character : characters) {
        if (character == 0)
            break;
        name.append(QChar(char16_t(character)));
    }
    return name;
}
