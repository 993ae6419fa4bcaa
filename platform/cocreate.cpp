#include "platform/cocreate.h"

#include "platform/classfactory.h"
#include "platform/clsid.h"
#include "platform/comalloc.h"
#include "platform/registry.h"

#include <QString>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace {

// Libraries stay loaded for the life of the process: objects and factories handed out
// may outlive any count we could keep of them.
struct LoadedLibraries {
    std::mutex lock;
    std::map<std::string, void*> byCanonicalPath;
};

LoadedLibraries& Libraries()
{
    static LoadedLibraries libraries;
    return libraries;
}

std::u16string ClassKeyPath(REFCLSID clsid)
{
    char16_t* text = nullptr;
    if (FAILED(StringFromCLSID(clsid, &text)))
        return {};
    std::u16string path = u"CLSID\\" + std::u16string(text);
    CoTaskMemFree(text);
    return path;
}

// The default value of the sub-key as a string; empty when missing or not a string.
std::u16string DefaultText(HKEY classKey, const char16_t* subKey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(classKey, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::u16string text;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS
        && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        text.resize(size / sizeof(char16_t));
        if (RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size)
            != ERROR_SUCCESS)
            text.clear();
        text.resize(std::min(text.size(), size / sizeof(char16_t)));
        // Counted with or without its terminating zero, the text ends at its first zero.
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
    }
    RegCloseKey(key);
    return text;
}

// The library path registered for the class in the contexts asked; empty when none.
std::u16string ServerPath(REFCLSID clsid, DWORD context)
{
    HKEY classKey = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, ClassKeyPath(clsid).c_str(), 0, KEY_READ, &classKey) != ERROR_SUCCESS)
        return {};
    std::u16string path;
    if (context & CLSCTX_INPROC_SERVER)
        path = DefaultText(classKey, u"InprocServer32");
    if (path.empty() && (context & CLSCTX_INPROC_HANDLER))
        path = DefaultText(classKey, u"InprocHandler32");
    RegCloseKey(classKey);
    return path;
}

// The loaded library of that file, loading it the first time; null when it cannot be.
void* Library(const std::u16string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(QString::fromUtf16(path.c_str()).toStdString(), error);
    if (error || !std::filesystem::is_regular_file(canonical, error))
        return nullptr;
    LoadedLibraries& libraries = Libraries();
    std::lock_guard<std::mutex> guard(libraries.lock);
    void*& handle = libraries.byCanonicalPath[canonical.string()];
    if (!handle)
        handle = dlopen(canonical.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle;
}

} // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (serverInfo)
        return E_INVALIDARG;
    const std::u16string path = ServerPath(clsid, context);
    if (path.empty())
        return REGDB_E_CLASSNOTREG;
    void* library = Library(path);
    if (!library)
        return CO_E_DLLNOTFOUND;
    auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(dlsym(library, DllGetClassObjectName));
    if (!getClassObject)
        return CO_E_ERRORINDLL;
    return getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    const HRESULT found = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(found))
        return found;
    if (!factory)
        return E_UNEXPECTED;
    const HRESULT created = factory->CreateInstance(outer, iid, object);
    factory->Release();
    if (FAILED(created))
        *object = nullptr;
    return created;
}
