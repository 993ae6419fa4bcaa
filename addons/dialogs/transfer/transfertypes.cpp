/*
 * Asks the memory API for one text after another from 0 upward, so an entry's index in the combo
 * is also its value.
 */
#include "addons/dialogs/transfer/transfertypes.h"

#include "memapi/imemapi.h"

#include <QComboBox>

QStringList TransferTypes::texts(IMemAPI* api, int kind)
{
    QStringList texts;
    if (!api)
        return texts;
    for (int value = 0; value < MaxCount; ++value) {
        QString text;
        // A failed call ends the list just as an empty text does.
        if (api->MAPI_valueText(0, kind, &text, nullptr, value, 0, 0, 0) != S_OK || text.isEmpty())
            break;
        texts.append(text);
    }
    return texts;
}

void TransferTypes::offer(QComboBox* combo, IMemAPI* api, int kind)
{
    combo->clear();
    combo->addItems(texts(api, kind));
    combo->setCurrentIndex(0);
}
