// Characters kept beside the cells in the screenshots: the PNG pictures draw GNU Unifont's glyphs
// of them (the expected rows below are unifont.hex's own lines, copied from the Debian package's
// file), the text formats show the characters.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "pctext/screenshot.hpp"
#include "pctext/ui.hpp"

using namespace pctext;
using screenshot::Display;
using screenshot::Kept;
using screenshot::Rgb;

namespace {

// unifont.hex 1:15.0.01 (Debian bookworm), grep '^65E5:' and so on.
const std::map<char32_t, std::string> hexLines = {
    {U'\u65E5', "00001FF0101010101010101010101FF01010101010101010101010101FF01010"}, // 日
    {U'\u3042', "00000400020002C01F000480048007E00D101508220826082A10106000000000"}, // あ
    {U'\u00FC', "000024240000424242424242463A0000"},                                 // ü
    {U'\u0416', "0000000049492A2A1C1C2A2A49490000"},                                 // Ж
};

// Pixel (x, y) of the glyph as the test reads the hex line: a narrow glyph's row is 2 digits, a
// wide one's 4, the leftmost pixel the highest bit.
bool hexPixel(char32_t c, int x, int y) {
    const std::string& line = hexLines.at(c);
    const int digits = line.size() == 64 ? 4 : 2;
    const unsigned row = static_cast<unsigned>(std::stoul(
        line.substr(static_cast<std::size_t>(y * digits), static_cast<std::size_t>(digits)),
        nullptr, 16));
    return (row >> (digits * 4 - 1 - x) & 1u) != 0;
}

const Rgb yellow{0xFF, 0xFF, 0x55}, blue{0x00, 0x00, 0xAA}, white{0xFF, 0xFF, 0xFF}, black{0, 0, 0};

// Two rows of ten cells in yellow on blue: 日 in columns 2-3 of row 1, ü in column 5, あ in 7-8;
// every cell's byte 'x'.
screenshot::Snapshot keptScreen(Display d) {
    screenshot::Snapshot s;
    s.rows = 2;
    s.columns = 10;
    s.display = d;
    s.cells.assign(20, 0x1E78);
    s.kept.assign(20, Kept{});
    s.kept[1] = {U'\u65E5', 2};
    s.kept[2] = {U'\u65E5', 3};
    s.kept[4] = {U'\u00FC', 1};
    s.kept[6] = {U'\u3042', 2};
    s.kept[7] = {U'\u3042', 3};
    return s;
}

// The same screen without what is kept: the bytes alone.
screenshot::Snapshot bytesOnly(screenshot::Snapshot s) {
    s.kept.clear();
    return s;
}

std::string rgbText(Rgb c) {
    char b[8];
    std::snprintf(b, sizeof b, "%02X%02X%02X", c.r, c.g, c.b);
    return b;
}

// Cells [first, first + count) of row 1, pixel by pixel against `lit` (x from the first cell's left
// edge): the foreground where lit, else the background.
template <typename Lit>
std::string check(const screenshot::Image& image, int width, int height, int first, int count,
                  Rgb fg, Rgb bg, Lit lit) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * count; ++x) {
            const Rgb want = lit(x, y) ? fg : bg;
            const Rgb got = image.pixel((first - 1) * width + x, y);
            if (got != want)
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " of cell " +
                       std::to_string(first) + ": " + rgbText(got) + ", want " + rgbText(want);
        }
    return "";
}

TEST(ScreenshotKept, VgaDrawsUnifontsGlyphsNarrowAtTheLeftWideCentredInTwoCells) {
    const screenshot::Image image = screenshot::render(keptScreen(Display::Vga));
    ASSERT_EQ(image.width, 90);
    // 日 over 18 pixels: column 0 and 17 background, the glyph's 16 between.
    EXPECT_EQ(
        check(image, 9, 16, 2, 2, yellow, blue,
              [](int x, int y) { return x >= 1 && x <= 16 && hexPixel(U'\u65E5', x - 1, y); }),
        "");
    EXPECT_EQ(
        check(image, 9, 16, 7, 2, yellow, blue,
              [](int x, int y) { return x >= 1 && x <= 16 && hexPixel(U'\u3042', x - 1, y); }),
        "");
    // ü in the cell's first 8 columns, the ninth background (as the adapter's own letters).
    EXPECT_EQ(check(image, 9, 16, 5, 1, yellow, blue,
                    [](int x, int y) { return x < 8 && hexPixel(U'\u00FC', x, y); }),
              "");
    // The other cells show their byte, as without anything kept.
    const screenshot::Image plain = screenshot::render(bytesOnly(keptScreen(Display::Vga)));
    for (const int column : {1, 4, 6, 9, 10})
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(image.pixel((column - 1) * 9 + x, y),
                          plain.pixel((column - 1) * 9 + x, y))
                    << "column " << column;
}

TEST(ScreenshotKept, ShorterCellsLoseTheGlyphsEdgeRowsOrMergeRowPairs) {
    // Monochrome, 9 x 14: rows 1 to 14 of the glyph. CGA, 8 x 8: rows 2y and 2y + 1 merged.
    const screenshot::Image mono = screenshot::render(keptScreen(Display::Monochrome));
    const Rgb bright = screenshot::monoBright, off = screenshot::monoOff; // 0x1E: bright on black
    EXPECT_EQ(check(mono, 9, 14, 5, 1, bright, off,
                    [](int x, int y) { return x < 8 && hexPixel(U'\u00FC', x, y + 1); }),
              "");
    EXPECT_EQ(
        check(mono, 9, 14, 2, 2, bright, off,
              [](int x, int y) { return x >= 1 && x <= 16 && hexPixel(U'\u65E5', x - 1, y + 1); }),
        "");
    const screenshot::Image cga = screenshot::render(keptScreen(Display::Cga));
    EXPECT_EQ(check(cga, 8, 8, 2, 2, yellow, blue,
                    [](int x, int y) {
                        return hexPixel(U'\u65E5', x, 2 * y) || hexPixel(U'\u65E5', x, 2 * y + 1);
                    }),
              "");
    EXPECT_EQ(check(cga, 8, 8, 5, 1, yellow, blue,
                    [](int x, int y) {
                        return hexPixel(U'\u00FC', x, 2 * y) || hexPixel(U'\u00FC', x, 2 * y + 1);
                    }),
              "");
}

TEST(ScreenshotKept, WhatCannotBeShownShowsTheCellsBytes) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, Kept>> kept;
    };
    const Case cases[] = {
        {"a left half without its right", {{1, {U'\u65E5', 2}}}},
        {"a right half without its left", {{2, {U'\u65E5', 3}}}},
        {"halves of two characters", {{1, {U'\u65E5', 2}}, {2, {U'\u3042', 3}}}},
        {"a left half in the last column", {{9, {U'\u65E5', 2}}}},
        {"a right half in the first column", {{0, {U'\u65E5', 3}}}},
        {"a control character", {{1, {U'\x1b', 1}}}},
        {"a C1 control character", {{1, {U'\x85', 1}}}},
        {"a surrogate", {{1, {char32_t{0xDC00}, 1}}}},
        {"no such part", {{1, {U'\u00FC', 4}}}},
        {"a character Unifont lacks", {{1, {U'\U000E0100', 1}}}},
    };
    screenshot::Snapshot s = keptScreen(Display::Vga);
    s.kept.assign(20, Kept{});
    const screenshot::Image plain = screenshot::render(bytesOnly(s));
    for (const Case& c : cases) {
        screenshot::Snapshot odd = s;
        for (const auto& [cell, k] : c.kept) odd.kept[static_cast<std::size_t>(cell)] = k;
        EXPECT_EQ(screenshot::render(odd).rgb, plain.rgb) << c.what;
        if (std::string(c.what) != "a character Unifont lacks") {
            EXPECT_EQ(screenshot::text(odd), screenshot::text(bytesOnly(odd))) << c.what;
        }
    }
}

TEST(ScreenshotKept, TheTextFormatsShowTheCharactersAWideOneOnce) {
    screenshot::Snapshot s = keptScreen(Display::Vga);
    s.cells[10] = 0x1F41; // 'A' on row 2
    EXPECT_EQ(screenshot::text(s), "x日xüxあxx\nAxxxxxxxxx\n");
    const std::string ansi = screenshot::ansi(s);
    EXPECT_NE(ansi.find("mx日xüxあxx\x1b[0m\n"), std::string::npos) << ansi;
    const std::string html = screenshot::html(s);
    EXPECT_NE(html.find(">x日xüxあxx</span>\n"), std::string::npos) << html;
}

using Glyphs = std::map<char32_t, screenshot::UnifontGlyph>;

// The glyphs of `hex` that readUnifont takes, all of them or only 日.
Glyphs read(const std::string& hex, bool onlySun) {
    Glyphs glyphs;
    screenshot::readUnifont(
        hex,
        onlySun ? [](char32_t c, void*) { return c == U'\u65E5'; }
                : [](char32_t, void*) { return true; },
        &glyphs,
        [](char32_t c, const screenshot::UnifontGlyph& g, void* p) {
            (*static_cast<Glyphs*>(p))[c] = g;
        });
    return glyphs;
}

TEST(ScreenshotKept, UnifontsHexFormIsReadLineByLine) {
    const std::string hex =
        "0041:0000000018242442427E424242420000\n"
        "65E5:00001FF0101010101010101010101FF01010101010101010101010101FF01010\r\n"
        "20000:00000000000000000000000000000000000000000000000000000000000000FF\n"
        "0042:0000\n"                               // too short
        "0043:000000001824244242Z7E424242420000\n"  // not hex
        "12:0000000018242442427E424242420000\n"     // code too short
        "0044 0000000018242442427E424242420000\n"   // no colon
        "110000:0000000018242442427E424242420000\n" // past U+10FFFF
        "0045:0000000000000000000000000000000F";    // no newline at the end
    const Glyphs glyphs = read(hex, false);
    ASSERT_EQ(glyphs.size(), 4u);
    const screenshot::UnifontGlyph& a = glyphs.at(U'A');
    EXPECT_FALSE(a.wide);
    EXPECT_EQ(a.rows[4], 0x1800); // "18": pixels 3 and 4 of 8
    EXPECT_EQ(a.rows[9], 0x7E00);
    const screenshot::UnifontGlyph& sun = glyphs.at(U'\u65E5');
    EXPECT_TRUE(sun.wide);
    EXPECT_EQ(sun.rows[1], 0x1FF0);
    EXPECT_EQ(sun.rows[15], 0x1010);
    EXPECT_EQ(glyphs.at(U'\U00020000').rows[15], 0x00FF);
    EXPECT_EQ(glyphs.at(U'E').rows[15], 0x0F00);
    // Only the wanted ones are taken.
    const Glyphs one = read(hex, true);
    EXPECT_EQ(one.size(), 1u);
    EXPECT_EQ(one.count(U'\u65E5'), 1u);
}

// A capture takes what the widgets' writer kept, as the display shows it.
TEST(ScreenshotKept, ACaptureTakesWhatIsKeptWhileTheCellsHoldTheirStandIns) {
    emulator::powerCycle();
    EXPECT_TRUE(screenshot::capture().kept.empty()) << "nothing kept: nothing to look at";
    ui::putText(2, 3, "日Жü", 0x1E); // ü is code page 437's 0x81: no character kept for it
    screenshot::Snapshot s = screenshot::capture();
    ASSERT_EQ(s.kept.size(), 2000u);
    std::vector<Kept> want(2000);
    want[82] = {U'\u65E5', 2};
    want[83] = {U'\u65E5', 3};
    want[84] = {U'\u0416', 1};
    EXPECT_TRUE(s.kept == want);
    EXPECT_EQ(screenshot::text(s).substr(81, 11), "  日Жü  ");
    EXPECT_EQ(screenshot::text(s), emulator::screenText());
    PUTTEXT("ab", 2, 4, 0x1E); // over 日's right half and Ж
    s = screenshot::capture();
    EXPECT_TRUE(s.kept.empty());
    emulator::powerCycle();
}

} // namespace
