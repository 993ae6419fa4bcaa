#pragma once
// A device model of the tests' own on the framework: values by address, every write
// alerts the address through the task, and names of the form "element/parameter" bind to
// the layer as instance.
#include "memapi/memapitask.h"
#include "memapi/memproxy.h"
#include "memapi/stdimemapi.h"

#include <QMutexLocker>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class FakeDevice : public StdIMemAPI {
public:
    // As every device model must: the task calls into this object until it has ended.
    ~FakeDevice() override { stopTask(); }

    int32_t MAPI_getValue(int16_t element, int16_t parameter, int16_t instance, int32_t, HRESULT* err) override
    {
        if (err)
            *err = S_OK;
        QMutexLocker lock(&apiLock());
        return values_[ObserverKey(element, parameter, instance)];
    }

    HRESULT MAPI_setValue(int16_t element, int16_t parameter, int16_t instance, int32_t value, int32_t,
                          int32_t) override
    {
        QMutexLocker lock(&apiLock());
        values_[ObserverKey(element, parameter, instance)] = value;
        MemAPITask* task = MAPI_task(nullptr);
        task->alertProxy(element, parameter, instance);
        task->alert();
        return S_OK;
    }

    int32_t MAPI_writeFlags(HRESULT* err) override
    {
        if (err)
            *err = S_OK;
        return -1;
    }

    HRESULT MAPI_connectProxy(TMemProxy* proxy, int32_t layer) override
    {
        if (layer < 0)
            return E_FAIL;
        QMutexLocker lock(&apiLock());
        proxy->setMemAPI(this);
        if (proxy->isConnected())
            proxy->disconnectMemAPI();
        const QStringList parts = proxy->namedAddress().split(QLatin1Char('/'));
        if (parts.size() == 2) {
            IMemAPI::TSingleAddress address;
            address.element = static_cast<int16_t>(parts[0].toInt());
            address.parameter = static_cast<int16_t>(parts[1].toInt());
            address.instance = static_cast<int16_t>(layer);
            proxy->setAddress(address);
            proxy->setConnected(true);
        }
        proxy->applyConnection(layer);
        return S_OK;
    }

    void setCompanion(QObject* companion)
    {
        QMutexLocker lock(&apiLock());
        qself_ = companion;
    }

private:
    std::map<int32_t, int32_t> values_;
};

// Releases a framework API at the end of a test.
struct ReleaseApi {
    void operator()(IMemAPI* api) const { api->Release(); }
};
template <typename Api>
using ApiPtr = std::unique_ptr<Api, ReleaseApi>;

// A proxy that counts its calls and remembers the threads they came on.
class RecordingProxy : public TMemProxy {
public:
    ~RecordingProxy() override { leaveMemAPI(); }

    void process(const uint8_t*, int, uint32_t) override
    {
        ++calls;
        std::lock_guard<std::mutex> lock(mutex_);
        threads_.push_back(std::this_thread::get_id());
    }

    std::vector<std::thread::id> threads() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }

    // Binds the proxy to an address of the API by hand, as a device model's binding does.
    void bind(IMemAPI* api, int element, int parameter, int instance)
    {
        setMemAPI(api);
        IMemAPI::TSingleAddress address;
        address.element = static_cast<int16_t>(element);
        address.parameter = static_cast<int16_t>(parameter);
        address.instance = static_cast<int16_t>(instance);
        setAddress(address);
        setConnected(true);
        connectMemAPI();
    }

    std::atomic<int> calls{0};

private:
    mutable std::mutex mutex_;
    std::vector<std::thread::id> threads_;
};
