#pragma once
// The multi's name as the device holds it: ten characters of 7-bit ASCII, 0 after the
// last, and the rule by which a typed name becomes those characters.
#include <QString>

#include <array>
#include <optional>

constexpr int MultiNameLength = 10;

using MultiNameCharacters = std::array<int, MultiNameLength>;

// The characters of a typed name, 0 past its end: a yen sign is the device's backslash, a
// character above U+00FF becomes '?' and what lies past the tenth is dropped. A name with
// a character from 0x80 to 0xFF is refused.
std::optional<MultiNameCharacters> multiNameCharacters(const QString& text);

// The name the characters hold: up to the first 0.
QString multiNameText(const MultiNameCharacters& characters);
