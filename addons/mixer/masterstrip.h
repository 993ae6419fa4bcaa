/*
 * Holds the master controls as public pointers, so other code can reach and bind them directly.
 * Widget registrations collect in one private record, which layerBits and registeredWidgets only
 * read. The memory API arrives through setMemAPI, which merely stores it here; filling the
 * selectors is an empty hook that a subclass overrides and that needs the API set first.
 */
#pragma once
// The master strip form: the master EQ, effect types and master volume at their places,
// their looks, named addresses and tab order.
#include "addons/mixer/striplayers.h"

#include <QList>
#include <QWidget>

#include <cstdint>

class CDial;
class CFader;
class COnOffButton;
class CPopup;
class IMemAPI;
class TPixmapFrame;

class MasterStrip : public QWidget {
    Q_OBJECT
public:
    MasterStrip(QWidget* parent, const char* name);

    virtual uint32_t layerBits() const { return registered_.bits; }
    virtual QList<QWidget*> registeredWidgets() const { return registered_.widgets; }
    virtual IMemAPI* memAPI() const { return memAPI_; }

    TPixmapFrame* BackGround;
    COnOffButton* DetailButton;
    CDial* MasterEqHiDial;
    CDial* MasterEqHiMidDial;
    CDial* MasterEqLowMidDial;
    CDial* MasterEqLowDial;
    CPopup* ReverbType;
    CPopup* ChorusType;
    CPopup* ChorusType_2;
    COnOffButton* MasterEffectButton;
    CFader* MasterFader;

public slots:
    virtual void setUILayer(QWidget* widget, bool flag);
    virtual void modifyOverride() {}
    virtual void setMemAPI(IMemAPI* api) { memAPI_ = api; }
    virtual void openDetail();
    virtual void initComboBoxesFromMemAPI() {}
    virtual void languageChange();

signals:
    void openMasterDetail();

protected:
    // Null until setMemAPI gets an API, and null again after setMemAPI(nullptr).
    IMemAPI* memAPI_ = nullptr;

private:
    void init();

    RegisteredWidgets registered_;
};
