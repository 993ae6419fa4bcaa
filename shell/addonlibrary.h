#pragma once
// A shared library the add-on scan opened. Each object holds a reference of its own on the
// library and gives it back when destroyed, so closing one never takes the library from
// another holder (Qt keeps one handle per file for all its QLibrary objects).
#include <QString>

class TAddOnLibrary {
public:
    explicit TAddOnLibrary(const QString& path);
    ~TAddOnLibrary();
    TAddOnLibrary(const TAddOnLibrary&) = delete;
    TAddOnLibrary& operator=(const TAddOnLibrary&) = delete;

    bool isOpen() const { return m_handle != nullptr; }
    // Null when the library is not open or lacks the symbol.
    void* resolve(const char* symbol) const;

private:
    void* m_handle = nullptr;
};
