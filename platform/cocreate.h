#pragma once
// Creating objects of in-process servers registered under HKEY_CLASSES_ROOT\CLSID.
#include "terla_platform_export.h"

#include "platform/unknown.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 2;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;

// The class object (normally its IClassFactory) of a registered class: the library named
// by the default value of the class's "InprocServer32" key (or, for a handler context,
// "InprocHandler32"; a server is preferred when both are allowed) is loaded, once per
// canonical path and then kept, and its exported DllGetClassObject is asked.
// REGDB_E_CLASSNOTREG when no such entry exists for the contexts asked,
// CO_E_DLLNOTFOUND when the library cannot be loaded, CO_E_ERRORINDLL when it has no
// DllGetClassObject; otherwise what DllGetClassObject answers. serverInfo must be null.
TERLA_PLATFORM_EXPORT HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid,
                                               void** object);

// A new object: the class factory's CreateInstance(outer, iid, object), the factory
// released afterwards. *object is null on failure; E_POINTER when object is null.
TERLA_PLATFORM_EXPORT HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                                               void** object);
