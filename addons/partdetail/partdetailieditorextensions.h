#pragma once
// The part-detail view: the form bound to its part's layer of the memory API, its address
// map for the control surface's focus requests, and the voice list it opens.
#include "addons/partdetail/partdetail.h"
#include "addons/partdetail/partdetailaddon.h"

#include <map>

class IClientServices;

class PartDetailIEditorExtensions : public PartDetail, public ViewExtensions<PartDetailAddOn> {
    Q_OBJECT
public:
    PartDetailIEditorExtensions(QWidget* parent, const char* name, IClientServices* services,
                                PartDetailAddOn* owner);

    HRESULT SetContext(IMemAPI* api) override;

    IMemAPI* memAPI() const override { return memAPI_; }
    // The control the surface focuses for (element, parameter) of this part; null when none.
    QWidget* controlAt(int element, int parameter) const;

public slots:
    void setLayerNumber(const int layer) override;
    void openVoiceDialog();
    void guiWindowChanged(int window, int page, int sub);
    void remoteFocusChanged(int hi, int mid, int lo);

private:
    void rebuildAddressMap();

    std::map<int, QWidget*> addressMap_;
    IMemAPI* memAPI_ = nullptr;
    IClientServices* services_;
};
