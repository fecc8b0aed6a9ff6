/*
 * Checks the two-way mapping between characters and single-byte codes of code page 1252.
 * toCodePage1252 is driven by a table of characters from each region of the page, and
 * characterText is checked over every code 0 to 255 and at points outside that range.
 */
#include "CodePage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace forms {
namespace {

    TEST(CodePageTest, ToCodePage1252MapsWhatThePageHoldsAndTheRestToQuestionMark)
    {
        struct Case {
            char32_t character = 0;
            std::int16_t code = 0;
        };
        // 63 is the code of '?', the answer for any character the page has no code for; U+0080
        // gets it because the page gives code 0x80 to the euro sign.
        const std::vector<Case> cases = {
            { U'\0', 0 },
            { U'\x1B', 27 },
            { U'.', 46 },
            { U'a', 97 },
            { U'\x7F', 127 },
            // The Latin-1 upper half is the same in the code page.
            { U'\u00A0', 0xA0 },
            { U'\u00E9', 0xE9 },
            { U'\u00FF', 0xFF },
            // 0x80 to 0x9F hold typographic characters instead of controls.
            { U'\u20AC', 0x80 },
            { U'\u201A', 0x82 },
            { U'\u2026', 0x85 },
            { U'\u0152', 0x8C },
            { U'\u2018', 0x91 },
            { U'\u2014', 0x97 },
            { U'\u2122', 0x99 },
            { U'\u0178', 0x9F },
            // A C1 control whose code the page gives to another character.
            { U'\u0080', 63 },
            { U'\u0100', 63 },
            { U'\u4E2D', 63 },
            { U'\U0001F600', 63 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned>(c.character)));
            EXPECT_EQ(toCodePage1252(c.character), c.code);
        }
    }

    TEST(CodePageTest, CharacterTextIsOneByteInsideThePageAndEmptyOutside)
    {
        // Every code in the page must come back as exactly one byte whose value is that code;
        // ASSERT stops at the first wrong size, so text[0] is never read from an empty string.
        for (int code = 0; code <= 255; ++code) {
            std::string text = characterText(static_cast<std::int16_t>(code));
            ASSERT_EQ(text.size(), 1u) << code;
            EXPECT_EQ(static_cast<unsigned char>(text[0]), code);
        }
        // Codes outside 0 to 255, including both int16 extremes, give an empty string rather than
        // a byte.
        EXPECT_EQ(characterText(-1), "");
        EXPECT_EQ(characterText(256), "");
        EXPECT_EQ(characterText(-32768), "");
        EXPECT_EQ(characterText(32767), "");
    }

} // namespace
} // namespace forms
