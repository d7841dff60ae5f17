// LineEdit: editing UTF-8 text kept byte for byte, what the field shows, and the button row.
#include <string>
#include <vector>

#include "fixture.hpp"
#include "pctext/codepage.hpp"
#include "pctext/cp437.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

class LineEditTest : public UiTest {
  protected:
    // Feeds the keys of a script to a field; returns the first key it left alone, if any.
    static Key type(LineEdit& line, const char* names) {
        Key left;
        for (const std::uint16_t word : emulator::parseKeys(names)) {
            const Key key = Key::fromWord(word);
            if (!line.handle(key) && !left.valid()) left = key;
        }
        return left;
    }
    static std::uint8_t code(int r, int c) {
        return static_cast<std::uint8_t>(emulator::cell(r, c) & 0xFF);
    }
};

TEST_F(LineEditTest, EditsAtTheCursorAndKeepsEveryByte) {
    const std::string yamada = "\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E"; // 山田 太郎
    const struct {
        std::string text;
        const char* keys;
        std::string result;
    } cases[] = {
        {"Alice", "XY", "AliceXY"},
        {"Alice", "{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}bye", "bye"},
        {"Alice", "{Home}X{End}Y{Left}{Left}{Delete}", "XAlicY"},
        {"Alice", "{Home}{Backspace}{End}{Delete}{Right}!", "Alice!"}, // nothing past the ends
        {"a b  ", "", "a b  "},                                        // trailing blanks
        {yamada, "{Backspace}{Backspace}x", "\xE5\xB1\xB1\xE7\x94\xB0 x"},
        {yamada, "{Home}{Right}{Right}{Right}x",
         "\xE5\xB1\xB1\xE7\x94\xB0 x\xE5\xA4\xAA\xE9\x83\x8E"},
        {"a\xFF\xC3", "{Left}{Left}z", "az\xFF\xC3"}, // no UTF-8: each piece kept in place
        {"caf", "\x82\xE1\x8E", "caf\xC3\xA9\xC3\x9F\xC3\x84"}, // é ß Ä typed: UTF-8 out
        {"",
         "a\x7F"
         "b",
         "ab"}, // the stand-in is never typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        LineEdit line({.row = 5, .column = 10, .width = 20, .text = c.text});
        type(line, c.keys);
        EXPECT_EQ(line.text(), c.result);
    }
}

TEST_F(LineEditTest, TypesAndShowsTheScreensCodePage) {
    // The same bytes typed (as the terminal's decoder gives the page's codes) are other letters
    // on other pages, from the pages' charts; code 127 (a letter the page lacks) sounds the tone.
    const struct {
        codepage::Page page;
        const char* text;
        const char* keys;
        const char* result;
        std::uint8_t shown; // the code the field shows for the text's first character
    } cases[] = {
        {codepage::Page::Cp866, "\xD0\x96", "\x80\xEF", "\xD0\x96\xD0\x90\xD1\x8F", 0x86}, // Ж + Ая
        {codepage::Page::Cp852, "\xC5\x81", "\x88\xA5", "\xC5\x81\xC5\x82\xC4\x85", 0x9D}, // Ł + łą
        {codepage::Page::Cp737, "\xCE\xA9", "\x80", "\xCE\xA9\xCE\x91", 0x97},           // Ω + Α
        {codepage::Page::Cp857, "\xC4\xB0", "\x9F", "\xC4\xB0\xC5\x9F", 0x98},           // İ + ş
        {codepage::Page::Cp437, "\xD0\x96", "\x80", "\xD0\x96\xC3\x87", cp437::standIn}, // Ж + Ç
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.page));
        fresh();
        emulator::setCodePage(c.page);
        LineEdit line({.row = 5, .column = 10, .width = 20, .text = c.text});
        type(line, c.keys);
        EXPECT_EQ(line.text(), c.result);
        line.draw(false);
        EXPECT_EQ(code(5, 10), c.shown);
        EXPECT_TRUE(emulator::tones().empty());
        type(line, "\x7F");
        EXPECT_EQ(line.text(), c.result);
        EXPECT_EQ(emulator::tones().size(), 1u);
    }
}

TEST_F(LineEditTest, RefusesWhatDoesNotFitOrIsNotAllowed) {
    LineEdit full({.row = 5, .column = 10, .width = 5, .maxLength = 3, .text = "abcdef"});
    EXPECT_EQ(full.text(), "abc"); // cut to maxLength
    emulator::clearTones();
    type(full, "d");
    EXPECT_EQ(full.text(), "abc");
    EXPECT_EQ(emulator::tones().size(), 1u);
    LineEdit digits({.row = 5, .column = 10, .allowed = "0123456789\xC3\xA9"});
    type(digits, "1x\x82"
                 "2");
    EXPECT_EQ(digits.text(), "1\xC3\xA9"
                             "2");
    // Keys that are not the field's are left to the caller.
    EXPECT_EQ(type(digits, "{Tab}"), Key::Tab);
    EXPECT_EQ(type(digits, "{Up}"), Key::Up);
    EXPECT_EQ(type(digits, "{Enter}"), Key::Enter);
    EXPECT_EQ(type(digits, "{Esc}"), Key::Escape);
}

TEST_F(LineEditTest, ShowsTheCodePageGlyphsTheStandInAndMarks) {
    // café €日: é is code 0x82; € and 日 are not in code page 437, and 日 (East Asian Wide)
    // takes two cells. Video memory holds the stand-in for them; the display shows them.
    LineEdit plain({.row = 3,
                    .column = 5,
                    .width = 9,
                    .text = "caf\xC3\xA9 \xE2\x82\xAC\xE6\x97\xA5",
                    .colour = 0x4E});
    plain.draw(true);
    const std::uint8_t shown[] = {'c', 'a', 'f', 0x82, ' ', 0x7F, 0x7F, 0x7F, ' '};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(code(3, 5 + i), shown[i]) << i;
        EXPECT_EQ(attrAt(3, 5 + i), 0x4E) << i;
    }
    EXPECT_EQ(emulator::shown(3, 10), U'\u20AC');
    EXPECT_EQ(emulator::shown(3, 11), U'\u65E5');
    EXPECT_EQ(emulator::shown(3, 12), U'\0'); // its right half
    EXPECT_EQ(row(3), at(5, "caf\xC3\xA9 \xE2\x82\xAC\xE6\x97\xA5"));
    EXPECT_EQ(attrAt(3, 14), 0x07); // the field ends at its width
    EXPECT_EQ(console::cursorRow(), 3);
    EXPECT_EQ(console::cursorColumn(), 13); // after the seventh character, eight cells in
    EXPECT_TRUE(console::cursorVisible());
    EXPECT_EQ(cp437::standIn, 0x7F);

    // One mark a character, however many bytes it has.
    LineEdit masked(
        {.row = 4, .column = 5, .width = 6, .text = "\xE6\x97\xA5\xC3\xA9x", .masked = true});
    masked.draw(false);
    EXPECT_EQ(row(4), at(5, "■■■"));
}

TEST_F(LineEditTest, ALongTextScrollsToKeepTheCursorInView) {
    LineEdit line({.row = 2, .column = 1, .width = 4, .text = "abcdef"});
    line.draw(true);
    EXPECT_EQ(row(2), "def"); // the cursor on the fourth cell, after the text
    EXPECT_EQ(console::cursorColumn(), 4);
    type(line, "{Home}");
    line.draw(true);
    EXPECT_EQ(row(2), "abcd");
    EXPECT_EQ(console::cursorColumn(), 1);
}

TEST_F(LineEditTest, EditEscapeAndEdges) {
    // ui::edit runs the line editor: the cursor after the text, UTF-8 in and out.
    const struct {
        const char* keys;
        Field field;
        std::string text;
        Key key;
    } cases[] = {
        {"Y{Enter}", {.row = 5, .column = 10, .text = "Al\xC3\xA9"}, "Al\xC3\xA9Y", Key::Enter},
        {"ab{Esc}cd{Enter}", {.row = 5, .column = 10, .text = "x"}, "cd", Key::Enter},
        {"ab{Esc}", {.row = 5, .column = 10, .exitKeys = {Key::Escape}}, "ab", Key::Escape},
        // Left listed ends the editing only at the start: the first Left moves the cursor.
        {"{Home}x{Left}{Left}",
         {.row = 5, .column = 10, .exitKeys = {Key::Left}, .exitAtEdges = true, .text = "ab"},
         "xab",
         Key::Left},
        {"{F2}",
         {.row = 5, .column = 10, .exitKeys = {Key::F2}, .text = "\xE2\x82\xAC"},
         "\xE2\x82\xAC",
         Key::F2}, // € unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        const Edited e = edit(c.field);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.key, c.key);
    }
}

TEST_F(LineEditTest, ButtonRowDrawsTheFocusedButtonInTheBarColour) {
    Window window({.rect = {5, 11, 9, 50}, .colour = 0x70, .frame = Frame::Single});
    ButtonRow buttons{.labels = {"OK", "Cancel"}, .selected = 1};
    const Look look{.colour = 0x70, .bar = 0x1F, .hot = 0x74, .hotBar = 0x1E, .button = 0x70};
    buttons.draw(window, 3, look, true);
    // Inner area columns 12-49 (38 wide); "< OK >  < Cancel >" is 18: from column 22.
    EXPECT_EQ(row(8), at(11, "│          < OK >  < Cancel >          │"));
    EXPECT_EQ(attrAt(8, 22), 0x70); // '<' of OK
    EXPECT_EQ(attrAt(8, 24), 0x74); // its hot letter
    EXPECT_EQ(attrAt(8, 30), 0x1F); // '<' of Cancel: focused, selected
    EXPECT_EQ(attrAt(8, 32), 0x1E); // its hot letter under the bar
    buttons.draw(window, 3, look, false);
    EXPECT_EQ(attrAt(8, 30), 0x70); // no focus: no bar
    // Left and Right stop at the ends.
    EXPECT_TRUE(buttons.move(Key::Right));
    EXPECT_EQ(buttons.selected, 1u);
    EXPECT_TRUE(buttons.move(Key::Left));
    EXPECT_TRUE(buttons.move(Key::Up));
    EXPECT_EQ(buttons.selected, 0u);
    EXPECT_FALSE(buttons.move(Key::Tab));
}

TEST_F(LineEditTest, ListsAndFormsWithButtons) {
    const std::vector<MenuItem> items = {{"Red", 'R'}, {"Green", 'G'}, {"Blue", 'B'}};
    const std::vector<std::string> okCancel = {"OK", "Cancel"};
    const struct {
        const char* keys;
        std::size_t item;
        std::optional<std::size_t> button;
    } menus[] = {
        {"{Down}{Enter}", 1, 0},         {"{Down}{Tab}{Enter}", 1, 0},
        {"{Tab}{Tab}{Enter}", 0, 1},     {"{Tab}{Right} ", 0, 1},
        {"{Shift-Tab}{Enter}", 0, 1},    {"{Tab}{Tab}{Tab}{Down}{Enter}", 1, 0}, // back in the list
        {"{Tab}{Esc}", 0, std::nullopt},
    };
    for (const auto& c : menus) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        const Pressed<std::size_t> p = Menu{.items = items, .buttons = okCancel}.runPressed();
        EXPECT_EQ(p.value, c.item);
        EXPECT_EQ(p.button, c.button);
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
    }
    // The buttons on the list window's last row, a blank row between; run() cancels on Cancel.
    fresh();
    keys("{Tab}{Tab}{Enter}");
    EXPECT_EQ((Menu{.items = items, .buttons = okCancel}.run()), std::nullopt);
    // 7 x 22 centred: rows 9-15, columns 29-50; items on rows 10-12.
    EXPECT_EQ(seenRow(12), at(29, "║ Blue               ║"));
    EXPECT_EQ(seenRow(13), at(29, "║                    ║"));
    EXPECT_EQ(seenRow(14), at(29, "║ < OK >  < Cancel > ║"));

    fresh();
    keys("{Down} {Tab}{Tab}{Enter}");
    const Pressed<std::vector<bool>> marks =
        CheckList{.items = items, .buttons = okCancel}.runPressed();
    EXPECT_EQ(marks.value, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(marks.button, std::size_t{1});

    // A form: Tab from the last field to the buttons; Cancel keeps the values.
    const struct {
        const char* keys;
        Form::Ended ended;
        std::optional<std::size_t> button;
        std::vector<std::string> values;
    } forms[] = {
        {"Ann{Tab}5{Tab}{Enter}", Form::Ended::Accepted, 0, {"Ann", "x5"}},
        {"Ann{Tab}{Tab}{Tab} ", Form::Ended::Cancelled, 1, {"Ann", "x"}},
        {"{Shift-Tab}{Enter}", Form::Ended::Cancelled, 1, {"", "x"}},
        {"{Tab}{Tab}{Tab}{Tab}Z{F10}", Form::Ended::Accepted, std::nullopt, {"Z", "x"}},
        {"{Tab}{Tab}{Esc}", Form::Ended::Cancelled, std::nullopt, {"", "x"}},
    };
    for (const auto& c : forms) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        const Form::Result r =
            Form{.fields = {{"Name", {}}, {"Phone", {.text = "x"}}}, .buttons = okCancel}.run();
        EXPECT_EQ(r.ended, c.ended);
        EXPECT_EQ(r.button, c.button);
        EXPECT_EQ(r.values, c.values);
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
    }
}

} // namespace
