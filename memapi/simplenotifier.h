#pragma once
// Follows one named parameter for code that is not a control: calls a receiver's slot with
// the value whenever it changes, on the GUI thread.
#include "rack_xdk21_memapi_export.h"

#include "memapi/memproxy.h"

#include <QObject>

class RACK_XDK21_MEMAPI_EXPORT CSimpleNotifier : public QObject, public TMemProxy {
    Q_OBJECT
public:
    // A notifier owned by the receiver, bound to the named address for the layer, whose
    // value changes call the receiver's slot (a SLOT() signature or a bare one such as
    // "voicesChanged( int )") directly. notifier is null when api, receiver or slot is
    // missing or the slot does not exist; otherwise the answer is that of the binding.
    static HRESULT Create(IMemAPI* api, QObject* receiver, const QString& namedAddress, int layer, const char* slot,
                          CSimpleNotifier*& notifier, const char* name = nullptr);

    explicit CSimpleNotifier(QObject* parent = nullptr);
    ~CSimpleNotifier() override;

    // Calls the slot also when an alert brings the value it had.
    void setAlwaysUpdate(bool always) { alwaysUpdate_ = always; }
    bool alwaysUpdate() const { return alwaysUpdate_; }

    // The parameter's value; 0 while not bound.
    int getValue() const;
    // Writes the value as a user's edit when bound.
    void setValue(int value);

    void process(const uint8_t* data, int operation, uint32_t extra) override;

signals:
    void valueChanged(int value);

private:
    bool alwaysUpdate_ = false;
    bool known_ = false;
    int lastValue_ = 0;
};
