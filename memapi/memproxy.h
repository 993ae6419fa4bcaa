#pragma once
// The base of every parameter-bound control: its named address, the address it is bound
// to, whether the binding holds, and the silent counter that keeps values coming from the
// memory from being written back.
#include "rack_xdk21_memapi_export.h"

#include "memapi/imemapi.h"
#include "memapi/memproxybasic.h"

#include <QString>

class QDataStream;
class QMouseEvent;
class QWidget;

class RACK_XDK21_MEMAPI_EXPORT TMemProxy : public TMemProxyBasic, public IMemAPI::TSingleAddress {
public:
    TMemProxy();
    ~TMemProxy() override;

    virtual bool autoUndoDisabled() const;
    // The proxy that holds the memory for a mouse event on the control: this one.
    virtual TMemProxy* realMemoryProxy(QMouseEvent* event);
    // Registers the proxy as observer of its address when it is ready.
    virtual void connectMemAPI();
    // Unregisters it when it was connected, and clears the connected flag in every case.
    virtual void disconnectMemAPI();
    // Copy and paste hand the stream to process as its data (operations 3 and 2).
    virtual void copyParameters(QDataStream& stream, unsigned extra);
    virtual void pasteParameters(const QDataStream& stream, unsigned extra);
    virtual void reset2defaults(unsigned extra);
    virtual void reset2AltDefaults(unsigned extra);
    // The current value and the range; known is false (and all three 0) while not ready.
    virtual void getInformation(double& value, double& lowest, double& highest, bool& known);
    // Writes the value as a user's edit when ready and not silent.
    virtual void setInformation(const double& value);
    // Called by the memory API once the address is bound for an instance.
    virtual void applyConnection(int instance);
    virtual bool disableAutoHide() const;
    virtual QString namedAddress() const;
    virtual void setNamedAddress(const QString& name);
    virtual bool isUndoEnable() const;
    virtual void setUndoEnable(bool enable);
    virtual int numDefaultKind() const;
    virtual void setNumDefaultKind(int kind);
    virtual bool disabledUI() const;
    virtual void setDisabledUI(bool disabled);

    // Ready means bound: a memory API and a connected address.
    bool memAPIReady() const;
    // Starts every refresh of the control's widget. The views decide on showing, hiding
    // and enabling their controls themselves, so the framework leaves the widget as it is.
    void setWidgetShowState(QWidget* widget);

    bool isConnected() const { return connected_; }
    void setConnected(bool connected) { connected_ = connected; }

    unsigned char& silentCounter() { return silent_; }
    bool isSilent() const { return silent_ != 0; }

    const IMemAPI::TSingleAddress& address() const { return *this; }
    void setAddress(const IMemAPI::TSingleAddress& address) { static_cast<IMemAPI::TSingleAddress&>(*this) = address; }
    int32_t observerKey() const { return IMemAPI::ObserverKey(element, parameter, instance); }

    // The entries the named address resolved to; resolved once and kept.
    IMemAPI::TAddressList& addressList() { return addresses_; }
    bool addressListResolved() const { return addressesResolved_; }
    void setAddressListResolved(bool resolved) { addressesResolved_ = resolved; }

private:
    QString namedAddress_;
    IMemAPI::TAddressList addresses_;
    bool addressesResolved_ = false;
    bool connected_ = false;
    bool undoEnable_ = true;
    bool disabledUI_ = false;
    int numDefaultKind_ = 0;
    unsigned char silent_ = 0;
};
