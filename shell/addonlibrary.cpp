/*
 * Holds one dlopen reference per object: the constructor takes it, resolve looks symbols up
 * through it, the destructor gives it back.
 */
#include "shell/addonlibrary.h"

#include <QFile>

#include <dlfcn.h>

TAddOnLibrary::TAddOnLibrary(const QString& path)
    : m_handle(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL))
{
}

TAddOnLibrary::~TAddOnLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

void* TAddOnLibrary::resolve(const char* symbol) const
{
    return m_handle ? dlsym(m_handle, symbol) : nullptr;
}
