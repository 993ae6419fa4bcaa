#pragma once
// The identity of the dialogs add-on: the addOnId of its descriptors and the kind other
// libraries pass to UI_openFeature for its features. This library's own copy.
#include <QUuid>

// {7D3B91E0-2C4A-4F18-9A65-3E0D7C2B5A11}
constexpr QUuid DialogsWindowKind {0x7D3B91E0, 0x2C4A, 0x4F18, 0x9A, 0x65, 0x3E, 0x0D, 0x7C, 0x2B, 0x5A, 0x11};
