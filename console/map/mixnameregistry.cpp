/*
 * Resolves block and parameter names to a code, a parameter number and a size, over two
 * registries: one for mix blocks and one for voice blocks. Reference counting under a mutex
 * publishes both registries through atomic pointers at the first acquire and withdraws them at the
 * last release. Lookups take no lock: they load a pointer once and search through it, and fail
 * while it is null. A caller therefore acquires before its first lookup and releases when done.
 */
#include "console/map/mixnameregistry.h"

#include "console/map/mixnametables.h"
#include "console/map/voicenametables.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {

QMutex registryMutex;
int registryUses = 0;
// Read without the mutex by lookups: a release may null it at any moment, so a lookup
// reads it once; the registry it pointed to lives as long as the library.
std::atomic<const MixNameRegistry*> activeRegistry{nullptr};
std::atomic<const MixNameRegistry*> activeVoiceRegistry{nullptr};

const MixNameRegistry& BuiltRegistry()
{
    static const MixNameRegistry registry = BuildMixNameRegistry();
    return registry;
}

const MixNameRegistry& BuiltVoiceRegistry()
{
    static const MixNameRegistry registry = BuildVoiceNameRegistry();
    return registry;
}

bool Lookup(const MixNameRegistry* registry, NamedAddressRow* row, const char* block, const char* parameter)
{
    if (!registry || !row || !block)
        return false;
    const NameRegistryRow* found = findRegistryBlock(*registry, block);
    if (!found)
        return false;
    if (parameter) {
        // Stops at the wanted name or at the closing row with the null name, so an unknown
        // parameter fails before anything is copied to the row.
        while (found->name && std::strcmp(found->name, parameter) != 0)
            ++found;
        if (!found->name)
            return false;
    }
    row->code = found->code;
    row->parameter = found->parameter;
    row->size = found->size;
    return true;
}

}  // namespace

int acquireNameRegistry()
{
    QMutexLocker lock(&registryMutex);
    ++registryUses;
    // Both pointers are set and cleared together under the mutex, so testing one is enough. An
    // acquire after a full release publishes the same static registries again without rebuilding
    // them.
    if (!activeRegistry.load()) {
        activeRegistry.store(&BuiltRegistry());
        activeVoiceRegistry.store(&BuiltVoiceRegistry());
    }
    return registryUses;
}

int releaseNameRegistry()
{
    QMutexLocker lock(&registryMutex);
    // An unmatched release must not leave a debt that hides the next acquire.
    if (registryUses == 0)
        return 0;
    if (registryUses == 1) {
        activeRegistry.store(nullptr);
        activeVoiceRegistry.store(nullptr);
    }
    --registryUses;
    return registryUses;
}

const NameRegistryRow* findRegistryBlock(const MixNameRegistry& registry, const char* block)
{
    // The result is the first key not less than the block name, which may be a different, later
    // name; hence the comparison that follows.
    const auto it = registry.lower_bound(block);
    if (it == registry.end() || std::strcmp(it->first, block) != 0)
        return nullptr;
    return it->second;
}

bool lookupNamedAddress(NamedAddressRow* row, const char* block, const char* parameter)
{
    return Lookup(activeRegistry.load(), row, block, parameter);
}

bool lookupVoiceNamedAddress(NamedAddressRow* row, const char* block, const char* parameter)
{
    return Lookup(activeVoiceRegistry.load(), row, block, parameter);
}
