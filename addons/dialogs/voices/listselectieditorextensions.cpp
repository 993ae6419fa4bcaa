// The arpeggio-type and audition-phrase window.
#include "addons/dialogs/voices/listselectieditorextensions.h"

// The base is built first, from owner, services, parent and name; the address, range flag and
// caption are stored afterwards and stay unchanged, so the overrides answer correctly only once
// construction is over.
ListSelectIEditorExtensions::ListSelectIEditorExtensions(DialogsAddOn* owner, IClientServices* services,
                                                         const QString& namedAddress, bool useParameterRange,
                                                         QWidget* parent, const QString& name, const QString& caption)
    : DialogsIEditorExtensions<ArpSelectDialog>(owner, services, parent, name)
    , namedAddress_(namedAddress)
    , useParameterRange_(useParameterRange)
    , caption_(caption)
{
}
