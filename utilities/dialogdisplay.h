#pragma once
// Shows a dialog request to the user; GUI thread only, with a QApplication.
#include "utilities/dialogs.h"

namespace NS_Utilities {

DialogAnswer showDialogToUser(const DialogRequest& request);

} // namespace NS_Utilities
