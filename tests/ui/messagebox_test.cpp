// MessageBox and wrap: the text wrapped at words, the buttons, the keys, and texts too wide.
#include <optional>
#include <string>
#include <vector>

#include "fixture.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

class MessageBoxTest : public UiTest {};

TEST_F(MessageBoxTest, WrapTable) {
    const struct {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"a b c", 3, {"a b", "c"}},
        {"hello world", 5, {"hello", "world"}},
        {"hello world", 11, {"hello world"}},
        {"abcdefgh", 3, {"abc", "def", "gh"}}, // a word longer than a line is cut
        {"ab cdefgh", 4, {"ab", "cdef", "gh"}},
        {"ab cd", 4, {"ab", "cd"}},             // one column more than the line
        {"one\n\ntwo", 10, {"one", "", "two"}}, // line breaks, an empty line kept
        {"x\n", 5, {"x"}},                      // a last line break adds no line
        {"", 5, {""}},
        {"abc", 0, {"a", "b", "c"}}, // a width below 1 counts as 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.width);
        EXPECT_EQ(wrap(c.text, c.width), c.lines);
    }
}

// What whiptail 0.52 showed in a box 40 columns wide (36 for the text), in tmux.
TEST_F(MessageBoxTest, WrapsAsWhiptail) {
    const std::string a34(34, 'a'), a35(35, 'a'), a36(36, 'a'), b12(12, 'b'), b36(36, 'b');
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {a34 + " b", {a34 + " b"}}, // a full line keeps its last word
        {a35 + " b", {a35, "b"}},
        {a36 + " b", {a36, "b"}},
        {a36 + "a", {a36, "a"}},
        {a34 + "     b", {a34, "b"}}, // the blanks at a break go
        {"   indented line here\n  - item one\n  -   item two spaced",
         {"   indented line here", "  - item one", "  -   item two spaced"}},
        {"word1    word2     word3      word4       word5        word6        word7",
         {"word1    word2     word3      word4", "word5        word6        word7"}},
        {"  " + std::string(40, 'a'), {"  ", a36, "aaaa"}},        // indent, then a long word
        {std::string(40, ' ') + "x", {std::string(36, ' '), "x"}}, // whiptail: an empty row
        {"aaaaaaaaaa " + b36 + "bbbb", {"aaaaaaaaaa", b36, "bbbb"}},
        // Tabs: 8 blanks after 0-7 or 16-23 columns of the unwrapped line, counted as whiptail
        // counts; where whiptail gives none ("herex", "cdefgh", "ijkl") one blank.
        {"\ttab at start", {"        tab at start"}},
        {"tab\there\tx\tyy", {"tab        here x        yy"}},
        {"ab\tcd\tef\tgh\tij\tkl", {"ab        cd ef gh        ij kl"}},
        {a35 + " " + b12 + "\tc", {a35, b12 + "        c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        EXPECT_EQ(wrap(c.text, 36), c.lines);
    }
}

// A size given is the box's, frame included (whiptail's HEIGHT and WIDTH): the text wrapped at
// WIDTH - 4 from the third row, lines beyond the room cut, the buttons on the last row inside; at
// the top left when asked; too small for the buttons, as small as they allow.
TEST_F(MessageBoxTest, SizedBoxesAreExactlyThatSize) {
    keys("{Enter}");
    (void)MessageBox{
        .text = "one two three four five six", .rows = 7, .columns = 12, .top = 1, .left = 1}
        .run();
    EXPECT_EQ(seenRow(1), "╔══════════╗");
    EXPECT_EQ(seenRow(2), "║          ║");
    EXPECT_EQ(seenRow(3), "║ one two  ║");
    EXPECT_EQ(seenRow(4), "║ three    ║");
    EXPECT_EQ(seenRow(5), "║          ║");
    EXPECT_EQ(seenRow(6), "║  < OK >  ║");
    EXPECT_EQ(seenRow(7), "╚══════════╝");
    keys("{Enter}");
    (void)MessageBox{.text = "hi", .rows = 2, .columns = 3, .top = 1, .left = 1}.run();
    EXPECT_EQ(seenRow(1), "╔════════╗");
    EXPECT_EQ(seenRow(3), "║ hi     ║");
    EXPECT_EQ(seenRow(5), "║ < OK > ║");
    EXPECT_EQ(seenRow(6), "╚════════╝");
}

TEST_F(MessageBoxTest, KeysPressAButtonOrCancel) {
    const struct {
        const char* keys;
        Buttons buttons;
        std::size_t defaultButton;
        std::optional<std::size_t> pressed;
    } cases[] = {
        {"{Enter}", Buttons::Ok, 0, 0},
        {"{Esc}", Buttons::Ok, 0, std::nullopt},
        {"{Enter}", Buttons::YesNo, 0, 0},
        {"{Right}{Enter}", Buttons::YesNo, 0, 1},
        {"{Tab}{Enter}", Buttons::YesNo, 0, 1},
        // Left and Right stop at the ends, as whiptail's yes/no has them; Tab goes round.
        {"{Left}{Enter}", Buttons::YesNo, 0, 0},
        {"{Right}{Right}{Enter}", Buttons::YesNo, 0, 1},
        {"{Tab}{Tab}{Enter}", Buttons::YesNo, 0, 0},
        {"{Down}{Enter}", Buttons::YesNo, 0, 1},
        {"{Right} ", Buttons::YesNo, 0, 1}, // Space presses
        {"{Shift-Tab}{Enter}", Buttons::OkCancel, 1, 0},
        {"n", Buttons::YesNo, 0, 1}, // hot keys, either case
        {"Y", Buttons::YesNo, 1, 0},
        {"c", Buttons::OkCancel, 0, 1},
        {"x{Up}{Enter}", Buttons::OkCancel, 1, 0}, // Up: the one before
        {"x{F1}{Enter}", Buttons::OkCancel, 0, 0}, // other keys do nothing
        {"{Enter}", Buttons::YesNo, 1, 1},
        {"{Enter}", Buttons::YesNo, 5, 0}, // a default out of range: the first
        {"{Esc}", Buttons::YesNo, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        EXPECT_EQ((MessageBox{.text = "Go on?",
                              .buttons = labels(c.buttons),
                              .defaultButton = c.defaultButton}
                       .run()),
                  c.pressed);
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
        EXPECT_EQ(row(12), "");
    }
}

// The box as a state: what each key did, which button is highlighted, and the window closed
// when the state goes.
TEST_F(MessageBoxTest, TheStateTellsWhatBecameOfEachKey) {
    {
        MessageBoxState box(
            {.text = "Go on?", .buttons = {"Yes", "No", "Later"}, .defaultButton = 0});
        const struct {
            Key key;
            Outcome outcome;
            std::size_t selected;
        } steps[] = {
            {Key::Right, Outcome::taken(), 1},
            {Key::F1, Outcome::ignored(), 1},
            {Key::character('x'), Outcome::ignored(), 1}, // no button's letter
            {Key::alt('Y'), Outcome::ignored(), 1},
            {Key::Tab, Outcome::taken(), 2},
            {Key::Tab, Outcome::taken(), 0}, // round
            {Key::character('n'), Outcome::pressed(1), 0},
            {Key::Enter, Outcome::ignored(), 0}, // ended: nothing more
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.key.name());
            box.draw();
            EXPECT_EQ(box.handle(s.key), s.outcome);
            EXPECT_EQ(box.selected(), s.selected);
        }
        EXPECT_TRUE(box.ended());
        EXPECT_EQ(box.result(), std::optional<std::size_t>(1));
        EXPECT_NE(row(12), "");
    }
    EXPECT_EQ(row(12), ""); // given back
    EXPECT_EQ(waits, 0);    // the host's loop: the state waits for nothing
}

TEST_F(MessageBoxTest, SharedHotKeyMovesAndCustomLabels) {
    keys("s{Enter}");
    EXPECT_EQ((MessageBox{.text = "Keep it?", .buttons = {"Save", "Skip", "Quit"}}.run()), 1u);
    keys("ss{Enter}");
    EXPECT_EQ((MessageBox{.text = "Keep it?", .buttons = {"Save", "Skip", "Quit"}}.run()), 0u);
    keys("q");
    EXPECT_EQ((MessageBox{.text = "Keep it?", .buttons = {"Save", "Skip", "Quit"}}.run()), 2u);
    keys("{Enter}");
    EXPECT_EQ((MessageBox{.text = "No buttons given", .buttons = {}}.run()), 0u);
    EXPECT_EQ(seenRow(14),
              at(29, "║" + std::string(7, ' ') + "< OK >" + std::string(7, ' ') + "║"));
}

TEST_F(MessageBoxTest, DrawsTheTextAndButtonsInAWindowSizedToThem) {
    keys("{Right}{Enter}");
    EXPECT_EQ(messageBox("Delete the file?", Buttons::YesNo, "Files"), 1u);
    // 6 rows x 22 columns, centred: rows 10-15, columns 29-50; No highlighted at the last wait.
    EXPECT_EQ(seenRow(10), at(29, "╔══════ Files ═══════╗"));
    EXPECT_EQ(seenRow(11), at(29, "║                    ║"));
    EXPECT_EQ(seenRow(12), at(29, "║  Delete the file?  ║"));
    EXPECT_EQ(seenRow(13), at(29, "║                    ║"));
    EXPECT_EQ(seenRow(14), at(29, "║  < Yes >  < No >   ║"));
    EXPECT_EQ(seenRow(15), at(29, "╚════════════════════╝"));
    EXPECT_FALSE(cursorShown);
    EXPECT_TRUE(console::cursorVisible());
}

TEST_F(MessageBoxTest, ButtonColours) {
    keys("{Right}");
    try {
        (void)messageBox("Delete the file?", Buttons::YesNo);
    } catch (const emulator::KeyScriptExhausted&) {
    }
    const struct {
        int column;
        std::uint8_t attribute;
    } cells[] = {{31, 0x70}, {32, 0x70}, {34, 0x74}, {35, 0x70}, // < Yes >, hot Y
                 {41, 0x1F}, {43, 0x1E}, {44, 0x1F}, {46, 0x1F}, // < No > highlighted, hot N
                 {47, 0x70}};
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << "column " << c.column);
        EXPECT_EQ(seenAttr(14, c.column), c.attribute);
    }
}

TEST_F(MessageBoxTest, LinesWrapAtWordsAndBreaks) {
    keys("{Enter}");
    (void)MessageBox{.text = "The backup of the home folder finished without errors.\nRemove the "
                             "disk now.",
                     .width = 30}
        .run();
    // The widest line is 29: 29 + 4 + 2 = 35 columns from 22; 3 lines, 8 rows from 9.
    std::string top = "╔";
    for (int i = 0; i < 33; ++i) top += "═";
    EXPECT_EQ(seenRow(9), at(22, top + "╗"));
    EXPECT_EQ(seenRow(11), at(22, "║  The backup of the home folder  ║"));
    EXPECT_EQ(seenRow(12), at(22, "║  finished without errors." + std::string(7, ' ') + "║"));
    EXPECT_EQ(seenRow(13), at(22, "║  Remove the disk now." + std::string(11, ' ') + "║"));
    EXPECT_EQ(seenRow(15),
              at(22, "║" + std::string(13, ' ') + "< OK >" + std::string(14, ' ') + "║"));
}

TEST_F(MessageBoxTest, TextWiderThanTheScreenIsWrappedWithinIt) {
    keys("{Enter}");
    (void)MessageBox{.text = std::string(200, 'x'), .width = 100}.run();
    // Lines of 72 at most: 72 + 72 + 56; the window 78 wide from column 1, rows 9-16.
    EXPECT_EQ(seenRow(9).substr(0, 3), "╔");
    EXPECT_EQ(seenRow(11), "║  " + std::string(72, 'x') + "  ║");
    EXPECT_EQ(seenRow(12), "║  " + std::string(72, 'x') + "  ║");
    EXPECT_EQ(seenRow(13), "║  " + std::string(56, 'x') + std::string(16, ' ') + "  ║");
    EXPECT_EQ(seenRow(17), ""); // the shadow row: blanks
}

TEST_F(MessageBoxTest, MoreLinesThanTheScreenHoldsAreCut) {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
    keys("{Enter}");
    (void)MessageBox{.text = text}.run();
    // 19 lines of 30, in 24 rows x 13 columns from row 1, column 33.
    EXPECT_EQ(seenRow(3), at(33, "║  line 1   ║"));
    EXPECT_EQ(seenRow(21), at(33, "║  line 19  ║"));
    EXPECT_EQ(seenRow(22), at(33, "║" + std::string(11, ' ') + "║"));
    EXPECT_EQ(seenRow(23), at(33, "║  < OK >   ║"));
    EXPECT_EQ(seenRow(25), "");
}

} // namespace
