#pragma once
// What the preferences store, the port objects and the event filter need of the editor root.
#include "platform/unknown.h"

class IClientServices;
class IMemAPI;

class IShellRoot {
public:
    // The host object of Initialise; null before it and after Terminate. No reference added.
    virtual IUnknown* hostObject() = 0;
    // The user-interface server; null once it is gone.
    virtual IClientServices* clientServices() = 0;
    // The memory API; null before the first Initialise.
    virtual IMemAPI* memoryApi() = 0;
    // The root's own IUnknown: the identity under which its port objects use host ports.
    virtual IUnknown* identity() = 0;

protected:
    ~IShellRoot() = default;
};
