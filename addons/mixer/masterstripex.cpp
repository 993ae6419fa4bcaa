// The master strip's memory-API side.
#include "addons/mixer/masterstripex.h"

#include "addons/framework/selectorchoices.h"
#include "memapi/imemapi.h"
#include "utilities/iterlavoicedata.h"
#include "widgets/popup.h"
#include "widgets/pulldownmenu.h"

MasterStripEx::MasterStripEx(QWidget* parent, const char* name)
    : MasterStrip(parent, name)
{
}

void MasterStripEx::setMemAPI(IMemAPI* api)
{
    memAPI_ = api;
    if (!api)
        return;
    // Setting the same name again makes the companion announce it to the toolbar.
    if (auto* voices = dynamic_cast<ITerlaVoiceData*>(api->MAPI_qself())) {
        const QString name = voices->currentFileName();
        voices->setCurrentFileName(name);
    }
}

void MasterStripEx::initComboBoxesFromMemAPI()
{
    if (!memAPI_)
        return;
    for (CPullDownMenu* menu : findChildren<CPullDownMenu*>())
        fillPullDownMenu(memAPI_, menu);
    FillPopupLabels(memAPI_, findChildren<CPopup*>());
}
