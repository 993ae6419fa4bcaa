// Until the console library exports its factory to the linker, the shell looks the export
// up in the console library beside it, by name.
#include "shell/memapifactory.h"

#include "platform/module.h"

#include <QLibrary>
#include <QString>

namespace {

using MemAPIFactoryFunction = IUnknown* (*)();

} // namespace

IUnknown* ConsoleMemAPIFactory()
{
    const QString folder = QString::fromStdString(ModuleFolder(reinterpret_cast<const void*>(&ConsoleMemAPIFactory)));
    QLibrary console(folder + QStringLiteral("/librack_xdk21_console.so"));
    console.setLoadHints(QLibrary::PreventUnloadHint);
    auto factory = reinterpret_cast<MemAPIFactoryFunction>(console.resolve("MemAPI_Factory"));
    return factory ? factory() : nullptr;
}
