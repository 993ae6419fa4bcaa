#pragma once
// An editor root as the host makes one, over the fixture add-ons and a host object on a
// scripted backend, driven from the test's thread as a host thread.
#include "appserver/tests/guijob.h"
#include "shell/compihxinitialise.h"
#include "shell/cuserinterfaceserver.h"
#include "shell/tests/fixturepaths.h"
#include "shell/tests/testhost.h"

#include <gtest/gtest.h>

class RootFixture : public testing::Test {
protected:
    void SetUp() override
    {
        factory = new TestMemAPIFactory;
        root = new CompIHXInitialise(factory, fixtureFolder());
        auto scripted = std::make_unique<ScriptedBackend>();
        scripted->inputs = {QStringLiteral("In A"), QStringLiteral("In B")};
        scripted->outputs = {QStringLiteral("Out A"), QStringLiteral("Out B")};
        backend = scripted.get();
        host = HostObject::create(std::move(scripted));
    }

    void TearDown() override
    {
        releaseRoot();
        host->Release();
        CAppServer::WaitForApplicationEnd();
    }

    HRESULT initialise(DWORD* flags = nullptr)
    {
        DWORD own = HostCapMidiInput;
        return root->Initialise(host, host->eventSink(), nullptr, nullptr, flags ? flags : &own);
    }

    // The final release, from the test's thread as the host makes it.
    void releaseRoot()
    {
        if (!root)
            return;
        root->Release();
        root = nullptr;
    }

    TestMemAPI* api() const { return factory->last; }
    FixtureAddOnLog* goodLog() const { return fixtureLog(fixturePath("libfixture_good.so")); }

    CompIHXInitialise* root = nullptr;
    TestMemAPIFactory* factory = nullptr;
    HostObject* host = nullptr;
    ScriptedBackend* backend = nullptr;
};
