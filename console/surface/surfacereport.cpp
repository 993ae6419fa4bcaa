/*
 * Turns the faults found by the definition readers into warning boxes. The helpers for each kind
 * of fault format their arguments and pass the message to Error, which hands it to Warning as the
 * caption. Warning is the one place that opens a box, and it drops pairs of caption and text it
 * has already shown.
 */
#include "console/surface/surfacereport.h"

#include "utilities/dialogs.h"

namespace {
constexpr const char kErrorText[] = "ERROR";
}

void CSurfaceReport::Warning(const QString& caption, const QString& text)
{
    // A broken file repeats its faults line by line; the user hears of each once.
    const QString key = caption + QChar(0) + text;
    // The zero character in the key keeps "AB" with "C" apart from "A" with "BC".
    if (m_shown.contains(key))
        return;
    // Recorded before the box opens, so a repeat arriving meanwhile is dropped too.
    m_shown.insert(key);
    NS_Utilities::showMessageBox(NS_Utilities::DialogKind::Warning, nullptr, caption, text);
}

void CSurfaceReport::Error(const QString& message)
{
    Warning(message, QString::fromLatin1(kErrorText));
}

void CSurfaceReport::SectionMissing(const char* section)
{
    Error(QString::asprintf("A section is not found... : [%s]\n", section));
}

void CSurfaceReport::KeyMissing(const char* key, const char* section)
{
    Error(QString::asprintf("Keyword \"%s\" is not found...\nSECTION [%s]", key, section));
}

void CSurfaceReport::ItemMissing(const char* section, const char* item, int number)
{
    Error(QString::asprintf("This number is not found...\n SECTION [%s] - ITEM [%s] - NUMBER [%d]", section, item,
                            number));
}

void CSurfaceReport::CountWrong(const char* key, int value, const char* section)
{
    Error(QString::asprintf("Number of \"%s\" is not right...(%d)\nSECTION [%s]", key, value, section));
}

void CSurfaceReport::SizeNotOne(int value, const char* section)
{
    Error(QString::asprintf("A value of \"%s\" must be 1, but becomes %d...\nSECTION [%s]", "Size", value, section));
}
