// Named addresses and the binding of proxies and widget trees to a layer.
#include "console/api/terlaimemapi.h"

#include "console/api/namedaddress.h"
#include "console/map/mixnameregistry.h"
#include "console/memory/synthmemory.h"
#include "memapi/memproxy.h"
#include "memapi/memsilenthelper.h"

#include <QMutexLocker>
#include <QObject>
#include <QPointer>

#include <vector>

namespace {

// What a visit does to each proxy of a tree.
enum VisitAction {
    kBlockSignals = 0,
    kUnblockAndRefresh = 1,
    kConnect = 2,
};

} // namespace

// The answer is S_OK whatever Resolve did with the list, so a caller has to look at the list
// itself to learn whether the name was found.
HRESULT TerlaIMemAPI::MAPI_resolveNamedAddress(TAddressList* out, const QString& name)
{
    NamedAddress::Resolve(name, out);
    return S_OK;
}

// Binds one proxy to the list entry that suits the layer. Only a null proxy or a negative layer is
// an error; a proxy without a matching entry still gets applyConnection and S_OK. The lock is
// often already held by visitTree on the same thread, so it has to be recursive.
HRESULT TerlaIMemAPI::MAPI_connectProxy(TMemProxy* proxy, int32_t layer)
{
    if (!proxy)
        return E_POINTER;
    if (layer < 0)
        return E_FAIL;
    QMutexLocker lock(&apiLock());
    if (proxy->isConnected())
        proxy->disconnectMemAPI();
    proxy->setMemAPI(this);
    const QString name = proxy->namedAddress();
    // The list is resolved once and reused for later layers. Without a facade or a name the flag
    // stays unset, so a later call tries again.
    if (!proxy->addressListResolved() && facade_ && !name.isEmpty()) {
        NamedAddress::Resolve(name, &proxy->addressList());
        proxy->setAddressListResolved(true);
    }
    IMemAPI::TSingleAddress chosen;
    if (NamedAddress::ChooseEntry(proxy->addressList(), layer, &chosen)) {
        NamedAddress::MakeAbsolute(&chosen, layer);
        proxy->setAddress(chosen);
        proxy->setConnected(true);
    }
    proxy->applyConnection(layer);
    return S_OK;
}

// Rebinds a whole tree in three passes: silence every proxy, connect every proxy, then release and
// refresh them. With a single pass, a proxy that is already connected could signal others that
// still hold their old layer's address.
HRESULT TerlaIMemAPI::MAPI_applyLayer(QObject* root, int32_t layer)
{
    if (MAPI_closingDown(false) == S_OK)
        return S_OK;
    QMutexLocker lock(&apiLock());
    QObject* companion = qself_;
    // The companion gets its earlier blocked state back, whereas the proxies are simply unblocked
    // by the last pass, even one that was blocked before the call.
    const bool wasBlocked = companion && companion->blockSignals(true);
    visitTree(kBlockSignals, root, layer);
    visitTree(kConnect, root, layer);
    if (companion)
        companion->blockSignals(wasBlocked);
    visitTree(kUnblockAndRefresh, root, layer);
    return S_OK;
}

// Walks depth first, children before the object itself. Closing down is checked again at each
// node, so a walk under way stops early.
void TerlaIMemAPI::visitTree(int action, QObject* object, int layer)
{
    if (!object || MAPI_closingDown(false) == S_OK)
        return;
    QMutexLocker lock(&apiLock());
    // A proxy may delete children while it is visited.
    QPointer<QObject> guard(object);
    const QObjectList list = object->children();
    // The copy keeps the loop valid when the child list changes, and a deleted child reads as
    // null. Children added meanwhile are not visited in this pass.
    const std::vector<QPointer<QObject>> children(list.cbegin(), list.cend());
    for (const QPointer<QObject>& child : children) {
        if (!guard)
            return;
        if (child)
            visitTree(action, child, layer);
    }
    if (!guard)
        return;
    // Objects that are not proxies are only walked through.
    if (auto* proxy = dynamic_cast<TMemProxy*>(object))
        visitProxy(action, object, proxy, layer);
}

void TerlaIMemAPI::visitProxy(int action, QObject* object, TMemProxy* proxy, int layer)
{
    // Operation 0 is one the helper keeps silent.
    TMemSilentHelper silent(proxy->silentCounter(), 0);
    switch (action) {
    case kBlockSignals:
        object->blockSignals(true);
        break;
    case kUnblockAndRefresh:
        object->blockSignals(false);
        // Signals are released first, so whatever process emits gets out.
        proxy->process(nullptr, 0, 1);
        break;
    case kConnect:
        MAPI_connectProxy(proxy, layer);
        break;
    default:
        break;
    }
}

HRESULT TerlaIMemAPI::MAPI_resolveParamName(TParamName* records)
{
    // Element -1 marks a record that still needs its name looked up; other records come back
    // untouched.
    if (!records || !records->name || records->element != -1)
        return S_OK;
    const char* cursor = records->name;
    const NamedAddress::Item item = NamedAddress::SplitNamedAddress(cursor);
    NamedAddressRow row;
    // A name nothing resolves leaves the record as it was, rather than at address (0, 0).
    if (NamedAddress::LookupItem(item, &row)) {
        records->element = MAPI_elementId(0, row.code, nullptr);
        records->parameter = row.parameter;
    }
    return E_FAIL;
}
