// The four exports of the in-process server.
#include "platform/module.h"
#include "shell/classfactories.h"
#include "shell/registration.h"
#include "shell/servercounts.h"

#include <QString>

#define EDITOR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// At most this many characters of the library's own file name are registered.
constexpr int MaxModuleFileName = 520;

} // namespace

EDITOR_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return EditorClassObject(clsid, iid, object);
}

EDITOR_EXPORT HRESULT DllCanUnloadNow()
{
    return ServerCounts::canUnload() ? S_OK : S_FALSE;
}

EDITOR_EXPORT HRESULT DllRegisterServer()
{
    const QString path = QString::fromStdString(ModuleFileName(reinterpret_cast<const void*>(&DllRegisterServer)));
    return RegisterEditorServer(path.left(MaxModuleFileName));
}

EDITOR_EXPORT HRESULT DllUnregisterServer()
{
    return UnregisterEditorServer();
}
