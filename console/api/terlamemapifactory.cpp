#include "console/api/terlamemapifactory.h"

#include "console/api/terlaimemapi.h"

#include <QMutex>
#include <QMutexLocker>

#include <new>

namespace {

// Guards the process's factory pointer together with the release that deletes it, so that
// an Acquire on one thread never revives a factory another thread is deleting.
QMutex factoryMutex;
TerlaMemAPIFactory* processFactory = nullptr;

} // namespace

TerlaMemAPIFactory* TerlaMemAPIFactory::Acquire()
{
    QMutexLocker lock(&factoryMutex);
    if (processFactory) {
        ++processFactory->references_;
        return processFactory;
    }
    processFactory = new TerlaMemAPIFactory();
    return processFactory;
}

TerlaMemAPIFactory::~TerlaMemAPIFactory() = default;

HRESULT TerlaMemAPIFactory::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_NOINTERFACE;
    *object = nullptr;
    if (iid != IID_IMemAPI)
        return E_NOINTERFACE;
    auto* model = new (std::nothrow) TerlaIMemAPI();
    if (!model)
        return E_NOINTERFACE;
    *object = static_cast<IMemAPI*>(model);
    return S_OK;
}

ULONG TerlaMemAPIFactory::AddRef()
{
    return ++references_;
}

ULONG TerlaMemAPIFactory::Release()
{
    QMutexLocker lock(&factoryMutex);
    const ULONG left = --references_;
    if (left == 0) {
        if (processFactory == this)
            processFactory = nullptr;
        delete this;
    }
    return left;
}

IUnknown* MemAPI_Factory()
{
    return TerlaMemAPIFactory::Acquire();
}
