// edit(Field): the line editor with ALPHA's options and result as values, Escape as an exit key.
#include <optional>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "pctext/pctext.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

// Adds nothing to UiTest. The tests queue keys first, because edit() runs until a key ends it, and
// then check the returned Edited and the emulated screen.
class FieldTest : public UiTest {};

TEST_F(FieldTest, KeysInTextAndEndingKeyOut) {
    const struct {
        const char* keys;
        Field field;
        std::string text;
        // The key edit() reports, which need not be the one typed: Tab is not in exitKeys in the
        // second case and comes back as Enter.
        Key key;
        const char* shown; // row 5 from column 10 when the editing ended
    } cases[] = {
        {"abc{Enter}", {.row = 5, .column = 10, .maxLength = 8}, "abc", Key::Enter, "abc"},
        {"ab{Tab}", {.row = 5, .column = 10, .maxLength = 8}, "ab", Key::Enter, "ab"},
        {"ab{F10}",
         {.row = 5, .column = 10, .maxLength = 8, .exitKeys = {Key::F10}},
         "ab",
         Key::F10,
         "ab"},
        // Escape not listed: ALPHA empties the field and goes on.
        {"ab{Esc}cd{Enter}", {.row = 5, .column = 10, .maxLength = 8}, "cd", Key::Enter, "cd"},
        // Listed: it ends the editing and leaves the text as it was.
        {"ab{Esc}",
         {.row = 5, .column = 10, .maxLength = 8, .exitKeys = {Key::Escape}},
         "ab",
         Key::Escape,
         "ab"},
        {"1a2{Enter}",
         {.row = 5, .column = 10, .maxLength = 8, .allowed = "0123456789"},
         "12",
         Key::Enter,
         "12"},
        {"12{Enter}",
         {.row = 5, .column = 10, .maxLength = 8, .masked = true},
         "12",
         Key::Enter,
         "■■"},
        {"{Enter}",
         {.row = 5, .column = 10, .maxLength = 4, .text = "abcdefgh"},
         "abcd",
         Key::Enter,
         "abcd"}, // a text longer than maxLength is cut
        {"{Left}",
         {.row = 5, .column = 10, .maxLength = 8, .exitKeys = {Key::Left}, .exitAtEdges = true},
         "",
         Key::Left,
         ""},
        {"x{Left}{Left}{Enter}",
         {.row = 5, .column = 10, .maxLength = 8, .exitKeys = {Key::Left}, .exitAtEdges = false},
         "x",
         Key::Enter,
         "x"},
        {"{Up}",
         {.row = 5, .column = 10, .maxLength = 8, .exitKeys = {Key::Up, Key::Down}, .text = "old"},
         "old",
         Key::Up,
         "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        const Edited e = edit(c.field);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.key, c.key);
        // No key left over means the editing went on to the last scripted key; in the unlisted
        // Escape case an early end would leave "cd" and Enter behind.
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
        // An untouched row reads as "" and not as nine blanks, so an empty `shown` is compared
        // without at().
        EXPECT_EQ(row(5), *c.shown != 0 ? at(10, c.shown) : "");
    }
}

TEST_F(FieldTest, ColourCellsAndCursor) {
    // The field below names no row or column, so this position places it; the last argument, 0,
    // hides the cursor, which the final check relies on.
    console::locate(7, 20, 0);
    keys("xy{Enter}");
    (void)edit({.maxLength = 5, .colour = 0x4E}); // at the cursor
    EXPECT_EQ(row(7), at(20, "xy"));
    // The colour covers the whole maxLength, not just the two typed letters: 20 + 5 - 1 = 24, so
    // column 25 keeps the screen's 0x07.
    for (int c = 20; c <= 24; ++c) EXPECT_EQ(attrAt(7, c), 0x4E) << c;
    EXPECT_EQ(attrAt(7, 25), 0x07);
    EXPECT_TRUE(cursorShown);               // while editing
    EXPECT_FALSE(console::cursorVisible()); // hidden again, as it was
}

TEST_F(FieldTest, AFieldNearTheRightEdgeScrollsWithinTheRow) {
    keys("abcdefghij{Enter}");
    // Columns 75 to 80 leave six cells for up to 20 characters, so ten letters cannot all be on
    // screen, yet the result must hold them all.
    const Edited e = edit({.row = 5, .column = 75, .maxLength = 20});
    EXPECT_EQ(e.text, "abcdefghij");
    EXPECT_EQ(row(6), ""); // nothing wrapped onto the next row
    EXPECT_EQ(row(5).substr(0, 74), std::string(74, ' '));
    EXPECT_EQ(attrAt(5, 74), 0x07);
    EXPECT_EQ(attrAt(5, 80), 0x70);
}

TEST_F(FieldTest, BadInputStops) {
    // One fault each: a character as an exit key, a row below 25, a column beyond 80.
    const struct {
        Field field;
    } cases[] = {
        {{.row = 5, .column = 10, .exitKeys = {Key::character('x')}}},
        {{.row = 26, .column = 10}},
        {{.row = 5, .column = 81}},
    };
    for (const auto& c : cases) {
        fresh();
        // If edit() did accept the field, this Enter would end it and the test would reach
        // ADD_FAILURE.
        keys("{Enter}");
        try {
            (void)edit(c.field);
            ADD_FAILURE() << "no stop";
        } catch (const Stopped& s) {
            EXPECT_STREQ(s.what(), "Illegal function call");
        }
        // The stop comes before the first wait for a key.
        EXPECT_EQ(waits, 0);
    }
}

} // namespace
