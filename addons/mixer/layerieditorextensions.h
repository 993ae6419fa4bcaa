#pragma once
// The mixer view: sixteen channel strips and the master strip on one panel, its context,
// the windows it opens and the routing of the control surface's window and focus requests.
#include "addons/framework/pixmapframe.h"
#include "addons/mixer/layeraddon.h"

#include <QObject>

#include <map>

class ChannelStripEx;
class IClientServices;
class MasterStripEx;
class QUuid;

class LayerIEditorExtensions : public TPixmapFrame, public ViewExtensions<LayerAddOn> {
    Q_OBJECT
public:
    static constexpr int StripCount = 16;

    LayerIEditorExtensions(QWidget* parent, const char* name, LayerAddOn* owner, IClientServices* services);
    ~LayerIEditorExtensions() override;

    HRESULT SetContext(IMemAPI* api) override;

    ChannelStripEx* strip(int index) const { return strips_[index]; }
    MasterStripEx* masterStrip() const { return master_; }
    // The control bound to (element, instance, parameter); null when none is.
    QWidget* controlAt(int element, int instance, int parameter) const;

public slots:
    void openPartDetail(int part);
    void openCommonDetail();
    void openVoiceDialog(int part);
    void openGuiWindow(int window, int page, int sub);
    void remoteControlFocus(int hi, int mid, int lo);
    IMemAPI* memapi() const { return memAPI_; }

signals:
    void guiWindowChanged(int window, int page, int sub);
    void remoteFocusChanged(int hi, int mid, int lo);
    void partChanged(const int part);

private:
    void openFeature(const QUuid& kind, int feature);
    // Unbinds every control from the memory API it was bound to.
    void releaseControls();
    void rebuildAddressMap();
    // The view of the active editor window, if any.
    QWidget* activeView() const;

    ChannelStripEx* strips_[StripCount] = {};
    MasterStripEx* master_ = nullptr;
    IMemAPI* memAPI_ = nullptr;
    IClientServices* services_;
    std::map<int, QWidget*> addressMap_;
};
