#pragma once
// What the shell's parts need of the editor root: the host object and the client services.
#include "platform/unknown.h"

class IClientServices;

class IShellRoot {
public:
    // The host object of Initialise; null before it and after Terminate. No reference added.
    virtual IUnknown* hostObject() = 0;
    // The user-interface server; null once it is gone.
    virtual IClientServices* clientServices() = 0;

protected:
    ~IShellRoot() = default;
};
