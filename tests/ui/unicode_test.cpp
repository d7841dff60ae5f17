// UTF-8 in the widgets: the page's bytes in video memory, what the page lacks kept beside the
// cells, display widths, and windows that hide and give back such characters.
#include <clocale>
#include <cwchar>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "pctext/codepage.hpp"
#include "pctext/cp437.hpp"
#include "pctext/pctext.hpp"

using namespace pctext;
using namespace pctext::ui;
using namespace std::string_literals;

namespace {

class UnicodeTest : public UiTest {
  protected:
    static std::vector<std::uint8_t> bytes(int r, int from, int count) {
        std::vector<std::uint8_t> out;
        for (int c = from; c < from + count; ++c)
            out.push_back(static_cast<std::uint8_t>(emulator::cell(r, c) & 0xFF));
        return out;
    }
    static std::u32string shownChars(int r, int from, int count) {
        std::u32string out;
        for (int c = from; c < from + count; ++c) out += emulator::shown(r, c);
        return out;
    }
};

constexpr std::uint8_t H = cp437::standIn;

// The widths against glibc's own tables (its C.UTF-8 locale, made from the Unicode data by
// glibc's scripts): every character glibc knows, outside the C0 and C1 controls (which show as
// the PC's glyphs or as the stand-in here, one cell each).
TEST_F(UnicodeTest, WidthsAreGlibcsForEveryCharacterItKnows) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr) << "glibc's C.UTF-8 locale is missing";
    int checked = 0;
    std::string differ;
    for (char32_t c = 0xA0; c < 0x110000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        const int theirs = ::wcwidth(static_cast<wchar_t>(c));
        if (theirs < 0) continue; // unassigned in glibc's Unicode
        ++checked;
        if (ui::width(c) != theirs && differ.size() < 400) {
            char line[64];
            std::snprintf(line, sizeof line, "U+%04X glibc %d ours %d\n", static_cast<unsigned>(c),
                          theirs, ui::width(c));
            differ += line;
        }
    }
    std::setlocale(LC_CTYPE, "C");
    EXPECT_GT(checked, 250000);
    EXPECT_EQ(differ, "");
    // And the text counts, from the table of widths above (not the host's locale).
    EXPECT_EQ(ui::width("Gr\xC3\xBC\xC3\x9F"
                        "e"),
              5);
    EXPECT_EQ(ui::width("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"), 6); // 日本語
    EXPECT_EQ(ui::width("e\xCC\x81"), 1);                            // e and a combining acute
    EXPECT_EQ(ui::width("a\xFF"
                        "b"),
              3);                                                      // a bad byte: one stand-in
    EXPECT_EQ(ui::fit("\xE6\x97\xA5\xE6\x9C\xAC", 3), "\xE6\x97\xA5"); // no half of 本
    EXPECT_EQ(ui::fit("Gr\xC3\xBC\xC3\x9F"
                      "e",
                      3),
              "Gr\xC3\xBC");
}

// "Grüße, Привет, 日本語" under code page 437: ü is 0x81 and ß 0xE1; the Cyrillic and the
// Japanese letters are the stand-in in video memory, the letters beside it, 日本語 two cells
// each.
TEST_F(UnicodeTest, AWindowKeepsWhatThePageLacksBesideTheCells) {
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e, \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5"
                             "\xD1\x82, \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
    Window w({.rect = {3, 5, 7, 40}, .frame = Frame::Single, .shadow = false});
    w.put(2, 2, text);
    // Inner area from row 4, column 6: the text from column 7.
    const std::vector<std::uint8_t> memory = {'G', 'r', 0x81, 0xE1, 'e', ',', ' ', H, H, H, H,
                                              H,   H,   ',',  ' ',  H,   H,   H,   H, H, H, ' '};
    EXPECT_EQ(bytes(5, 7, 22), memory);
    EXPECT_EQ(shownChars(5, 7, 22), U"Grüße, Привет, \u65E5\0\u672C\0\u8A9E\0 "s);
    EXPECT_EQ(row(5), at(5, "│ " + text + std::string(12, ' ') + "│"));

    // A window over part of it shows the window; its close gives the characters back.
    {
        // Its frame at columns 20 and 25 covers 本's right half: its left half shows the blank
        // the window cleared there.
        Window over(
            {.rect = {4, 20, 6, 25}, .colour = 0x4E, .frame = Frame::Double, .shadow = false});
        over.put(1, 1, "\xCE\xB1\xCE\x93\xCF\x80"); // αΓπ: 437 has them (0xE0 0xE2 0xE3)
        EXPECT_EQ(shownChars(5, 17, 10), U"вет║αΓπ ║\u8A9E"s);
        EXPECT_EQ(bytes(5, 21, 3), (std::vector<std::uint8_t>{0xE0, 0xE2, 0xE3}));
    }
    EXPECT_EQ(shownChars(5, 7, 22), U"Grüße, Привет, \u65E5\0\u672C\0\u8A9E\0 "s);

    // What a window writes that the page lacks does not outlive it, even in the same cells.
    {
        Window over({.rect = {4, 12, 6, 30}, .frame = Frame::None, .shadow = false});
        over.put(2, 2, "\xCE\xA9\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"); // Ω€€€€
        EXPECT_EQ(shownChars(5, 13, 5), U"Ω€€€€");
        // The window's face holds none of what lay under it: a stand-in stored there is one.
        PUTTEXT("\x7F", 5, 18, 0x1F);
        EXPECT_EQ(emulator::shown(5, 18), U'\u2302');
    }
    EXPECT_EQ(shownChars(5, 13, 6), U" Приве");
}

// The routines see the stand-in byte as any byte: a store over the cell shows what it stored; a
// paint of the attribute (a highlight bar, a shadow) keeps the character; a restore of the cells
// brings it back; a power cycle forgets it.
TEST_F(UnicodeTest, RoutinesSeeBytesAndTheDisplayFollowsWhatTheCellHolds) {
    putText(10, 1, "\xD0\x96\xE6\x97\xA5z", 0x1F); // Ж日z
    EXPECT_EQ(bytes(10, 1, 4), (std::vector<std::uint8_t>{H, H, H, 'z'}));
    EXPECT_EQ(shownChars(10, 1, 4), U"Ж\u65E5\0z"s);
    PAINTRCT(10, 1, 10, 3, 0x70);
    EXPECT_EQ(shownChars(10, 1, 4), U"Ж\u65E5\0z"s);
    const std::uint16_t size = RECTSIZE(10, 1, 10, 4);
    std::vector<std::int16_t> saved(static_cast<std::size_t>(size));
    SAVERECT(10, 1, 10, 4, saved);
    PUTTEXT("ab", 10, 2, 0x1F); // over 日's halves: both show what they hold
    EXPECT_EQ(shownChars(10, 1, 4), U"Жabz");
    PUTTEXT("x", 10, 3, 0x1F); // one half stored over: the other shows its byte
    PUTTEXT("\x7F", 10, 2, 0x1F);
    EXPECT_EQ(shownChars(10, 1, 4), U"Ж\u2302xz");
    RESTRECT(10, 1, 10, 4, saved);
    EXPECT_EQ(shownChars(10, 1, 4), U"Ж\u65E5\0z"s);
    EXPECT_EQ(emulator::rowText(10).substr(0, 7), "\xD0\x96\xE6\x97\xA5z ");

    emulator::powerCycle();
    PUTTEXT("\x7F\x7F\x7F", 10, 1, 0x1F);
    EXPECT_EQ(shownChars(10, 1, 3), U"\u2302\u2302\u2302");
}

// A shadow keeps its cells' characters, the kept ones too; WINDOMGR's own windows give them back
// at their close, as they give back the bytes.
TEST_F(UnicodeTest, ShadowsAndHandMadeWindowsKeepThem) {
    putText(5, 1, std::string(20, ' ') + "\xE6\x97\xA5\xE6\x9C\xAC", 0x1F); // 日本 at 21-24
    {
        Window w({.rect = {2, 2, 4, 19}, .frame = Frame::Single, .shadow = true});
        // Its shadow: columns 20-21 of rows 3-4, and row 5 from column 4 to 21.
        EXPECT_EQ(attrAt(5, 21), 0x08);
        EXPECT_EQ(shownChars(5, 21, 4), U"\u65E5\0\u672C\0"s);
    }
    EXPECT_EQ(attrAt(5, 21), 0x1F);
    std::int16_t frame = 1;
    WINDOMGR(0, 1, 4, 18, 6, 30, 0x70, frame, 0);
    EXPECT_EQ(shownChars(5, 21, 4), U"    ");
    WINDOMGR(0, 0, 0, 0, 0, 0, 0, frame, 0);
    EXPECT_EQ(shownChars(5, 21, 4), U"\u65E5\0\u672C\0"s);
}

// A wide character never straddles an edge: where only one half is inside, a blank.
TEST_F(UnicodeTest, AWideCharacterNeverStraddlesAnEdge) {
    Window w({.rect = {2, 10, 4, 16}, .colour = 0x1F, .frame = Frame::Single, .shadow = false});
    ASSERT_EQ(w.columns(), 5);                 // columns 11-15
    w.put(1, 1, "ab\xE6\x97\xA5\xE6\x9C\xAC"); // ab日 and half of 本
    EXPECT_EQ(bytes(3, 11, 6), (std::vector<std::uint8_t>{'a', 'b', H, H, ' ', 0xB3}));
    EXPECT_EQ(shownChars(3, 11, 5), U"ab\u65E5\0 "s);
    w.put(1, 0, "\xE6\x97\xA5xyz"); // 日 from before the left edge
    EXPECT_EQ(bytes(3, 10, 5), (std::vector<std::uint8_t>{0xB3, ' ', 'x', 'y', 'z'}));
    EXPECT_EQ(shownChars(3, 11, 5), U" xyz "s); // what lay beyond z stays (the blank)
    putText(1, 79, "a\xE6\x97\xA5", 0x07);      // the screen's right edge
    EXPECT_EQ(bytes(1, 79, 2), (std::vector<std::uint8_t>{'a', ' '}));
    EXPECT_FALSE(emulator::shown(1, 80) == U'\u65E5');
    // Titles count cells too, and a cut one ends in "..." within them.
    Window titled({.rect = {6, 1, 8, 12},
                   .frame = Frame::Single,
                   .shadow = false,
                   .title = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99"});
    // 12 columns: 6 cells for the title between blanks; 日 and "..." (本 would not fit too).
    EXPECT_EQ(row(6), "┌─ \u65E5... ──┐");
}

// A host that wrote code page bytes to a window gets them from putBytes as they are; put takes
// UTF-8, where a lone byte above 127 is no character. Either forgets what lay beside the cells.
TEST_F(UnicodeTest, PutBytesWritesThePagesBytesAsTheyAre) {
    Window w({.rect = {2, 2, 4, 20}, .frame = Frame::None, .shadow = false});
    w.put(1, 1, "\xE6\x97\xA5\xD0\x96");
    w.putBytes(1, 2, "\xB1");
    w.putBytes(1, 3, "\x7F"); // the stand-in over Ж: no longer Ж's
    EXPECT_EQ(bytes(2, 2, 3), (std::vector<std::uint8_t>{H, 0xB1, H}));
    EXPECT_EQ(shownChars(2, 2, 3), U"\u2302▒\u2302"); // 日 lost its right half: its left shows ⌂
    w.put(2, 1, "\xB1\xDB");
    EXPECT_EQ(bytes(3, 2, 2), (std::vector<std::uint8_t>{H, H}));
    w.put(2, 1, "\u2592\u2588"); // ▒█ as characters: the page's bytes
    EXPECT_EQ(bytes(3, 2, 2), (std::vector<std::uint8_t>{0xB1, 0xDB}));
}

// Lines wrap at display cells; a word of wide characters wider than a line is cut between
// characters.
TEST_F(UnicodeTest, WrapCountsCells) {
    const std::string ni = "\xE6\x97\xA5", hon = "\xE6\x9C\xAC", go = "\xE8\xAA\x9E",
                      te = "\xE3\x83\x86", su = "\xE3\x82\xB9", to = "\xE3\x83\x88";
    EXPECT_EQ(wrap(ni + hon + go + " " + te + su + to, 6),
              (std::vector<std::string>{ni + hon + go, te + su + to}));
    EXPECT_EQ(wrap(ni + hon + go + te + su + to, 5),
              (std::vector<std::string>{ni + hon, go + te, su + to}));
    EXPECT_EQ(wrap("Gr\xC3\xBC\xC3\x9F"
                   "e ab",
                   8),
              (std::vector<std::string>{"Gr\xC3\xBC\xC3\x9F"
                                        "e ab"}));
    EXPECT_EQ(wrap("Gr\xC3\xBC\xC3\x9F"
                   "e abc",
                   8),
              (std::vector<std::string>{"Gr\xC3\xBC\xC3\x9F"
                                        "e",
                                        "abc"}));
}

// The line editor counts cells: a wide character takes two, the cursor stands after it, and the
// field scrolls by characters to keep the cursor in view.
TEST_F(UnicodeTest, TheLineEditorCountsCells) {
    const std::string ni = "\xE6\x97\xA5", hon = "\xE6\x9C\xAC";
    LineEdit line({.row = 2, .column = 1, .width = 5, .text = "a" + ni + hon});
    line.draw(true);
    // a日本 is 5 cells: the cursor after it needs a sixth, so the field starts at 日.
    EXPECT_EQ(shownChars(2, 1, 5), U"\u65E5\0\u672C\0 "s);
    EXPECT_EQ(console::cursorColumn(), 5);
    keys("{Home}{Right}{Right}");
    line.handle(readKey());
    line.draw(true);
    EXPECT_EQ(shownChars(2, 1, 5), U"a\u65E5\0\u672C\0"s);
    EXPECT_EQ(console::cursorColumn(), 1);
    for (int i = 0; i < 2; ++i) line.handle(readKey());
    line.draw(true);
    EXPECT_EQ(console::cursorColumn(), 4); // on 本
    keys("{Backspace}x");
    for (int i = 0; i < 2; ++i) line.handle(readKey());
    EXPECT_EQ(line.text(), "ax" + hon);
    line.draw(true);
    EXPECT_EQ(shownChars(2, 1, 5), U"ax\u672C\0 "s);
}

} // namespace
