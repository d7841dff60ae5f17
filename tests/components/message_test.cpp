// The message prompt: the screen under it before, while it waits and after, its layouts and
// colours, the caller's variables, the cursor, the keys it drops and its tone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

using namespace pctext;

namespace {

using Screen = std::vector<std::uint16_t>; // 25 x 80 cells, row by row

Screen screen() {
    Screen s;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) s.push_back(emulator::cell(r, c));
    return s;
}
std::uint16_t at(const Screen& s, int row, int column) {
    return s[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
}

// A text that a row should hold from `column` on, in `attribute`.
struct Span {
    int column;
    std::string text;
    int attribute;
};

// A message of n characters that shows where it is cut.
std::string message(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + (i + 1) % 10);
    return s;
}

class Message : public ::testing::Test {
  protected:
    void SetUp() override {
        emulator::powerCycle();
        // Every cell different, with attributes that are never the keep-attribute value.
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                emulator::pokeWord(emulator::displaySegment(),
                                   static_cast<std::uint16_t>(((r - 1) * 80 + c - 1) * 2),
                                   static_cast<std::uint16_t>((0x10 + (r * 7 + c) % 0xE0) << 8 |
                                                              ('A' + (r + c) % 26)));
        console::locate(10, 20, 0); // hidden: the prompt must show it afterwards
    }
    void TearDown() override { emulator::onKeyWait({}); }

    // Runs MESSAGE with `keys` as what the user types, recording the screen and the cursor at
    // every key wait.
    void show(std::string& text, std::int16_t colour, const char* keys = "{Enter}") {
        emulator::scriptKeys(emulator::parseKeys(keys));
        before = screen();
        emulator::onKeyWait([this] {
            during.push_back(screen());
            cursors.push_back(platform::cursor());
        });
        MESSAGE(text, colour);
        emulator::onKeyWait({});
        after = screen();
    }

    // Checks a prompt row against the spans it should hold, over blanks in the attribute `blank`
    // (when `blank` is -1, the row's other cells must be as they were before the call).
    void expectRow(const Screen& s, int row, const std::vector<Span>& spans, int blank) {
        std::vector<std::uint16_t> expected;
        for (int c = 1; c <= 80; ++c)
            expected.push_back(blank >= 0 ? static_cast<std::uint16_t>(blank << 8 | ' ')
                                          : at(before, row, c));
        for (const Span& span : spans)
            for (std::size_t i = 0; i < span.text.size(); ++i)
                expected[static_cast<std::size_t>(span.column - 1) + i] =
                    static_cast<std::uint16_t>(span.attribute << 8 |
                                               static_cast<unsigned char>(span.text[i]));
        for (int c = 1; c <= 80; ++c) {
            const std::uint16_t cell = at(s, row, c);
            const std::uint16_t want = expected[static_cast<std::size_t>(c - 1)];
            EXPECT_EQ(static_cast<char>(cell & 0xFF), static_cast<char>(want & 0xFF))
                << "row " << row << ", column " << c;
            EXPECT_EQ(cell >> 8, want >> 8) << "row " << row << ", column " << c;
        }
    }

    // Everything above `firstRow` as it was before the call.
    void expectUntouchedAbove(const Screen& s, int firstRow) {
        for (int r = 1; r < firstRow; ++r)
            for (int c = 1; c <= 80; ++c)
                ASSERT_EQ(at(s, r, c), at(before, r, c)) << "row " << r << ", column " << c;
    }

    void expectPutBack() {
        EXPECT_EQ(after, before) << emulator::screenDump();
        const platform::Cursor cursor = platform::cursor();
        EXPECT_EQ(cursor.row, 10);
        EXPECT_EQ(cursor.column, 20);
        EXPECT_TRUE(cursor.visible);
    }

    Screen before, after;
    std::vector<Screen> during;
    std::vector<platform::Cursor> cursors;
};

// ---- Layouts
// ----------------------------------------------------------------------------------------

struct LayoutCase {
    std::size_t length; // of the text given
    std::size_t shown;  // of the text shown and left in the caller's variable
    bool twoRows;
};

void PrintTo(const LayoutCase& k, std::ostream* os) {
    *os << "length " << k.length;
}

class MessageLayout : public Message, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MessageLayout, ShowsWaitsAndPutsBack) {
    const LayoutCase k = GetParam();
    std::string text = message(k.length);
    const std::int16_t colour = 0x1E;
    show(text, colour);

    EXPECT_EQ(text, message(k.shown));
    ASSERT_EQ(during.size(), 1u);
    const Screen& s = during[0];
    SCOPED_TRACE(emulator::screenDump());
    if (k.twoRows) {
        expectUntouchedAbove(s, 24);
        expectRow(s, 24, {{1, "*** ", 0x9E}, {5, message(k.shown), colour}}, colour);
        expectRow(s, 25, {{3, "  Press ENTER:", colour}}, colour);
    } else {
        expectUntouchedAbove(s, 25);
        expectRow(s, 25, {{1, "*** ", 0x9E}, {5, message(k.shown) + "  Press ENTER:", colour}},
                  colour);
    }
    EXPECT_FALSE(cursors[0].visible);
    EXPECT_EQ(cursors[0].row, 10); // hidden where it stood
    EXPECT_EQ(cursors[0].column, 20);
    expectPutBack();
}

INSTANTIATE_TEST_SUITE_P(Lengths, MessageLayout,
                         ::testing::Values(LayoutCase{0, 0, false}, LayoutCase{40, 40, false},
                                           LayoutCase{60, 60, false}, LayoutCase{61, 61, true},
                                           LayoutCase{75, 75, true}, LayoutCase{80, 75, true}),
                         [](const ::testing::TestParamInfo<LayoutCase>& p) {
                             return "Length" + std::to_string(p.param.length);
                         });

TEST_F(Message, EmptyTextShowsPrefixAndInvitationOnly) {
    std::string text;
    show(text, 0x70);
    expectRow(during.at(0), 25, {{1, "*** ", 0xF0}, {5, "  Press ENTER:", 0x70}}, 0x70);
    expectPutBack();
}

TEST_F(Message, ConstantTextIsCutForTheScreenOnly) {
    emulator::scriptKeys(emulator::parseKeys("{Enter}"));
    Screen seen;
    emulator::onKeyWait([&] { seen = screen(); });
    MESSAGE(std::string(80, 'x'), 0x1F);
    std::string row;
    for (int c = 1; c <= 80; ++c) row += static_cast<char>(at(seen, 24, c) & 0xFF);
    EXPECT_EQ(row, "*** " + std::string(75, 'x') + " ");
}

// ---- Colours
// ------------------------------------------------------------------------------------------

struct ColourCase {
    std::int16_t colour;
    int prefix; // the attribute the asterisks show in
    int blank;  // the attribute of the cleared cells (-1: as they were)
    int text;   // the attribute of the message (-1: as it was)
};

void PrintTo(const ColourCase& k, std::ostream* os) {
    *os << "colour " << k.colour;
}

class MessageColour : public Message, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(MessageColour, PrefixHasTheOtherBlinkState) {
    const ColourCase k = GetParam();
    std::string text = "Disk full";
    show(text, k.colour);
    const Screen& s = during.at(0);
    SCOPED_TRACE(emulator::screenDump());
    for (int c = 1; c <= 80; ++c) {
        const int expected = c <= 4 ? k.prefix : c <= 4 + 9 + 14 ? k.text : k.blank;
        const int attribute = at(s, 25, c) >> 8;
        EXPECT_EQ(attribute, expected >= 0 ? expected : at(before, 25, c) >> 8) << "column " << c;
    }
    expectPutBack();
}

INSTANTIATE_TEST_SUITE_P(
    Colours, MessageColour,
    ::testing::Values(ColourCase{0x1E, 0x9E, 0x1E, 0x1E}, ColourCase{0x4F, 0xCF, 0x4F, 0x4F},
                      ColourCase{0xCF, 0x4F, 0xCF, 0xCF},
                      // The prefix gets the keep-attribute value and keeps the cleared colour.
                      ColourCase{0x7F, 0x7F, 0x7F, 0x7F},
                      // Keep-attribute: the rows keep their attributes, the prefix is 0x7F.
                      ColourCase{0xFF, 0x7F, -1, -1},
                      // Only the low byte counts.
                      ColourCase{0x0141, 0xC1, 0x41, 0x41}),
    [](const ::testing::TestParamInfo<ColourCase>& p) {
        return "Colour" + std::to_string(p.param.colour);
    });

// ---- Keys and tone
// ------------------------------------------------------------------------------------

TEST_F(Message, OnlyEnterEndsTheWait) {
    std::string text = "Press the right key";
    show(text, 0x1F, "x{Esc}{F1}{Space}{Ctrl-J}{Enter}");
    ASSERT_EQ(during.size(), 6u);
    for (const Screen& s : during) EXPECT_EQ(s, during[0]);
    EXPECT_NE(during[0], before);
    EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
    expectPutBack();
}

TEST_F(Message, KeysTypedBeforeThePromptNeverCount) {
    emulator::typeAhead(emulator::parseKeys("{Enter}{Enter}"));
    std::string text = "Typed ahead";
    show(text, 0x1F);
    EXPECT_EQ(during.size(), 1u); // the scripted Enter, not the typed-ahead ones, ended it
    EXPECT_TRUE(emulator::biosBuffer().empty());
    expectPutBack();
}

TEST_F(Message, SoundsEightHundredHertzForTenTicksBeforeTheWait) {
    std::string text = "Beep";
    std::size_t tonesAtWait = 0;
    emulator::scriptKeys(emulator::parseKeys("{Enter}"));
    emulator::onKeyWait([&] { tonesAtWait = emulator::tones().size(); });
    MESSAGE(text, 0x1F);
    ASSERT_EQ(emulator::tones().size(), 1u);
    EXPECT_EQ(tonesAtWait, 1u);
    const emulator::Tone& t = emulator::tones()[0];
    EXPECT_EQ(t.source, emulator::Tone::Source::Speaker);
    EXPECT_EQ(t.askedFrequency, 800);
    EXPECT_EQ(t.askedLength, 10.0);
    EXPECT_TRUE(t.sounded);
    EXPECT_EQ(t.divisor, 1487); // 1190000 / 800, the fraction dropped
    EXPECT_EQ(t.lengthTicks, 10.0);
}

// ---- Windows
// ------------------------------------------------------------------------------------------

TEST_F(Message, LeavesTheWindowStackAsItFoundIt) {
    const std::int16_t automatic = 0, open = 1, top = 5, left = 10, bottom = 12, right = 50;
    const std::int16_t colour = 0x1F, shadow = 1;
    std::int16_t frame = 2;
    WINDOMGR(automatic, open, top, left, bottom, right, colour, frame, shadow);
    const emulator::WindowManagerState windows = emulator::windowManager();
    std::string text = "Inside a window";
    show(text, 0x4F);
    expectPutBack();
    const emulator::WindowManagerState now = emulator::windowManager();
    EXPECT_EQ(now.counter, 1);
    EXPECT_FALSE(now.slotOpen[2]);
    EXPECT_EQ(now.buffer[1], windows.buffer[1]);
}

// With ten automatic windows open the prompt's open is refused: it still shows, waits and
// returns, but nothing was saved, so its row keeps the prompt. The window stack stays in step,
// so once the windows are closed a prompt puts the screen back again.
TEST_F(Message, RefusedWindowLeavesThePromptAndLaterPromptsWork) {
    const std::int16_t automatic = 0, open = 1, close = 0, left = 1, right = 30, colour = 0x2F;
    std::int16_t frame = 0;
    const Screen original = screen();
    for (std::int16_t row = 1; row <= 10; ++row)
        WINDOMGR(automatic, open, row, left, row, right, colour, frame, close);
    ASSERT_EQ(emulator::windowManager().counter, 10);

    std::string text = "No room";
    show(text, 0x4F);
    ASSERT_EQ(during.size(), 1u);
    // Written straight onto the row, which was not cleared.
    expectRow(during[0], 25, {{1, "*** ", 0xCF}, {5, "No room  Press ENTER:", 0x4F}}, -1);
    EXPECT_EQ(after, during[0]); // nothing to put back
    expectUntouchedAbove(after, 25);
    EXPECT_EQ(emulator::windowManager().counter, 10);
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(emulator::windowManager().slotOpen[k]);
    EXPECT_TRUE(platform::cursor().visible);

    const std::int16_t zero = 0;
    std::int16_t zeroFrame = 0;
    for (int k = 0; k < 10; ++k)
        WINDOMGR(zero, close, zero, zero, zero, zero, zero, zeroFrame, zero);
    EXPECT_EQ(emulator::windowManager().counter, 0);
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 80; ++c)
            ASSERT_EQ(emulator::cell(r, c), at(original, r, c)) << "row " << r << ", column " << c;

    during.clear();
    std::string again = "Room again";
    show(again, 0x1F);
    ASSERT_EQ(during.size(), 1u);
    expectRow(during[0], 25, {{1, "*** ", 0x9F}, {5, "Room again  Press ENTER:", 0x1F}}, 0x1F);
    expectPutBack();
    EXPECT_EQ(emulator::windowManager().counter, 0);
}

} // namespace
