/*
 * Serves a small set of fixed-size properties by GUID, with one table giving the known ids and
 * their sizes. Reads and writes first pass checkAccess, which makes the raw copies that follow fit
 * the caller's buffer. The input mode and surface flag are copied as they are, while the surface
 * setup is converted between the host's flat struct and a record that points to a separate ports
 * block. One mutex guards the stored values.
 */
#include "host/hostpropertyset.h"

#include <cstring>
#include <iterator>

namespace {

struct PropertyKind {
    GUID id;
    ULONG size;
};

// The order here is the index order of GetPropertyId. GetProperty and SetProperty treat an id that
// is neither the setup nor the input mode as the surface flag, so a new entry also needs its own
// branch there.
constexpr PropertyKind Properties[] = {
    {HostPropertyInputMode, sizeof(HostInputModeProperty)},
    {HostPropertySurfaceFlag, sizeof(HostSurfaceFlagProperty)},
    {HostPropertySurfaceSetup, sizeof(HostSurfaceSetupProperty)},
};

const PropertyKind* findProperty(REFGUID id)
{
    for (const PropertyKind& kind : Properties) {
        if (kind.id == id)
            return &kind;
    }
    return nullptr;
}

// What a get or set must name: a known id, its one instance and its exact size.
HRESULT checkAccess(REFGUID id, ULONG index, ULONG flags, ULONG size, const void* buffer)
{
    const PropertyKind* kind = findProperty(id);
    if (!kind)
        return HOST_E_PROPERTYUNKNOWN;
    if (!buffer)
        return E_POINTER;
    // The size must match exactly because it becomes the memcpy length in GetProperty and
    // SetProperty.
    if (index != 0 || flags != 0 || size != kind->size)
        return E_INVALIDARG;
    return S_OK;
}

} // namespace

HRESULT HostPropertySet::QuerySupport(REFGUID id, ULONG* size)
{
    const PropertyKind* kind = findProperty(id);
    if (!kind)
        return HOST_E_PROPERTYUNKNOWN;
    if (size)
        *size = kind->size;
    return S_OK;
}

HRESULT HostPropertySet::GetPropertyId(ULONG index, GUID* id)
{
    if (!id)
        return E_POINTER;
    // Ends an enumeration: with three entries, indexes 0 to 2 give an id and 3 gives GUID_NULL
    // with S_FALSE.
    if (index >= std::size(Properties)) {
        *id = GUID_NULL;
        return S_FALSE;
    }
    *id = Properties[index].id;
    return S_OK;
}

HRESULT HostPropertySet::GetProperty(REFGUID id, ULONG index, ULONG flags, ULONG* returned, ULONG size, void* buffer)
{
    // Cleared first, so that a failed call reports 0 bytes.
    if (returned)
        *returned = 0;
    const HRESULT access = checkAccess(id, index, flags, size, buffer);
    if (FAILED(access))
        return access;
    if (id == HostPropertySurfaceSetup) {
        const HRESULT result = getSurfaceSetup(buffer);
        if (FAILED(result))
            return result;
    } else {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::memcpy(buffer, id == HostPropertyInputMode ? static_cast<const void*>(&m_inputMode) : &m_surfaceFlag, size);
    }
    if (returned)
        *returned = size;
    return S_OK;
}

HRESULT HostPropertySet::SetProperty(REFGUID id, ULONG index, ULONG flags, ULONG size, const void* buffer)
{
    const HRESULT access = checkAccess(id, index, flags, size, buffer);
    if (FAILED(access))
        return access;
    if (id == HostPropertySurfaceSetup) {
        takeSurfaceSetup(buffer);
        return S_OK;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    std::memcpy(id == HostPropertyInputMode ? static_cast<void*>(&m_inputMode) : &m_surfaceFlag, buffer, size);
    return S_OK;
}

HRESULT HostPropertySet::getSurfaceSetup(void* buffer) const
{
    // Works on a copy, so the mutex is not held during the allocation.
    const HostSurfaceSetup setup = surfaceSetup();
    HostSurfaceSetupProperty value{setup.mode, 0, nullptr};
    // A setup with both ports 0 goes out with a null block, which takeSurfaceSetup reads back as 0
    // and 0. One nonzero port is enough to allocate it.
    if (setup.inputPort != 0 || setup.outputPort != 0) {
        auto* ports = static_cast<HostSurfacePorts*>(CoTaskMemAlloc(sizeof(HostSurfacePorts)));
        if (!ports)
            return E_OUTOFMEMORY;
        *ports = HostSurfacePorts{setup.inputPort, {0, 0, 0}, setup.outputPort};
        // Marks the block as the receiver's to free; takeSurfaceSetup acts on the same flag when a
        // record comes in.
        value.ownsData = 1;
        value.ports = ports;
    }
    std::memcpy(buffer, &value, sizeof(value));
    return S_OK;
}

void HostPropertySet::takeSurfaceSetup(const void* buffer)
{
    HostSurfaceSetupProperty value;
    // Copying to a local puts no alignment demand on the caller's buffer.
    std::memcpy(&value, buffer, sizeof(value));
    HostSurfaceSetup setup{value.mode, 0, 0};
    if (value.ports) {
        setup.inputPort = value.ports->inputPort;
        setup.outputPort = value.ports->outputPort;
        // The ports must be read before this. An owned block belongs to the host once passed in,
        // so the caller must not use it again; without the flag it stays the caller's.
        if (value.ownsData)
            CoTaskMemFree(value.ports);
    }
    setSurfaceSetup(setup);
}

HostInputModeProperty HostPropertySet::inputMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inputMode;
}

HostSurfaceFlagProperty HostPropertySet::surfaceFlag() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_surfaceFlag;
}

void HostPropertySet::setSurfaceFlag(HostSurfaceFlagProperty flag)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_surfaceFlag = flag;
}

HostSurfaceSetup HostPropertySet::surfaceSetup() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_surfaceSetup;
}

void HostPropertySet::setSurfaceSetup(const HostSurfaceSetup& setup)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_surfaceSetup = setup;
}
