/*
 * Cuts rows into fields with the job's tokenizer and reads single fields strictly, refusing text
 * that does not fit. Cutting a row restarts the job's one token cursor, so a token walk already
 * under way on the same job is lost.
 */
#include "console/definitions/definitionrow.h"

#include "console/definitions/buffers.h"

std::vector<QByteArray> RowFields(CIniFileJob& job, const char* row, const char* delimiters)
{
    std::vector<QByteArray> fields;
    char field[kDefinitionRowSize];
    for (int found = job.FirstToken(row, delimiters, field); found; found = job.NextToken(field))
        fields.emplace_back(field);
    return fields;
}

bool ReadKeyFields(CIniFileJob& job, const char* key, std::vector<QByteArray>* fields)
{
    char row[kDefinitionRowSize];
    if (!job.GetString(key, row))
        return false;
    *fields = RowFields(job, row);
    return true;
}

bool ReadRowFields(CIniFileJob& job, int i, std::vector<QByteArray>* fields)
{
    return ReadKeyFields(job, QByteArray::number(i).constData(), fields);
}

bool FieldHex(const QByteArray& field, int n, QByteArray* out)
{
    // The parity test is needed because 5 / 2 is also 2: without it, "12345" would pass for n = 2.
    return n >= 0 && field.size() % 2 == 0 && field.size() / 2 == n && HexBytes(field.constData(), n, out);
}

bool FieldInt(const QByteArray& field, int* out)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok, 10);
    if (ok)
        *out = value;
    return ok;
}
