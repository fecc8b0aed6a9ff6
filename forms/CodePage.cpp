#include "CodePage.h"

#include <array>

namespace forms {

namespace {

    // Unicode characters of the codes 0x80 to 0x9F; 0 marks the five codes
    // that the code page leaves undefined and passes through unchanged.
    constexpr std::array<char32_t, 32> upperControls = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
    };

} // namespace

std::int16_t toCodePage1252(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<std::int16_t>(character);
    for (std::size_t i = 0; i < upperControls.size(); ++i) {
        char32_t mapped = upperControls[i] ? upperControls[i] : static_cast<char32_t>(0x80 + i);
        if (mapped == character)
            return static_cast<std::int16_t>(0x80 + i);
    }
    return '?';
}

} // namespace forms

namespace forms {

std::string characterText(std::int16_t code)
{
    if (code < 0 || code > 255)
        return {};
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

} // namespace forms
