#pragma once
#include "rack_xdk21_console_export.h"

#include <QString>

#include <vector>

class RACK_XDK21_CONSOLE_EXPORT CStrArray {
public:
    CStrArray() = default;
    virtual ~CStrArray();

    // A null text for an index outside the array.
    virtual QString At(int index) const;
    // Replaces the text at `index`; an index at or past the end appends instead,
    // a negative one changes nothing.
    virtual void SetAt(int index, const QString& text);

    int Count() const { return int(m_texts.size()); }

private:
    std::vector<QString> m_texts;
};
