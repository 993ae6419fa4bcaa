// The wave window.
#include "addons/dialogs/voices/wavelistieditorextensions.h"

// Keeps the address name that namedAddress() returns to the wave form when it resolves its
// parameter; the base receives everything else.
WaveListIEditorExtensions::WaveListIEditorExtensions(DialogsAddOn* owner, IClientServices* services,
                                                     const QString& namedAddress, QWidget* parent,
                                                     const QString& name)
    : DialogsIEditorExtensions<WaveSelectDialog>(owner, services, parent, name), namedAddress_(namedAddress)
{
}
