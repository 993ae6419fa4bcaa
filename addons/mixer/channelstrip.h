/*
 * Lays out one mixer channel and leaves its behaviour to virtual slots that a derived class
 * overrides. The constructor builds the controls, names their parameters and clears the layer
 * bits. The owner then calls setPartIndex() before connectMemAPI(), because ChannelStripEx creates
 * its notifiers with that index. Clicks on the detail button and the two name labels leave as
 * signals that carry it.
 */
#pragma once
// The channel strip form: one part's controls at their places, their looks, named
// addresses and tab order, and the layer bits of its registered widgets.
#include "addons/mixer/striplayers.h"

#include <QList>
#include <QWidget>

#include <cstdint>

class CDial;
class CFader;
class CHotspotLabel;
class COnOffButton;
class CPixmapSwitcher;
class IMemAPI;
class QFrame;
class QLabel;
class TPixmapFrame;

class ChannelStrip : public QWidget {
    Q_OBJECT
public:
    ChannelStrip(QWidget* parent, const char* name);

    virtual uint32_t layerBits() const { return registered_.bits; }
    virtual QList<QWidget*> registeredWidgets() const { return registered_.widgets; }
    virtual IMemAPI* memAPI() const { return memAPI_; }

    int partIndex() const { return partIndex_; }
    void setPartIndex(int part) { partIndex_ = part; }

    // Qt's parent chain deletes these widgets. ChVoiceName can be given another parent, which then
    // deletes it instead.
    TPixmapFrame* wholeStrip;
    CPixmapSwitcher* ChannelVoiceBackGround;
    CHotspotLabel* ChVoiceName;
    CHotspotLabel* ChBankName;
    QLabel* ChPartNumber;
    COnOffButton* DetailButton;
    CFader* ChannelFader;
    CDial* ChPan;
    COnOffButton* SoloButton;
    COnOffButton* MuteButton;
    CDial* ChEffCho;
    CDial* ChEffRev;
    COnOffButton* InsertionButton;
    CDial* ChEqHi;
    CDial* ChEqMid;
    CDial* ChEqLow;

public slots:
    virtual void setUILayer(QWidget* widget, bool flag);
    virtual void modifyOverride() {}
    virtual void openDetail();
    // Only stores the pointer, with no reference taken.
    virtual void connectMemAPI(IMemAPI* api) { memAPI_ = api; }
    virtual void voicesChanged(int) {}
    virtual void openVoice();
    virtual void languageChange();

signals:
    void openPartDetail(int part);
    void openVoiceDialog(int part);

protected:
    IMemAPI* memAPI_ = nullptr;

private:
    void init();

    RegisteredWidgets registered_;
    int partIndex_ = 0;
};
