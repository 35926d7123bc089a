/*
 * Checks parseHtmlColor on hex and named colours through tables of texts. Accepted texts must give
 * the exact colour, and rejected ones must return false and leave the output as it was.
 */
#include "engine/text/html_color.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Color bytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace

TEST(HtmlColor, ReadsHexAndNamedColours) {
    struct Case {
        const char* text;
        Color color;
    };
    // In the short forms each digit is doubled, so #F0a gives FF, 00 and AA. Without alpha digits
    // the alpha is 255, and letter case does not matter.
    for (Case c : {Case{"#5E7A65FF", bytes(0x5E, 0x7A, 0x65)}, {"#2b8192ff", bytes(0x2B, 0x81, 0x92)},
                   {"#30468780", bytes(0x30, 0x46, 0x87, 0x80)}, {"#D7B485", bytes(0xD7, 0xB4, 0x85)},
                   {"#F0a", bytes(0xFF, 0x00, 0xAA)}, {"#F0a8", bytes(0xFF, 0x00, 0xAA, 0x88)},
                   {"red", bytes(255, 0, 0)}, {"Grey", bytes(128, 128, 128)}, {"darkblue", bytes(0, 0, 139)},
                   {"orange", bytes(255, 165, 0)}, {"MAGENTA", bytes(255, 0, 255)}, {"teal", bytes(0, 128, 128)},
                   {"yellow", bytes(255, 255, 0)}, {"lime", bytes(0, 255, 0)}, {"green", bytes(0, 128, 0)}}) {
        Color color{};
        EXPECT_TRUE(parseHtmlColor(c.text, color)) << c.text;
        EXPECT_EQ(color, c.color) << c.text;
    }
    Color fog{};
    ASSERT_TRUE(parseHtmlColor("#5E7A65FF", fog));
    EXPECT_FLOAT_EQ(fog.r, 0x5E / 255.0f);
    EXPECT_FLOAT_EQ(fog.a, 1.0f);
}

TEST(HtmlColor, FailureLeavesTheColourUnchanged) {
    const Color before{0.25f, 0.5f, 0.75f, 0.125f};
    // Covers wrong lengths, non-hex digits, a missing #, surrounding spaces, a sign among the
    // digits, and names that are only near a known one.
    for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "#12 456",
                             "5E7A65FF", " #5E7A65", "#5E7A65 ", "redd", "re", "darkgreen", "#-12345"}) {
        Color color = before;
        EXPECT_FALSE(parseHtmlColor(text, color)) << '"' << text << '"';
        EXPECT_EQ(color, before) << '"' << text << '"';
    }
}
