// Filling the arpeggio and wave lists.
#include "addons/dialogs/voices/valuelist.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace {

// Builds lists in which a row and its value may differ: addEntry() stores the value under
// Qt::UserRole and currentValue() reads it back from there, so callers need not derive it from the
// row.
void addEntry(QListWidget* list, const QString& text, int value)
{
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, value);
}

} // namespace

namespace ValueList {

void fill(QListWidget* list, IMemAPI* api, const ParameterAddress& address, int first, int last, int selected)
{
    const QSignalBlocker blocker(list);
    list->clear();
    if (!api || !address.valid())
        return;
    int current = -1;
    for (int value = first; value <= last && list->count() < kMaxEntries; ++value) {
        const QString text = address.valueText(api, value);
        if (text.isEmpty())
            continue;
        // The count before the entry is added is the row it will get: with values 0 to 2 and no
        // text for 1, a selected 2 gives row 1.
        if (value == selected)
            current = list->count();
        addEntry(list, text, value);
    }
    if (list->count() > 0)
        list->setCurrentRow(current >= 0 ? current : 0);
}

void fillOne(QListWidget* list, const QString& text, int value)
{
    const QSignalBlocker blocker(list);
    list->clear();
    addEntry(list, text, value);
    list->setCurrentRow(0);
}

bool currentValue(const QListWidget* list, int* value)
{
    const QListWidgetItem* item = list->currentItem();
    if (!item)
        return false;
    *value = item->data(Qt::UserRole).toInt();
    return true;
}

} // namespace ValueList
