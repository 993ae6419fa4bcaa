/*
 * Sorts a category name by the first table marker it contains; the table index is the type, so a
 * name with both markers is type 0.
 */
#include "console/api/editvoicetype.h"

namespace {

struct VoiceType {
    const char* marker; // null: every name
    const char* name;
};

// The null marker ends the search loop, so its entry has to stay last.
const VoiceType kVoiceTypes[] = {{"Norm", "Normal"}, {"Drum", "Drum"}, {nullptr, "Plugin"}};

} // namespace

int EditVoiceTypeOf(const QString& categoryName, QString* typeName)
{
    int type = 0;
    while (kVoiceTypes[type].marker
           && !categoryName.contains(QLatin1String(kVoiceTypes[type].marker), Qt::CaseSensitive))
        ++type;
    if (typeName)
        *typeName = QLatin1String(kVoiceTypes[type].name);
    return type;
}
