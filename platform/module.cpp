/*
 * Finds the file loaded around an address with dladdr, or reads the /proc/self/exe link for null,
 * and cuts the folder from that same path.
 */
#include "platform/module.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

std::string ModuleFileName(const void* addressInside)
{
    std::filesystem::path path;
    if (!addressInside) {
        std::error_code error;
        path = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error)
            return {};
    } else {
        Dl_info info{};
        if (dladdr(addressInside, &info) == 0 || !info.dli_fname)
            return {};
        path = info.dli_fname;
    }
    std::error_code error;
    // weakly_canonical resolves links and accepts a missing tail; if it still fails, the
    // unresolved path is returned instead of nothing.
    auto canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path.string() : canonical.string();
}

std::string ModuleFolder(const void* addressInside)
{
    std::string file = ModuleFileName(addressInside);
    if (file.empty())
        return {};
    return std::filesystem::path(file).parent_path().string();
}
