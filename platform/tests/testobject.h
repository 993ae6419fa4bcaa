#pragma once
// The interface of the objects that the test server library makes.
#include "platform/unknown.h"

// {9E1B2C3D-4A5F-4B6C-8D7E-0F1A2B3C4D5E}
constexpr CLSID CLSID_TestObject = {0x9E1B2C3D, 0x4A5F, 0x4B6C, {0x8D, 0x7E, 0x0F, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
// A second name of the same class, so one library can be registered under two paths.
// {9E1B2C3E-4A5F-4B6C-8D7E-0F1A2B3C4D5E}
constexpr CLSID CLSID_TestObjectAlias = {0x9E1B2C3E, 0x4A5F, 0x4B6C, {0x8D, 0x7E, 0x0F, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
// A class the library does not serve.
// {9E1B2C3F-4A5F-4B6C-8D7E-0F1A2B3C4D5E}
constexpr CLSID CLSID_TestUnserved = {0x9E1B2C3F, 0x4A5F, 0x4B6C, {0x8D, 0x7E, 0x0F, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
// {5C0D1E2F-3A4B-4C5D-9E6F-7A8B9C0D1E2F}
constexpr IID IID_ITestObject = {0x5C0D1E2F, 0x3A4B, 0x4C5D, {0x9E, 0x6F, 0x7A, 0x8B, 0x9C, 0x0D, 0x1E, 0x2F}};

class ITestObject : public IUnknown {
public:
    virtual int32_t Value() = 0;
    // An address inside the library that made the object: equal for one loaded copy.
    virtual const void* LibraryMarker() = 0;
    // Objects and factories of the library now alive, and its LockServer count.
    virtual int32_t LiveObjects() = 0;
    virtual int32_t Locks() = 0;

protected:
    ~ITestObject() = default;
};
