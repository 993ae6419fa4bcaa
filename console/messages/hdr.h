#pragma once
// Header templates: how the short items of a stored voice (name, number, category, ...)
// are produced for voice lists and library files.
#include "console/messages/headeritemsource.h"
#include "rack_xdk21_console_export.h"

#include <vector>

struct LIBHDRDATA {
    int kind = 0;  // 0 a value item, else a text item
    short addressLength = 0;  // a value item without address stands for the voice's number
    short type = 0;
    QByteArray address;
    QByteArray address2;  // kept, not used
    short length = 0;  // bytes of the voice number or of the text
    short displayStyle = 0;
    QString caption;  // kept, not used

    bool IsText() const { return kind != 0; }
};

class RACK_XDK21_CONSOLE_EXPORT CHdr {
public:
    CHdr() = default;
    virtual ~CHdr();

    // "LibHdrTplList" and the template sections it names; false, with no templates, on
    // a missing entry or an item whose lengths make no sense.
    bool LoadHeaderTemplates(const QString& path);

    int TemplateCount() const { return int(m_templates.size()); }
    // 0 for a template beyond the list.
    int ItemCount(int t) const;
    // A zeroed item out of range.
    LIBHDRDATA GetItem(int t, int i) const;

    // Item i of template t for stored voice n of category k; empty when anything is missing.
    QString ItemText(const IHeaderItemSource& source, int t, int k, int i, int n) const;
    // The value bytes of a value item; false for a text item or when anything is missing.
    bool ItemValue(const IHeaderItemSource& source, int t, int k, int i, int n, QByteArray* out) const;

    const QString& Path() const { return m_path; }

private:
    const LIBHDRDATA* Item(int t, int i) const;

    std::vector<std::vector<LIBHDRDATA>> m_templates;
    QString m_path;
};
