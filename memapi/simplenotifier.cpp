/*
 * Turns alerts for one parameter into a Qt signal. Create connects the receiver's slot, binds the
 * address and records the starting value; later alerts reach process, which moves to the GUI
 * thread if needed, reads the value again and emits it when it differs from the last one.
 */
#include "memapi/simplenotifier.h"

#include <QCoreApplication>
#include <QThread>

namespace {

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QByteArray slotSignature(const char* slot)
{
    // SLOT() and SIGNAL() put a one-digit code before the signature.
    if (slot[0] == '1' || slot[0] == '2')
        return QByteArray(slot);
    // Qt's string-based connect expects the code, so a bare signature gets the slot digit 1.
    return QByteArray("1") + slot;
}

} // namespace

HRESULT CSimpleNotifier::Create(IMemAPI* api, QObject* receiver, const QString& namedAddress, int layer,
                                const char* slot, CSimpleNotifier*& notifier, const char* name)
{
    notifier = nullptr;
    if (!api || !receiver || !slot)
        return E_POINTER;
    auto* created = new CSimpleNotifier(receiver);
    if (name)
        created->setObjectName(QString::fromLatin1(name));
    if (!connect(created, SIGNAL(valueChanged(int)), receiver, slotSignature(slot).constData(),
                 Qt::DirectConnection)) {
        delete created;
        return E_FAIL;
    }
    created->setNamedAddress(namedAddress);
    const HRESULT bound = api->MAPI_connectProxy(created, layer);
    // The value at binding time is the one later changes are measured against.
    created->known_ = created->memAPIReady();
    created->lastValue_ = created->getValue();
    // A failed binding still hands the notifier out, owned by the receiver.
    notifier = created;
    return bound;
}

CSimpleNotifier::CSimpleNotifier(QObject* parent) : QObject(parent) {}

CSimpleNotifier::~CSimpleNotifier() { leaveMemAPI(); }

int CSimpleNotifier::getValue() const
{
    if (!memAPIReady())
        return 0;
    return memAPI()->MAPI_getValue(element, parameter, instance, 0, nullptr);
}

void CSimpleNotifier::setValue(int value)
{
    if (!memAPIReady())
        return;
    IMemAPI* api = memAPI();
    api->MAPI_setValue(element, parameter, instance, value, api->MAPI_writeFlags(nullptr), 1);
}

void CSimpleNotifier::process(const uint8_t*, int, uint32_t)
{
    if (!memAPIReady())
        return;
    if (!onGuiThread()) {
        // The posted event calls process again on the GUI thread; several alerts before that yield
        // one call.
        MAPI_postObserverEvent(memAPI(), this);
        return;
    }
    const int value = getValue();
    if (known_ && value == lastValue_ && !alwaysUpdate_)
        return;
    // Stored before the emit, so a slot that causes another alert is compared with the new value.
    known_ = true;
    lastValue_ = value;
    emit valueChanged(value);
}
