#pragma once
// The common-detail view: the form attached to a memory API, the map from addresses to its
// controls for the control surface's focus requests, and the arpeggio list it opens.
#include "addons/commondetail/commondetail.h"
#include "addons/commondetail/commondetailaddon.h"

#include <map>

class IClientServices;

class CommonDetailIEditorExtensions : public CommonDetail, public ViewExtensions<CommonDetailAddOn> {
    Q_OBJECT
public:
    CommonDetailIEditorExtensions(QWidget* parent, const char* name, Qt::WindowFlags flags, const QString& caption,
                                  IClientServices* services, CommonDetailAddOn* owner = nullptr);
    ~CommonDetailIEditorExtensions() override;

    HRESULT SetContext(IMemAPI* api) override;

    IMemAPI* memAPI() const override { return memAPI_; }

    // The control bound to (element, instance, parameter); null when none is.
    QWidget* controlAt(int element, int instance, int parameter) const;

public slots:
    void guiWindowChanged(int window, int page, int sub);
    void remoteFocusChanged(int hi, int mid, int lo);
    void openArpDialog();

private:
    void rebuildAddressMap();

    std::map<int, QWidget*> addressMap_;
    IMemAPI* memAPI_ = nullptr;
    IClientServices* services_;
};
