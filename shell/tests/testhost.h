#pragma once
// A host for the shell's tests: the real host object over a scripted MIDI backend, seen by
// the shell's parts through a root of the test's own.
#include "host/hostobject.h"
#include "host/tests/hosttestobjects.h"
#include "platform/uuidguid.h"
#include "shell/shellroot.h"
#include "shell/tests/testmemapi.h"

#include <QUuid>

class TestRoot : public IShellRoot, public IUnknown {
public:
    TestRoot()
    {
        auto scripted = std::make_unique<ScriptedBackend>();
        scripted->inputs = {QStringLiteral("In A"), QStringLiteral("In B")};
        scripted->outputs = {QStringLiteral("Out A"), QStringLiteral("Out B")};
        backend = scripted.get();
        host = HostObject::create(std::move(scripted));
    }
    ~TestRoot()
    {
        if (api)
            api->Release();
        host->Release();
    }

    IUnknown* hostObject() override { return host; }
    IClientServices* clientServices() override { return nullptr; }
    IMemAPI* memoryApi() override { return api; }
    IUnknown* identity() override { return this; }

    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    // The host's GUID of the port of that direction and name.
    static QUuid port(bool output, const char* name)
    {
        return uuidFromGuid(HostPortTable::portGuid(output, QString::fromLatin1(name), 0));
    }

    HostObject* host = nullptr;
    ScriptedBackend* backend = nullptr;
    TestMemAPI* api = new TestMemAPI;
};
