// The voice data interface's names: categories, banks and voice headers, read from the
// memory facade.
#include "console/api/terlaimemapiqobject.h"

#include "console/memory/synthmemory.h"

namespace {

// Marks a category argument that names no category.
constexpr int kNoCategoryBit = 0x8000;
// A bank list row that holds one voice category.
constexpr int kCategoryRow = 1;

}  // namespace

QString TerlaIMemAPIQObject::editableCategoryName(int category)
{
    // The name is asked for only after the test succeeds. A facade callback that does not run
    // counts as not editable and gives the empty string too.
    return isCategoryEditable(category) ? categoryName(category) : QString();
}

int TerlaIMemAPIQObject::editableCategoryTemplate(int category)
{
    return isCategoryEditable(category) ? categoryTemplate(category) : -1;
}

QString TerlaIMemAPIQObject::categoryName(int category)
{
    QString name;
    // A negative category never reaches the facade and gives an empty name.
    if (category >= 0)
        withFacade([&](CSynthMemory& facade) { facade.GetCategoryName(category, &name); });
    return name;
}

int TerlaIMemAPIQObject::categoryTemplate(int category)
{
    int result = -1;
    // Only bit 15 is tested: 0x8000 and -1 both have it set and give -1 without a facade call,
    // while 5 goes through.
    if (!(category & kNoCategoryBit))
        withFacade([&](CSynthMemory& facade) { result = facade.GetCategoryTemplate(category); });
    return result;
}

QString TerlaIMemAPIQObject::bankName(int msb, int lsb)
{
    QString name;
    withFacade([&](CSynthMemory& facade) { facade.GetBankName(msb, lsb, &name); });
    return name;
}

bool TerlaIMemAPIQObject::isCategoryEditable(int category)
{
    bool editable = false;
    withFacade([&](CSynthMemory& facade) { editable = facade.IsCategoryEditable(category); });
    return editable;
}

QString TerlaIMemAPIQObject::bankAt(short row, short* category, short* msb, short* lsb)
{
    QString name;
    int type = 0, m = 0, l = 0, c = 0;
    bool found = false;
    withFacade([&](CSynthMemory& facade) {
        found = facade.GetBankAt(row, &name, &type, &m, &l, &c);
        // A row that holds one category is listed under that category's name, which takes the
        // place of the bank name just read.
        if (found && type == kCategoryRow)
            facade.GetCategoryName(c, &name);
    });
    // Without a row the three outputs keep what the caller had in them, so they mean nothing
    // unless a row was found.
    if (!found)
        return QString();
    if (category)
        *category = short(c);
    if (msb)
        *msb = short(m);
    if (lsb)
        *lsb = short(l);
    return name;
}

QString TerlaIMemAPIQObject::voiceHeaderText(short category, short voice)
{
    QString text;
    withFacade([&](CSynthMemory& facade) { facade.GetVoiceHeaderText(category, voice, &text); });
    return text;
}

QString TerlaIMemAPIQObject::voiceHeaderItems(short category, short voice, QString* second)
{
    QString first, other;
    bool found = false;
    withFacade([&](CSynthMemory& facade) { found = facade.GetVoiceHeaderItems(category, voice, &first, &other); });
    // Unlike the outputs of bankAt, second is written on failure as well, so no text from an
    // earlier call stays in it.
    if (second)
        *second = found ? other : QString();
    return found ? first : QString();
}
