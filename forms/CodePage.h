#pragma once

#include <cstdint>

namespace forms {

// The Windows-1252 code of a Unicode character, as key presses report it.
// A character that the code page cannot hold becomes '?' (63).
std::int16_t toCodePage1252(char32_t character);

} // namespace forms

#include <string>

namespace forms {

// The one-character text of a Windows-1252 code, as the code page spells it;
// a code outside the page (below 0 or above 255) gives an empty text, which
// equals no character.
std::string characterText(std::int16_t code);

} // namespace forms
