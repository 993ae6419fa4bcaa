// The selectors' choice texts.
#include "addons/framework/selectorchoices.h"

#include "memapi/imemapi.h"
#include "widgets/popup.h"
#include "widgets/pulldownmenu.h"

namespace {

// "text;" for every value of the proxy's range; empty while it is not bound.
QString choiceTexts(IMemAPI* api, TMemProxy& proxy)
{
    double value = 0, lowest = 0, highest = 0;
    bool known = false;
    proxy.getInformation(value, lowest, highest, known);
    QString texts;
    if (!known)
        return texts;
    // Both ends belong to the range: 0 to 2 gives three texts, each followed by a semicolon, the
    // last one too. Fractional bounds are cut toward zero.
    for (int v = int(lowest); v <= int(highest); ++v) {
        QString text;
        api->MAPI_valueText(proxy.instance, 0, &text, nullptr, v, 0, proxy.element, proxy.parameter);
        texts += text + QLatin1Char(';');
    }
    return texts;
}

} // namespace

void FillPopupLabels(IMemAPI* api, const QList<CPopup*>& popups)
{
    for (CPopup* popup : popups) {
        // Each popup is itself the proxy that is asked for the range, so it has to be bound before
        // this call; otherwise its labels are set to an empty text.
        popup->setLabels(choiceTexts(api, *popup));
        popup->process(nullptr, 0, 0);
        popup->repaint();
    }
}

void fillPullDownMenu(IMemAPI* api, CPullDownMenu* menu)
{
    menu->setMenuItemList(choiceTexts(api, *menu));
    menu->process(nullptr, 0, 0);
}
