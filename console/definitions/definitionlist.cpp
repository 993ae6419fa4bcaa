/*
 * Reads numbered lists: a section gives its row count, and each row is then fetched with its
 * decimal index as key.
 */
#include "console/definitions/definitionlist.h"

bool SelectList(CIniFileJob& job, const char* section, int* count)
{
    return job.SelectSection(section) && job.GetInt("size", count) && *count >= 0;
}

bool ReadRow(const CIniFileJob& job, int i, char (&row)[kDefinitionRowSize])
{
    return job.GetString(QByteArray::number(i).constData(), row);
}

bool ReadNameList(CIniFileJob& job, const char* section, std::vector<QByteArray>* names)
{
    int count = 0;
    if (!SelectList(job, section, &count))
        return false;
    names->clear();
    for (int i = 0; i < count; ++i) {
        char name[kSectionNameSlot];
        // A failure here leaves the names read so far in the vector, so it is usable only after
        // true.
        if (!job.GetString(QByteArray::number(i).constData(), name))
            return false;
        names->emplace_back(name);
    }
    return true;
}
