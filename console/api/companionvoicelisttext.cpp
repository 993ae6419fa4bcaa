// The voice data interface's voice list line for a voice of a bank chosen by MSB and LSB.
#include "console/api/terlaimemapiqobject.h"

#include "console/memory/synthmemory.h"

QString TerlaIMemAPIQObject::voiceListText(short msb, short lsb, short voice, QString* second)
{
    bool found = false;
    int type = 0, category = 0;
    QString text;
    withFacade([&](CSynthMemory& facade) {
        const CVoiceBanks& banks = facade.Banks();
        QString name, name2;
        // The loop stops at the first row whose MSB and LSB both match, leaving that row's type
        // and category in the locals. Without a match they may hold values of another row, so
        // found is tested before either is used.
        for (int row = 0; row < banks.Count() && !found; ++row) {
            int rowMsb = 0, rowLsb = 0;
            found = banks.GetBankAt(row, &type, &rowMsb, &rowLsb, &name, &name2, &category) && rowMsb == msb
                    && rowLsb == lsb;
        }
        CPrmCtrl* map = facade.VoiceMap();
        if (found && type != kCategoryBank && map)
            text = map->GetDispListText(category, voice);
    });
    if (!found)
        return QString();
    // The header call enters the facade by itself, so it waits until the lambda above has
    // finished.
    if (type == kCategoryBank)
        return voiceHeaderItems(short(category), voice, second);
    if (second)
        *second = QString();
    return text;
}
