/*
 * Keeps texts in a vector and hands out copies; SetAt(5, text) on an empty array stores the text
 * at index 0.
 */
#include "console/definitions/strarray.h"

CStrArray::~CStrArray() = default;

QString CStrArray::At(int index) const
{
    if (index < 0 || index >= Count())
        return QString();
    return m_texts[size_t(index)];
}

void CStrArray::SetAt(int index, const QString& text)
{
    if (index < 0)
        return;
    if (index < Count())
        m_texts[size_t(index)] = text;
    else
        m_texts.push_back(text);
}
