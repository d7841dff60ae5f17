// The field editor: its walk through a scrolling field, its key tables, entry, first keys,
// layouts and the cursor.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

using namespace pctext;
using namespace std::string_literals;

namespace {

using Keys = std::vector<std::uint16_t>;
// Turns readable names into the 16-bit key codes the emulator queues. A plain character stands for
// one key and a name in braces for one key too, so "ab{Enter}" gives three codes. The tests count
// key waits by that size.
Keys keys(std::string_view names) {
    return emulator::parseKeys(names);
}
// Takes the left list by value, so the appended keys land in a copy and the operands stay as they
// were. AlphaKey builds its script with it: the preparing keys, the key of the case and perhaps a
// closing Enter.
Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The two-character form of an extended key.
std::string extended(int scan) {
    // The braced list is needed because the first character is NUL, at which a constructor from a
    // C string would stop. extended(72) is thus two characters long, NUL and then 72.
    return std::string{'\0', static_cast<char>(scan)};
}

// Differs from a blank on purpose: a cell that ALPHA drew as a blank can be told from one it left
// alone. In "a         ." the nine blanks were drawn and the dot was not.
constexpr char background = '.';

// One call's arguments, with everyday defaults: a ten-cell field at row 5, column 10.
struct Call {
    std::int16_t maxLength = 10;
    std::int16_t displayWidth = 10;
    // Goes in as the first key to handle, if not empty, and comes back as the key that ended the
    // editing.
    std::string key{};
    // ALPHA edits this string in place while it runs, so a look in the middle of the call already
    // shows the text so far.
    std::string text{};
    std::string exitKeys{};
    std::int16_t colour = 0x70;
    std::string allowedChars{};
    std::int16_t exitAtEdges = 0;
    std::int16_t masked = 0;
    // ALPHA has no parameters for row and column. The tests put the cursor here before the call,
    // and the field starts where the cursor stands.
    std::int16_t row = 5;
    std::int16_t column = 10;
};

// The screen and the caller's variables at one moment of a call.
struct Seen {
    std::string cells; // characters of the cells from the field origin on
    platform::Cursor cursor;
    std::string text;
    std::string key;
    // Running count since the last power cycle, so a test of one key has to subtract the count
    // from before it.
    std::size_t speakerTones;
    std::size_t consoleTones;
    std::string dump;
};

// Reads the cells one by one from the emulated screen. Columns count from 1 and there is no range
// check here, so column + count - 1 has to stay within 80: the test at column 71 reads ten cells
// and no more.
std::string cellsAt(int row, int column, int count) {
    std::string out;
    // The low byte of a cell is its character. The mask drops the rest, so colours play no part in
    // these comparisons.
    for (int c = column; c < column + count; ++c)
        out += static_cast<char>(emulator::cell(row, c) & 0xFF);
    return out;
}

// Counts the tones of one source that were asked for with exactly frequency 40 and length 5.0. A
// tone with other values is not counted, so a change of pitch or length in the editor shows up as
// a missing refusal.
std::size_t countTones(emulator::Tone::Source source) {
    std::size_t n = 0;
    for (const emulator::Tone& t : emulator::tones())
        if (t.source == source && t.askedFrequency == 40 && t.askedLength == 5.0) ++n;
    return n;
}

// Copies everything by value, so a Seen stays as it was while the editing goes on. It has to get
// the same Call that ALPHA is working on, because text and key are read from it in the middle of
// the call.
Seen look(const Call& c, int width) {
    return Seen{cellsAt(c.row, c.column, width),
                platform::cursor(),
                c.text,
                c.key,
                countTones(emulator::Tone::Source::Speaker),
                countTones(emulator::Tone::Source::Console),
                emulator::screenDump()};
}

// Spreads the Call over ALPHA's arguments. The reference must not be const: text and key are
// changed during the call, and the tests read them from the same object afterwards.
void alpha(Call& c) {
    ALPHA(c.maxLength, c.displayWidth, c.key, c.text, c.exitKeys, c.colour, c.allowedChars,
          c.exitAtEdges, c.masked);
}

// Gives each test a restarted emulator with a dotted screen. A typical test fills a Call, hands it
// with a script to run, and compares the returned moments with a table of expected ones.
class Alpha : public ::testing::Test {
  protected:
    // Tests that loop over cases call this again at the start of a round, so that cells and tones
    // of one case do not show up in the next. The fill covers 25 rows of 80 columns.
    void SetUp() override {
        emulator::powerCycle();
        for (std::int16_t r = 1; r <= 25; ++r) PUTTEXT(std::string(80, background), r, 1, 0x07);
    }
    // The hooks refer to local variables of the tests. When a stop handler throws out of ALPHA,
    // the line that empties the hook after the call is skipped, so it is emptied here as well.
    void TearDown() override { emulator::onKeyWait({}); }

    // Places the cursor on the field, runs ALPHA on `script` and records `width` cells from the
    // origin at every key wait and at the return.
    static std::vector<Seen> run(Call& c, const Keys& script, int width) {
        // Has to come before the call, as the cursor position is what tells ALPHA the origin of
        // the field. The last argument, 1, makes the cursor visible.
        console::locate(c.row, c.column, 1);
        // The script has to hold a key that ends the editing, unless c.key does so by itself,
        // because alpha returns only then.
        emulator::scriptKeys(script);
        std::vector<Seen> seen;
        // The hook fires before a key is read, so seen[0] is the state at entry and seen[i] the
        // state after i keys of the script. "y{Enter}" gives two waits and the return, three
        // entries in all.
        emulator::onKeyWait([&] { seen.push_back(look(c, width)); });
        alpha(c);
        emulator::onKeyWait({});
        // The key that ends the editing leads to no further wait, so its effect can only be
        // recorded after the return.
        seen.push_back(look(c, width));
        return seen;
    }
};

// maxLength 20, displayWidth 10: typing into an empty field, a refused 21st character, Home, End
// and Left all the way back.
TEST_F(Alpha, ScrollingFieldWalkThrough) {
    struct Step {
        const char* key;   // the key just handled ("" for the entry)
        const char* cells; // the ten field cells and the one right of the field
        int cursor;        // cursor column within the field
        const char* text;
        std::size_t tones; // refusal tones so far
    };
    // The window moves just far enough to keep the cursor in it. After "s" the text has 19
    // characters and the cursor is at position 20, so the window starts at position 11, the "k",
    // and the cursor is in column 10. "t" takes the cursor to position 21 but leaves the window,
    // which gives column 11, one right of the field.
    const Step steps[] = {
        {"", "...........", 1, "", 0}, // an empty text draws nothing
        {"a", "a         .", 2, "a", 0},
        {"b", "ab        .", 3, "ab", 0},
        {"c", "abc       .", 4, "abc", 0},
        {"d", "abcd      .", 5, "abcd", 0},
        {"e", "abcde     .", 6, "abcde", 0},
        {"f", "abcdef    .", 7, "abcdef", 0},
        {"g", "abcdefg   .", 8, "abcdefg", 0},
        {"h", "abcdefgh  .", 9, "abcdefgh", 0},
        {"i", "abcdefghi .", 10, "abcdefghi", 0},
        {"j", "bcdefghij .", 10, "abcdefghij", 0}, // the tenth scrolls by one
        {"k", "cdefghijk .", 10, "abcdefghijk", 0},
        {"l", "defghijkl .", 10, "abcdefghijkl", 0},
        {"m", "efghijklm .", 10, "abcdefghijklm", 0},
        {"n", "fghijklmn .", 10, "abcdefghijklmn", 0},
        {"o", "ghijklmno .", 10, "abcdefghijklmno", 0},
        {"p", "hijklmnop .", 10, "abcdefghijklmnop", 0},
        {"q", "ijklmnopq .", 10, "abcdefghijklmnopq", 0},
        {"r", "jklmnopqr .", 10, "abcdefghijklmnopqr", 0},
        {"s", "klmnopqrs .", 10, "abcdefghijklmnopqrs", 0},
        {"t", "klmnopqrst.", 11, "abcdefghijklmnopqrst", 0}, // full: the cursor right of it
        {"u", "klmnopqrst.", 11, "abcdefghijklmnopqrst", 1}, // refused
        {"{Home}", "abcdefghij.", 1, "abcdefghijklmnopqrst", 1},
        {"{End}", "klmnopqrst.", 11, "abcdefghijklmnopqrst", 1},
        {"{Left}", "klmnopqrst.", 10, "abcdefghijklmnopqrst", 1},
        {"{Left}", "klmnopqrst.", 9, "abcdefghijklmnopqrst", 1},
        {"{Left}", "klmnopqrst.", 8, "abcdefghijklmnopqrst", 1},
        {"{Left}", "klmnopqrst.", 7, "abcdefghijklmnopqrst", 1},
        {"{Left}", "klmnopqrst.", 6, "abcdefghijklmnopqrst", 1},
        {"{Left}", "klmnopqrst.", 5, "abcdefghijklmnopqrst", 1},
        {"{Left}", "klmnopqrst.", 4, "abcdefghijklmnopqrst", 1},
        {"{Left}", "klmnopqrst.", 3, "abcdefghijklmnopqrst", 1},
        {"{Left}", "klmnopqrst.", 2, "abcdefghijklmnopqrst", 1},
        {"{Left}", "klmnopqrst.", 1, "abcdefghijklmnopqrst", 1},
        {"{Left}", "jklmnopqrs.", 1, "abcdefghijklmnopqrst", 1}, // each further Left scrolls
        {"{Left}", "ijklmnopqr.", 1, "abcdefghijklmnopqrst", 1},
        {"{Enter}", "ijklmnopqr.", 1, "abcdefghijklmnopqrst", 1},
    };
    // The entry row has an empty key and adds nothing, so the script has one key fewer than the
    // table has rows. That matches the entries of run: the state at entry plus one for each key.
    std::string script;
    for (const Step& s : steps) script += s.key;

    Call c{.maxLength = 20, .displayWidth = 10};
    // Eleven cells for a field of ten: the last one must stay a dot, which shows that nothing is
    // drawn beyond the field.
    const std::vector<Seen> seen = run(c, keys(script), 11);

    // An assertion that ends the test, because the loop below uses the index of seen in steps.
    ASSERT_EQ(seen.size(), std::size(steps));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Step& s = steps[i];
        const Seen& at = seen[i];
        SCOPED_TRACE("after key " + std::to_string(i) + " " + s.key + "\n" + at.dump);
        EXPECT_EQ(at.cells, s.cells);
        EXPECT_EQ(at.cursor.row, c.row);
        // Columns count from 1 in the table and on the screen, hence the - 1: cursor 11 in a field
        // at column 10 is screen column 20.
        EXPECT_EQ(at.cursor.column, c.column + s.cursor - 1);
        EXPECT_TRUE(at.cursor.visible);
        EXPECT_EQ(at.text, s.text);
        EXPECT_EQ(at.speakerTones, s.tones);
        EXPECT_EQ(at.consoleTones, 0u);
    }
    EXPECT_EQ(c.key, "\r");
}

// ---- The key tables
// -------------------------------------------------------------------------------

enum class Tone { None, Speaker, Console };

struct KeyCase {
    const char* name;
    Call call;          // the text is the text at entry
    // Their number matters as well as their effect: the test waits for that many keys before it
    // marks the field.
    const char* before; // keys that bring the editing to the case
    Keys key;           // the key of the case
    const char* text;   // after the key
    // As wide as the field, not always ten: the case with maxLength 3 has three cells here.
    const char* cells;  // the field's cells after the key; '#' where nothing was drawn
    int cursor;         // cursor column within the field after the key
    // Speaker is expected where a key is refused and Console for Backspace at the start. This is
    // the enum just above, not emulator::Tone.
    Tone tone;
    // An empty string also tells the test to add an Enter to the script, since the editing would
    // go on otherwise.
    std::string ends; // the returned key when the key ends the editing, else empty
};

const Call digitsOnly{.text = "12", .allowedChars = "0123456789"};
const Call abc{.text = "abc"};
// exitKeys holds just the second character of an extended key, without the NUL. "\x4B" is 75, so a
// Left that ends the editing comes back as extended(75); "\x48\x50" lists two keys, Up and Down.
Call listing(std::string exitKeys, std::int16_t exitAtEdges, std::string text = "abc") {
    return Call{
        .text = std::move(text), .exitKeys = std::move(exitKeys), .exitAtEdges = exitAtEdges};
}
// Ten marks, so it fits the ten-cell fields alone. It is expected for keys that end the editing
// and for refused characters, which leave the drawing as it is. Moves and Delete redraw even when
// they are refused or do nothing.
constexpr const char* unchanged = "##########";

// clang-format off
const KeyCase keyCases[] = {
    // Ordinary keys.
    {"EscapeEmptiesAndGoesOn", abc, "{Right}", keys("{Esc}"), "", "          ", 1, Tone::None, ""},
    {"BackspaceDeletesBeforeTheCursor", abc, "{Right}{Right}", keys("{Backspace}"), "ac", "ac        ", 2, Tone::None, ""},
    {"BackspaceAtTheStartSoundsTheConsoleTone", abc, "", keys("{Backspace}"), "abc", "abc       ", 1, Tone::Console, ""},
    {"TabEndsAsEnter", abc, "{Right}", keys("{Tab}"), "abc", unchanged, 2, Tone::None, "\r"},
    {"EnterEnds", abc, "{Right}", keys("{Enter}"), "abc", unchanged, 2, Tone::None, "\r"},
    {"PrintableIsInsertedAtTheCursor", abc, "{Right}", keys("x"), "axbc", "axbc      ", 3, Tone::None, ""},
    {"PrintableIntoAFullTextIsRefused", Call{.maxLength = 3, .displayWidth = 3, .text = "abc"}, "{End}", keys("x"), "abc", "abc", 4, Tone::Speaker, ""},
    {"LetterOutsideTheSetIsRefused", digitsOnly, "", keys("a"), "12", unchanged, 1, Tone::Speaker, ""},
    {"BlankOutsideTheSetIsRefused", digitsOnly, "", keys(" "), "12", unchanged, 1, Tone::Speaker, ""},
    {"CharacterOfTheSetIsInserted", digitsOnly, "", keys("7"), "712", "712       ", 2, Tone::None, ""},
    {"BlankSetAllowsEverything", Call{.text = "ab", .allowedChars = " "}, "", keys("%"), "%ab", "%ab       ", 2, Tone::None, ""},
    {"NulSetAllowsEverything", Call{.text = "ab", .allowedChars = std::string(2, '\0')}, "", keys("~"), "~ab", "~ab       ", 2, Tone::None, ""},
    {"SetIsNotCaseFolded", Call{.text = "ab", .allowedChars = "ABC"}, "", keys("a"), "ab", unchanged, 1, Tone::Speaker, ""},
    {"BlankInTheSetIsAllowed", Call{.text = "ab", .allowedChars = "x "}, "", keys(" "), " ab", " ab       ", 2, Tone::None, ""},
    {"ControlCodeIsRefused", abc, "", keys("{Ctrl-A}"), "abc", unchanged, 1, Tone::Speaker, ""},
    {"Code127IsRefused", abc, "", Keys{0x0E7F}, "abc", unchanged, 1, Tone::Speaker, ""},
    {"Code200IsRefused", abc, "", Keys{0x00C8}, "abc", unchanged, 1, Tone::Speaker, ""},
    {"Code255IsRefused", abc, "", Keys{0x00FF}, "abc", unchanged, 1, Tone::Speaker, ""},
    // Extended keys that do not end the editing.
    {"HomeGoesToTheStart", Call{.text = "abcdef"}, "{End}", keys("{Home}"), "abcdef", "abcdef    ", 1, Tone::None, ""},
    {"EndInASimpleField", abc, "", keys("{End}"), "abc", "abc       ", 4, Tone::None, ""},
    {"EndOfAShortTextInAScrollingField", Call{.maxLength = 20, .text = "abcde"}, "", keys("{End}"), "abcde", "abcde     ", 6, Tone::None, ""},
    {"EndScrollsToTheBlankAfterTheText", Call{.maxLength = 20, .text = "abcdefghijkl"}, "", keys("{End}"), "abcdefghijkl", "defghijkl ", 10, Tone::None, ""},
    {"EndOfAFullTextStandsRightOfTheField", Call{.maxLength = 12, .text = "abcdefghijkl"}, "", keys("{End}"), "abcdefghijkl", "cdefghijkl", 11, Tone::None, ""},
    {"DeleteRemovesTheCharacterUnderTheCursor", abc, "{Right}", keys("{Delete}"), "ac", "ac        ", 2, Tone::None, ""},
    {"DeleteAfterTheTextIsRefused", abc, "{End}", keys("{Delete}"), "abc", "abc       ", 4, Tone::Speaker, ""},
    {"LeftMoves", abc, "{End}", keys("{Left}"), "abc", "abc       ", 3, Tone::None, ""},
    {"LeftAtTheStartIsRefused", abc, "", keys("{Left}"), "abc", "abc       ", 1, Tone::Speaker, ""},
    {"RightMoves", abc, "", keys("{Right}"), "abc", "abc       ", 2, Tone::None, ""},
    {"RightAfterTheTextIsRefused", abc, "{End}", keys("{Right}"), "abc", "abc       ", 4, Tone::Speaker, ""},
    {"UpDoesNothing", abc, "{Right}", keys("{Up}"), "abc", "abc       ", 2, Tone::None, ""},
    {"PageUpDoesNothing", abc, "{Right}", keys("{PgUp}"), "abc", "abc       ", 2, Tone::None, ""},
    {"FunctionKeyDoesNothing", abc, "{Right}", keys("{F1}"), "abc", "abc       ", 2, Tone::None, ""},
    {"InsertDoesNothing", abc, "{Right}", keys("{Insert}"), "abc", "abc       ", 2, Tone::None, ""},
    // Exit keys.
    {"ListedLeftInsideTheTextMoves", listing("\x4B", 1), "{Right}", keys("{Left}"), "abc", "abc       ", 1, Tone::None, ""},
    {"ListedLeftAtTheStartEnds", listing("\x4B", 1), "{Right}{Left}", keys("{Left}"), "abc", unchanged, 1, Tone::None, extended(75)},
    {"ListedLeftWithoutEdgesIsRefused", listing("\x4B", 0), "", keys("{Left}"), "abc", "abc       ", 1, Tone::Speaker, ""},
    {"ListedHomeInsideTheTextMoves", listing("\x47", 1), "{Right}", keys("{Home}"), "abc", "abc       ", 1, Tone::None, ""},
    {"ListedHomeAtTheStartEnds", listing("\x47", 1), "{Right}{Home}", keys("{Home}"), "abc", unchanged, 1, Tone::None, extended(71)},
    {"ListedHomeWithoutEdgesMoves", listing("\x47", 0), "", keys("{Home}"), "abc", "abc       ", 1, Tone::None, ""},
    {"ListedEndInsideTheTextMoves", listing("\x4F", 1), "", keys("{End}"), "abc", "abc       ", 4, Tone::None, ""},
    {"ListedEndAtTheEndEnds", listing("\x4F", 1), "{End}", keys("{End}"), "abc", unchanged, 4, Tone::None, extended(79)},
    {"ListedRightInsideTheTextMoves", listing("\x4D", 1), "", keys("{Right}"), "abc", "abc       ", 2, Tone::None, ""},
    {"ListedRightAtTheEndEnds", listing("\x4D", 1), "{End}", keys("{Right}"), "abc", unchanged, 4, Tone::None, extended(77)},
    {"ListedRightWithoutEdgesIsRefused", listing("\x4D", 0), "{End}", keys("{Right}"), "abc", "abc       ", 4, Tone::Speaker, ""},
    {"EmptyTextListedHomeEnds", listing("\x47", 1, ""), "", keys("{Home}"), "", unchanged, 1, Tone::None, extended(71)},
    {"EmptyTextListedLeftEnds", listing("\x4B", 1, ""), "", keys("{Left}"), "", unchanged, 1, Tone::None, extended(75)},
    {"EmptyTextListedRightEnds", listing("\x4D", 1, ""), "", keys("{Right}"), "", unchanged, 1, Tone::None, extended(77)},
    {"EmptyTextListedEndEnds", listing("\x4F", 1, ""), "", keys("{End}"), "", unchanged, 1, Tone::None, extended(79)},
    {"ListedDeleteEnds", listing("\x53", 0), "", keys("{Delete}"), "abc", unchanged, 1, Tone::None, extended(83)},
    {"ListedDeleteEndsAtEdgesToo", listing("\x53", 1), "{Right}", keys("{Delete}"), "abc", unchanged, 2, Tone::None, extended(83)},
    {"ListedUpEnds", listing("\x48\x50", 0), "{Right}", keys("{Up}"), "abc", unchanged, 2, Tone::None, extended(72)},
    {"ListedDownEnds", listing("\x48\x50", 1), "{Right}", keys("{Down}"), "abc", unchanged, 2, Tone::None, extended(80)},
};
// clang-format on

void PrintTo(const KeyCase& k, std::ostream* os) {
    *os << k.name;
}

// Joins the fixture with the table, so every row runs as a test of its own with its own SetUp.
class AlphaKey : public Alpha, public ::testing::WithParamInterface<KeyCase> {};

// Works by counting key waits. With n preparing keys, wait n comes when they have been handled and
// the key of the case is next: there the field is marked and the tones are counted. Wait n + 1
// shows what the key did. A key that ends the editing has no such wait, so the look is taken after
// the return.
TEST_P(AlphaKey, Case) {
    const KeyCase& k = GetParam();
    Call c = k.call;
    // The field is as wide as the smaller of the two sizes: 10 for maxLength 20 with displayWidth
    // 10, and 3 for 3 with 3.
    const int width = c.maxLength <= c.displayWidth ? c.maxLength : c.displayWidth;
    const Keys before = keys(k.before);
    // Enter is added just where the key goes on editing. After a key that ends it, Enter would
    // stay in the queue and fail the check for keys left.
    const Keys script = before + k.key + (k.ends.empty() ? keys("{Enter}") : Keys{});

    std::size_t waits = 0;
    std::size_t speakerBefore = 0, consoleBefore = 0;
    std::optional<Seen> after;
    console::locate(c.row, c.column, 1);
    emulator::scriptKeys(script);
    emulator::onKeyWait([&] {
        if (waits == before.size()) {
            // Marks the field so that the test can see whether the key redraws it.
            PUTTEXT(std::string(static_cast<std::size_t>(width), '#'), c.row, c.column, 0x07);
            // Taken at this wait so that a tone from the preparing keys is not charged to the key
            // of the case.
            speakerBefore = countTones(emulator::Tone::Source::Speaker);
            consoleBefore = countTones(emulator::Tone::Source::Console);
        } else if (waits == before.size() + 1) {
            // The look comes before the closing Enter is read, so it shows the work of the case's
            // key alone.
            after = look(c, width);
        }
        // Incremented last, so within the hook waits equals the number of script keys already
        // handled.
        ++waits;
    });
    alpha(c);
    emulator::onKeyWait({});
    // Reached empty when the key ended the editing. Enter and the exit keys do not redraw, so the
    // marks are still on the screen then.
    if (!after) after = look(c, width);

    SCOPED_TRACE(after->dump);
    EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
    // Tells a key that ended the editing from one that did not. Tab after one Right must give two
    // waits; if it went on to a further wait, the returned "\r" alone would not reveal it.
    EXPECT_EQ(waits, before.size() + (k.ends.empty() ? 2 : 1));
    EXPECT_EQ(after->text, k.text);
    EXPECT_EQ(after->cells, k.cells);
    EXPECT_EQ(after->cursor.column, c.column + k.cursor - 1);
    EXPECT_TRUE(after->cursor.visible);
    EXPECT_EQ(after->speakerTones - speakerBefore, k.tone == Tone::Speaker ? 1u : 0u);
    EXPECT_EQ(after->consoleTones - consoleBefore, k.tone == Tone::Console ? 1u : 0u);
    // Where the key did not end the editing, the added Enter did, and its "\r" comes back.
    EXPECT_EQ(c.key, k.ends.empty() ? "\r" : k.ends);
    // Checked a second time after the return, since the closing Enter must not change the text.
    EXPECT_EQ(c.text, k.text);
}

INSTANTIATE_TEST_SUITE_P(Key, AlphaKey, ::testing::ValuesIn(keyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& p) {
                             // The name becomes part of the test's name, so googletest needs it
                             // unique and made of letters, digits and underscores.
                             return std::string(p.param.name);
                         });

// ---- Entry and first keys
// ---------------------------------------------------------------------------

TEST_F(Alpha, EntryTrimsTheEndAndDrawsWithTheCursorOnTheFirstCharacter) {
    struct Case {
        std::string in, out, cells;
    };
    // Blanks and NULs are cut at the end, while leading and inner blanks stay. The s suffix keeps
    // the two NULs in the string; a plain literal would end before them. A text that is empty
    // after the cut draws nothing, so its dots remain.
    const Case cases[] = {
        {"  ab  ", "  ab", "  ab      "},
        {"a b \0\0"s, "a b", "a b       "},
        {"    ", "", ".........."},
        {std::string(3, '\0'), "", ".........."},
    };
    for (const Case& k : cases) {
        // Without a fresh screen the cells of the earlier case would still stand where the empty
        // texts expect dots.
        SetUp();
        Call c{.text = k.in};
        const std::vector<Seen> seen = run(c, keys("{Enter}"), 10);
        SCOPED_TRACE(seen[0].dump);
        EXPECT_EQ(seen[0].text, k.out);
        EXPECT_EQ(seen[0].cells, k.cells);
        EXPECT_EQ(seen[0].cursor.column, c.column);
        EXPECT_EQ(c.text, k.out);
        EXPECT_EQ(c.key, "\r");
    }
}

TEST_F(Alpha, EmptyTextKeepsTheScreenUntilAKeyRedraws) {
    Call c;
    // F1 does nothing to the text but still redraws the field, which turns the ten dots into
    // blanks.
    const std::vector<Seen> seen = run(c, keys("{F1}{Enter}"), 11);
    EXPECT_EQ(seen[0].cells, "...........");
    EXPECT_EQ(seen[1].cells, "          .") << seen[1].dump;
}

// The first key is inserted at position 1 before the first wait and moves the cursor on to column
// 2. That is why "y" lands between "x" and "abc".
TEST_F(Alpha, PrintableFirstKeyGoesInFrontAndTheEditingGoesOn) {
    Call c{.key = "x", .text = "abc"};
    const std::vector<Seen> seen = run(c, keys("y{Enter}"), 10);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text, "xabc");
    EXPECT_EQ(seen[0].cells, "xabc      ");
    EXPECT_EQ(seen[0].cursor.column, c.column + 1);
    EXPECT_EQ(c.text, "xyabc");
}

// The Right and "z" after the first key prove that the editing went on: "z" goes in after the "a".
// Three waits and the return make the four entries.
TEST_F(Alpha, EnterAndTabAsFirstKeyDoNotEndTheEditing) {
    for (const char* first : {"\r", "\t"}) {
        SetUp();
        Call c{.key = first, .text = "abc"};
        const std::vector<Seen> seen = run(c, keys("{Right}z{Enter}"), 10);
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[0].key, "\r"); // Tab has become Enter
        EXPECT_EQ(seen[0].cells, "abc       ");
        EXPECT_EQ(c.text, "azbc");
        EXPECT_EQ(c.key, "\r");
    }
}

TEST_F(Alpha, ExtendedFirstKeyActs) {
    // 79 is the End key. In a text of three characters it puts the cursor at position 4, three
    // columns right of the origin.
    Call c{.key = extended(79), .text = "abc"};
    const std::vector<Seen> seen = run(c, keys("{Enter}"), 10);
    EXPECT_EQ(seen[0].cursor.column, c.column + 3);
}

// A first key that is an exit key ends the editing at once and leaves the cursor alone.
TEST_F(Alpha, FirstExitKeyEndsAtOnce) {
    struct Case {
        std::string key, exitKeys;
        std::int16_t exitAtEdges;
    };
    const Case cases[] = {
        {extended(72), "\x48\x50", 0},
        {extended(83), "\x53", 1},
        {extended(75), "\x4B", 1}, // at the first position
    };
    for (const Case& k : cases) {
        SetUp();
        // The two blanks at the end show that trimming and drawing still take place before the
        // first key ends the call.
        Call c{.key = k.key, .text = "ab  ", .exitKeys = k.exitKeys, .exitAtEdges = k.exitAtEdges};
        console::locate(c.row, c.column, 1);
        // Leaving row and column out hides the cursor and keeps its place. The checks below expect
        // it hidden and at the origin, so a call that showed or moved it would fail.
        console::locate(std::nullopt, std::nullopt, 0); // the host hid it
        // This Enter is bait: had the call waited for a key, it would have been taken, and the
        // count of keys left would be 0.
        emulator::scriptKeys(keys("{Enter}"));
        std::size_t waits = 0;
        emulator::onKeyWait([&] { ++waits; });
        alpha(c);
        emulator::onKeyWait({});
        SCOPED_TRACE(emulator::screenDump());
        EXPECT_EQ(waits, 0u);
        EXPECT_EQ(emulator::scriptedKeysLeft(), 1u);
        EXPECT_EQ(c.key, k.key);
        EXPECT_EQ(c.text, "ab");
        EXPECT_EQ(cellsAt(c.row, c.column, 11), "ab        .");
        const platform::Cursor cursor = platform::cursor();
        EXPECT_EQ(cursor.row, c.row);
        EXPECT_EQ(cursor.column, c.column);
        EXPECT_FALSE(cursor.visible);
    }
}

// No key is scripted, so the call has to return on its first key alone. There is no text to draw,
// and the dots stay.
TEST_F(Alpha, FirstExitKeyWithAnEmptyTextDrawsNothing) {
    Call c{.key = extended(72), .exitKeys = "\x48"};
    console::locate(c.row, c.column, 1);
    alpha(c);
    EXPECT_EQ(c.key, extended(72));
    EXPECT_EQ(cellsAt(c.row, c.column, 11), "...........");
}

// ---- Layouts, masking and the cursor
// ------------------------------------------------------------------

TEST_F(Alpha, SimpleFieldNeverScrollsAndIsMaxLengthWide) {
    struct Case {
        std::int16_t maxLength, displayWidth;
    };
    // With displayWidth 30 the field is still 8 cells wide, because maxLength is the smaller size.
    for (const Case k : {Case{8, 8}, Case{8, 30}}) {
        SetUp();
        Call c{.maxLength = k.maxLength, .displayWidth = k.displayWidth, .text = "abcdef"};
        // Entry is 0, then End, "g", "h", Home and End give 1 to 5. Entry 3 is thus the full text
        // of eight characters. Twelve cells are read to see that the four right of the field stay
        // dots.
        const std::vector<Seen> seen = run(c, keys("{End}gh{Home}{End}{Enter}"), 12);
        SCOPED_TRACE(seen.back().dump);
        EXPECT_EQ(seen[3].cells, "abcdefgh....");
        EXPECT_EQ(seen[3].cursor.column, c.column + 8); // column 9 of the field
        EXPECT_EQ(seen[4].cells, "abcdefgh....");
        EXPECT_EQ(seen[4].cursor.column, c.column);
        EXPECT_EQ(seen[5].cursor.column, c.column + 8);
    }
}

TEST_F(Alpha, MaskedFieldShowsSquaresAndReturnsTheText) {
    Call c{.text = "abcde", .masked = 1};
    // Masking changes the drawing alone. Characters show as the byte 0xFE and the padding stays
    // blank, so the length of the text remains visible.
    const std::vector<Seen> seen = run(c, keys("{End}x{Enter}"), 11);
    EXPECT_EQ(seen[0].cells, "\xFE\xFE\xFE\xFE\xFE     .");
    EXPECT_EQ(seen[2].cells, "\xFE\xFE\xFE\xFE\xFE\xFE    .");
    EXPECT_EQ(c.text, "abcdex");
}

TEST_F(Alpha, CursorPastColumn80IsHiddenAndComesBack) {
    // The field fills columns 71 to 80 and the text fills the field. End would put the cursor at
    // position 11, which is column 81 on a screen of 80.
    Call c{.text = "abcdefghij", .column = 71};
    const std::vector<Seen> seen = run(c, keys("{End}{Left}{Enter}"), 10);
    SCOPED_TRACE(seen[1].dump);
    EXPECT_FALSE(seen[1].cursor.visible);
    EXPECT_EQ(seen[1].cursor.column, 71); // left where it was
    EXPECT_TRUE(seen[2].cursor.visible);
    EXPECT_EQ(seen[2].cursor.column, 80);
    EXPECT_EQ(emulator::cell(c.row + 1, 1) & 0xFF, background); // the row below is untouched
}

// The trimming belongs to the entry. Blanks typed during the editing are part of the text and are
// returned.
TEST_F(Alpha, EditedBlanksAtTheEndStay) {
    Call c{.text = "ab"};
    run(c, keys("{End}  {Enter}"), 10);
    EXPECT_EQ(c.text, "ab  ");
}

// Turns the error stop into an exception that the test can observe. It must not return, as the
// attribute promises.
[[noreturn]] void throwStop(const char* message) {
    throw std::runtime_error(message);
}

// A text longer than maxLength: Right stops at position maxLength + 1, so walking back with Left
// keeps the field and the cursor in step instead of stopping the program.
TEST_F(Alpha, RightStopsPastMaxLengthInATooLongText) {
    // setStopHandler returns the handler it replaces. The test keeps it and puts it back, so that
    // later tests run with the usual one.
    const StopHandler previous = setStopHandler(throwStop);
    struct Step {
        const char* cells; // the three field cells
        int cursor;
        std::size_t tones;
    };
    // The window is three wide and starts at the position minus 2 while it moves right: position 4
    // shows from "b", position 5 from "c". Position 6 is maxLength + 1; the window stays at "c"
    // and the cursor goes to column 4. Two more Rights are refused. Going left, the window moves
    // again from position 2 on.
    const Step steps[] = {
        {"abc", 1, 0}, // entry
        {"abc", 2, 0}, {"abc", 3, 0}, {"bcd", 3, 0},
        {"cde", 3, 0}, {"cde", 4, 0}, // position 6: right of the field
        {"cde", 4, 1}, {"cde", 4, 2}, // refused
        {"cde", 3, 2}, {"cde", 2, 2}, {"cde", 1, 2},
        {"bcd", 1, 2}, {"abc", 1, 2}, {"abc", 1, 3}, // refused at the start
        {"abc", 1, 3},                               // Enter
    };
    Call c{.maxLength = 5, .displayWidth = 3, .text = "abcdefghij"};
    std::vector<Seen> seen;
    // If the call throws, the assignment does not happen and seen stays empty, so the size check
    // below fails before anything is indexed.
    EXPECT_NO_THROW(seen = run(c,
                               keys("{Right}{Right}{Right}{Right}{Right}{Right}{Right}"
                                    "{Left}{Left}{Left}{Left}{Left}{Left}{Enter}"),
                               3));
    // Put back before the size check, which leaves the test at once when it fails.
    setStopHandler(previous);
    ASSERT_EQ(seen.size(), std::size(steps));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("after key " + std::to_string(i) + "\n" + seen[i].dump);
        EXPECT_EQ(seen[i].cells, steps[i].cells);
        EXPECT_EQ(seen[i].cursor.column, c.column + steps[i].cursor - 1);
        EXPECT_EQ(seen[i].speakerTones, steps[i].tones);
    }
    // Moving through a text that is too long must not cut it to maxLength.
    EXPECT_EQ(c.text, "abcdefghij");
}

// The longest maxLength scrolls as a short one does: its padded length, maxLength + 1, does not
// fit 16 bits.
TEST_F(Alpha, ScrollingFieldOfEveryMaxLength) {
    const StopHandler previous = setStopHandler(throwStop);
    // The text has 12 characters, so End goes to position 13 and the window of ten starts at
    // position 4, the "d". Typing "x" and "y" moves it on by one cell for each.
    const char* const steps[] = {
        "abcdefghij.", // entry
        "defghijkl .", // End: the cursor on the blank after the text
        "efghijklx .", "fghijklxy .",
        "abcdefghij.", // Home
        "abcdefghij.", // Enter
    };
    // 20 is the ordinary case. 32766 + 1 is 32767, the largest value of 16 signed bits, and 32767
    // + 1 is the first that does not fit.
    for (const std::int16_t maxLength :
         {std::int16_t{20}, std::int16_t{32766}, std::int16_t{32767}}) {
        SetUp();
        SCOPED_TRACE("maxLength " + std::to_string(maxLength));
        Call c{.maxLength = maxLength, .displayWidth = 10, .text = "abcdefghijkl"};
        std::vector<Seen> seen;
        EXPECT_NO_THROW(seen = run(c, keys("{End}xy{Home}{Enter}"), 11));
        ASSERT_EQ(seen.size(), std::size(steps));
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].cells, steps[i]) << i;
        EXPECT_EQ(seen[1].cursor.column, c.column + 9);
        EXPECT_EQ(c.text, "abcdefghijklxy");
    }

    // A text of the longest length in a short field: cut, not padded past the string limit.
    SetUp();
    Call c{.maxLength = 10, .displayWidth = 10, .text = std::string(32767, 'q')};
    std::vector<Seen> seen;
    EXPECT_NO_THROW(seen = run(c, keys("{End}{Enter}"), 11));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].cells, "qqqqqqqqqq.");
    // The field shows ten characters, but the text comes back whole.
    EXPECT_EQ(c.text.size(), 32767u);
    setStopHandler(previous);
}

// A text grown to 32767 characters leaves the cursor at position 32768, which 16 bits do not
// hold: it must still move left from there and delete.
TEST_F(Alpha, TheLongestTextStillEditsAtItsEnd) {
    const StopHandler previous = setStopHandler(throwStop);
    struct Step {
        const char* cells; // the ten field cells and the one right of the field
        int cursor;        // cursor column within the field
        std::size_t length;
    };
    // At End the window starts at position 32758: eight "q", the "r" at 32766 and the blank at
    // 32767. "x" fills the blank and the cursor goes to 32768, column 11. Left returns to 32767,
    // and Backspace takes out the "r" before it, which leaves the "x" at 32766 in column 9.
    const Step steps[] = {
        {"qqqqqqqqqq.", 1, 32766},  // entry
        {"qqqqqqqqr .", 10, 32766}, // End: position 32767, on the blank after the text
        {"qqqqqqqqrx.", 11, 32767}, // x: the text is full, the cursor right of the field
        {"qqqqqqqqrx.", 10, 32767}, // Left: on the x
        {"qqqqqqqqx .", 9, 32766},  // Backspace: the r goes
        {"qqqqqqqqx .", 9, 32766},  // Enter
    };
    // The "r" makes the deletion visible. In a text of "q" alone one could not see which character
    // Backspace removed.
    Call c{.maxLength = 32767, .displayWidth = 10, .text = std::string(32765, 'q') + "r"};
    std::vector<Seen> seen;
    EXPECT_NO_THROW(seen = run(c, keys("{End}x{Left}{Backspace}{Enter}"), 11));
    setStopHandler(previous);
    ASSERT_EQ(seen.size(), std::size(steps));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("after key " + std::to_string(i));
        EXPECT_EQ(seen[i].cells, steps[i].cells);
        EXPECT_EQ(seen[i].cursor.column, c.column + steps[i].cursor - 1);
        EXPECT_EQ(seen[i].text.size(), steps[i].length);
        // None of these keys is at a limit that refuses it, so neither kind of tone may sound.
        EXPECT_EQ(seen[i].speakerTones + seen[i].consoleTones, 0u);
    }
    EXPECT_EQ(c.text, std::string(32765, 'q') + "x");
}

TEST_F(Alpha, TooLongTextTakesNoInsertUntilShortened) {
    Call c{.maxLength = 3, .displayWidth = 3, .text = "abcde"};
    // "x" is tried at length 5 and "y" at length 4, both over maxLength 3. Backspace removes "e",
    // then "d" and "c", which leaves "ab" with room for "z".
    run(c, keys("x{End}{Backspace}y{Backspace}{Backspace}z{Enter}"), 3);
    EXPECT_EQ(c.text, "abz");
    EXPECT_EQ(countTones(emulator::Tone::Source::Speaker), 2u); // x and y refused
}

TEST_F(Alpha, KeysTypedAheadAreHandledInOrder) {
    Call c;
    // Queued before run adds its own script, so "a" and "b" have to be read ahead of "c".
    emulator::typeAhead(keys("ab"));
    run(c, keys("c{Enter}"), 10);
    EXPECT_EQ(c.text, "abc");
}

// Pasted keys: a refused one is dropped without a tone but for the first refusal of each paste;
// typed keys keep every tone. Each case's script is typed and pasted parts in order.
TEST_F(Alpha, PastedKeysRefusedRingOncePerPaste) {
    // A pasted part is one call of scriptPaste and counts as one paste, so two pasted parts in a
    // row may ring once each.
    struct Part {
        bool pasted;
        const char* keys;
    };
    // In TypedAfterAPaste the field holds four characters. Of the pasted "abcdef" the "e" rings
    // and the "f" is dropped in silence; the typed "x" and "y" ring one by one, which makes three.
    struct Case {
        const char* name;
        std::int16_t maxLength;
        const char* allowed;
        std::vector<Part> script;
        const char* text;
        // Refused moves count like refused characters. In PastedMovesPastTheEdge the first pasted
        // Left rings and the later refusals of that paste are silent. After "a" the cursor is at
        // position 2, so the first typed Left moves and the second rings: two tones.
        std::size_t tones;
    };
    // clang-format off
    const Case cases[] = {
        {"PasteLongerThanTheField", 4, "", {{true, "abcdefgh"}, {false, "{Enter}"}}, "abcd", 1},
        {"TypedKeysToneEach", 4, "", {{false, "abcdefgh{Enter}"}}, "abcd", 4},
        {"EachPasteRingsOnce", 4, "", {{true, "abcdef"}, {true, "gh"}, {false, "{Enter}"}}, "abcd", 2},
        {"TypedAfterAPaste", 4, "", {{true, "abcdef"}, {false, "xy{Enter}"}}, "abcd", 3},
        {"PasteWithRefusedCharacters", 10, "0123456789", {{true, "12-34-56"}, {false, "{Enter}"}}, "123456", 1},
        {"PasteOfCodesAbove126", 10, "", {{true, "a\x82" "b\xE1" "c"}, {false, "{Enter}"}}, "abc", 1},
        {"PasteThatFits", 10, "", {{true, "ab cd"}, {false, "{Enter}"}}, "ab cd", 0},
        {"PastedMovesPastTheEdge", 10, "", {{true, "{Left}{Left}a{Right}{Right}"}, {false, "{Left}{Left}{Enter}"}}, "a", 2},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clears the tones of the case before, which the exact counts below rely on. The dotted
        // screen is not needed, as this test reads no cells.
        emulator::powerCycle();
        Call c{.maxLength = k.maxLength, .displayWidth = k.maxLength, .allowedChars = k.allowed};
        console::locate(c.row, c.column, 1);
        // The parts are queued in their order before the call, so typed and pasted keys reach
        // ALPHA as one sequence.
        for (const Part& part : k.script) {
            if (part.pasted)
                emulator::scriptPaste(keys(part.keys));
            else
                emulator::scriptKeys(keys(part.keys));
        }
        alpha(c);
        EXPECT_EQ(c.text, k.text);
        EXPECT_EQ(countTones(emulator::Tone::Source::Speaker), k.tones);
        EXPECT_EQ(countTones(emulator::Tone::Source::Console), 0u);
    }
}

// The mark beside the key read: 0 typed, the paste's number pasted, also for keys typed ahead.
TEST_F(Alpha, KeyReadMarksPastedKeys) {
    emulator::scriptKeys(keys("a"));
    emulator::scriptPaste(keys("bc"));
    emulator::scriptKeys(keys("d"));
    emulator::scriptPaste(keys("e"));
    // "a" is typed, "b" and "c" share paste 1, "d" is typed again and "e" is paste 2. Typed keys
    // do not advance the number.
    const std::uint32_t want[] = {0, 1, 1, 0, 2};
    for (const std::uint32_t paste : want) {
        // lastKeyPaste speaks of the key read last, so the key has to be taken first.
        ASSERT_TRUE(console::nextKey());
        EXPECT_EQ(console::lastKeyPaste(), paste);
    }
    emulator::powerCycle();
    emulator::scriptPaste(keys("x"));
    ASSERT_TRUE(console::nextKey());
    EXPECT_EQ(console::lastKeyPaste(), 1u) << "the power cycle starts the count again";
}

} // namespace

namespace {

// A type of its own, so that the catch clauses below take the error stop and let other exceptions
// through to googletest.
struct StopThrown : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The field's cells for odd sizes, as the string rules make them: cut or padded, and a negative
// count of cells refused as left$ refuses it, with the error stop.
TEST_F(Alpha, OddSizesDrawAsTheStringRulesCutOrStop) {
    const StopHandler previous = setStopHandler([](const char* m) { throw StopThrown(m); });
    // The smaller size sets the number of cells: 4 and 2 draw "ab", 0 and 5 draw nothing. If it is
    // negative the call stops, as with -1 and 5, or 0 and -3. The dots after the cells check that
    // the drawing ends there.
    const struct {
        std::int16_t maxLength, displayWidth, masked;
        const char* text;
        const char* cells; // the field's first cells after Enter; nullptr: the error stop
    } cases[] = {
        {3, 3, 0, "abcdef", "abc."}, {3, 3, 1, "abcdef", "\xFE\xFE\xFE."},
        {4, 2, 0, "abcdef", "ab.."}, {5, 5, 0, "ab", "ab   ."},
        {0, 5, 0, "ab", "...."},     {-1, 5, 0, "abc", nullptr},
        {5, -1, 0, "abc", nullptr},  {0, -3, 0, "ab", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.maxLength) + " " + std::to_string(k.displayWidth) + " " +
                     k.text);
        // A stopped call breaks off midway, so the next case must not build on what it left.
        SetUp();
        Call c;
        c.maxLength = k.maxLength;
        c.displayWidth = k.displayWidth;
        c.masked = k.masked;
        c.text = k.text;
        console::locate(c.row, c.column, 1);
        emulator::scriptKeys(keys("{Enter}"));
        if (k.cells == nullptr) {
            try {
                alpha(c);
                // Reached when the call returns although the sizes should have stopped it.
                ADD_FAILURE() << "no stop";
            } catch (const StopThrown& s) {
                EXPECT_STREQ(s.what(), "Illegal function call");
            }
            continue;
        }
        try {
            alpha(c);
        } catch (const StopThrown& s) {
            // The failure is recorded and the loop goes on, so the remaining cases still run and
            // the handler is put back at the end.
            ADD_FAILURE() << "stopped: " << s.what();
            continue;
        }
        const std::string want = k.cells;
        // The expected string decides how many cells are read, so its length may differ from the
        // field's width.
        EXPECT_EQ(cellsAt(c.row, c.column, static_cast<int>(want.size())), want);
    }
    setStopHandler(previous);
}

} // namespace
