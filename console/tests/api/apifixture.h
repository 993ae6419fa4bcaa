#pragma once
// A memory-API object on the shipped definition files, with an application on the test's
// thread (its GUI thread; a QGuiApplication where a test needs the clipboard), and small
// observers that count what reaches them.
#include "console/api/terlaimemapi.h"
#include "console/api/terlaimemapiqobject.h"
#include "console/memory/synthmemory.h"
#include "memapi/memproxy.h"
#include "utilities/iterlavoicedata.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

template <class Application>
class ApiFixtureWith : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_ = std::make_unique<Application>(argc_, argv_);
        api = new TerlaIMemAPI();
    }
    void TearDown() override
    {
        api->Release();
        app_.reset();
    }

    CSynthMemory& facade() { return *api->synthMemory(); }
    TerlaIMemAPIQObject& companion() { return *api->companion(); }
    // The object's voice data interface.
    ITerlaVoiceData& voices() { return *dynamic_cast<ITerlaVoiceData*>(api->MAPI_qself()); }
    // The image of a stored voice of the voice map; empty when there is none.
    QByteArray Stored(int category, int n)
    {
        int size = 0;
        const uint8_t* image = facade().VoiceMap()->GetVoiceImage(category, n, &size);
        return image ? QByteArray(reinterpret_cast<const char*>(image), size) : QByteArray();
    }

    TerlaIMemAPI* api = nullptr;

private:
    int argc_ = 1;
    char name_[8] = "tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<Application> app_;
};

using ApiFixture = ApiFixtureWith<QCoreApplication>;

// Observes one address and counts the alerts, from whichever thread they come.
class CountingObserver : public TMemProxyBasic {
public:
    CountingObserver(IMemAPI* api, int element, int parameter, int instance)
    {
        setMemAPI(api);
        api->MAPI_registerObserver(this, IMemAPI::ObserverKey(element, parameter, instance), nullptr);
    }
    ~CountingObserver() override { leaveMemAPI(); }
    void process(const uint8_t*, int, uint32_t) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++alerts;
        alerted_.notify_all();
    }
    // For alerts from the task's thread.
    bool waitForAlert(int limitMs)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return alerted_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return alerts > 0; });
    }
    std::atomic<int> alerts {0};

private:
    std::mutex mutex_;
    std::condition_variable alerted_;
};

// A bound control's stand-in: a QObject proxy that counts its refreshes.
class TreeProxy : public QObject, public TMemProxy {
public:
    TreeProxy(QObject* parent, const QString& name) : QObject(parent) { setNamedAddress(name); }
    ~TreeProxy() override { leaveMemAPI(); }
    void process(const uint8_t*, int, uint32_t) override
    {
        ++refreshes;
        if (signalsBlocked())
            ++refreshesWhileBlocked;
        if (isSilent())
            ++silentRefreshes;
    }
    void applyConnection(int layer) override
    {
        ++connections;
        TMemProxy::applyConnection(layer);
    }
    int refreshes = 0;
    int refreshesWhileBlocked = 0;
    int silentRefreshes = 0;
    int connections = 0;
};

// Receives a notifier's values.
class ValueRecorder : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    int last = -1;

public slots:
    void valueChanged(int value)
    {
        ++calls;
        last = value;
    }
};
