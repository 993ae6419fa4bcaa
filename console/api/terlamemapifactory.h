#pragma once
// The process's one memory-API factory, exported as MemAPI_Factory: every query for the
// memory-API interface makes a new, independent device model.
#include "platform/unknown.h"
#include "rack_xdk21_console_export.h"

#include <atomic>

class RACK_XDK21_CONSOLE_EXPORT TerlaMemAPIFactory final : public IUnknown {
public:
    // The process's factory with a reference for the caller; made when there is none.
    static TerlaMemAPIFactory* Acquire();

    // A new model for IID_IMemAPI (its one reference goes to the caller), else
    // E_NOINTERFACE with *object cleared.
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    // The release that reaches 0 deletes the factory, so that the next Acquire makes one.
    ULONG Release() override;

    TerlaMemAPIFactory(const TerlaMemAPIFactory&) = delete;
    TerlaMemAPIFactory& operator=(const TerlaMemAPIFactory&) = delete;

private:
    TerlaMemAPIFactory() = default;
    ~TerlaMemAPIFactory();

    std::atomic<ULONG> references_ {1};
};

// The shell's way in: the process's factory, AddRef-ed.
extern "C" RACK_XDK21_CONSOLE_EXPORT IUnknown* MemAPI_Factory();
