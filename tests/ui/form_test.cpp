// Form: moving between fields, accepting, cancelling, and fields that refuse their values.
#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "fixture.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

// Runs forms on the emulated PC and checks them from outside: the values and ending that come
// back, the screens the fixture saved at the key waits, and single cell attributes. A scripted run
// waits once before each key it reads, so screen k shows the effect of the first k keys, and the
// number of screens equals the number of keys read. A script therefore has to end its form. Tests
// that loop over cases call fresh() first, because screens and waits would otherwise add up across
// cases. One test drives FormState by hand instead, drawing and passing keys itself.
class FormTest : public UiTest {};

// A returned message refuses the value and nullopt lets it pass. The return type is a plain
// optional string, which converts to the optional Refusal a field takes.
std::optional<std::string> needed(const std::string& s) {
    if (s.empty()) return "A name is needed";
    return std::nullopt;
}
// An empty string passes, since it holds no character outside the set. That is why the tests below
// can accept a form whose phone was left blank.
std::optional<std::string> digits(const std::string& s) {
    if (s.find_first_not_of("0123456789") != std::string::npos) return "Digits only";
    return std::nullopt;
}

// Neither field limits which characters can be typed, so a letter does get into Phone and is
// refused later, when the form is accepted. `phone` is the text the second field starts with.
Form customer(std::string phone = "") {
    return Form{.fields = {{"Name", {.maxLength = 10}, needed},
                           {"Phone", {.maxLength = 8, .text = phone}, digits}}};
}

// Coming back to a field puts the cursor after its text: Ann, Down, 12, Up, Bob gives AnnBob, not
// BobAnn. Moving past either end goes round, so with two fields Shift+Tab from Name lands on
// Phone. The lone Escape row leaves Name empty, which `needed` would refuse, and still ends as
// Cancelled because cancelling checks nothing.
TEST_F(FormTest, KeysMoveAcceptAndCancel) {
    const struct {
        const char* keys;
        std::vector<std::string> values;
        Form::Ended ended;
    } cases[] = {
        {"Ann{Tab}123{F10}", {"Ann", "123"}, Form::Ended::Accepted},
        {"Ann{Enter}12{F10}", {"Ann", "12"}, Form::Ended::Accepted},
        {"Ann{Down}12{Up}Bob{F10}",
         {"AnnBob", "12"},
         Form::Ended::Accepted},                                        // edits after the text
        {"Ann{Down}{Down}X{F10}", {"AnnX", ""}, Form::Ended::Accepted}, // last to first
        {"Ann{Shift-Tab}5{F10}", {"Ann", "5"}, Form::Ended::Accepted},  // first to last
        {"Ann{Tab}7{Esc}", {"Ann", "7"}, Form::Ended::Cancelled},       // Escape does not clear
        {"{Esc}", {"", ""}, Form::Ended::Cancelled},                    // nor validate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        const Form::Result r = customer().run();
        EXPECT_EQ(r.values, c.values);
        EXPECT_EQ(r.ended, c.ended);
        // A form that ended too early would leave keys in the script, even if its values happened
        // to match.
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
        // Reads the live screen, not the one saved at the last wait. Row 12 holds the Name field
        // while the form is open, so a blank row shows that the form took itself off the screen.
        EXPECT_EQ(row(12), "");
    }
}

// Takes a string because the frame characters are several bytes long in UTF-8, and std::string's
// own fill constructor repeats a single byte. A count of zero gives an empty string.
std::string repeated(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Escape is the only key, so there is one wait and the saved screen is the form as first drawn.
// Fields start at column 18 because the longest label, Phone, fills columns 11-15 and two blanks
// follow.
TEST_F(FormTest, DrawsLabelsFieldsAndHelp) {
    keys("{Esc}");
    (void)customer("555").run();
    // 6 x 64 (the help line's 58 and 2 blanks each side, the frame) centred: rows 10-15,
    // columns 8-71; labels from column 11, fields from column 18.
    EXPECT_EQ(seenRow(10), at(8, "╔" + repeated(62, "═") + "╗"));
    EXPECT_EQ(seenRow(11), at(8, "║" + std::string(62, ' ') + "║"));
    EXPECT_EQ(seenRow(12), at(8, "║  Name" + std::string(56, ' ') + "║"));
    EXPECT_EQ(seenRow(13), at(8, "║  Phone  555" + std::string(50, ' ') + "║"));
    EXPECT_EQ(seenRow(15),
              at(8, "╚═ Tab next  Shift+Tab back  F8 clear  F10 accept  Esc cancel ═╝"));
    // The pairs sit on both sides of each field's edges. Name is 10 wide and covers columns 18-27,
    // so 17 and 28 must have the form's own colour; Phone is 8 wide and ends at 25. The high digit
    // of an attribute is the background and the low one the foreground.
    const struct {
        int row, column;
        std::uint8_t attribute;
    } cells[] = {{12, 11, 0x1E}, {12, 17, 0x1F}, {12, 18, 0x70}, {12, 27, 0x70},
                 {12, 28, 0x1F}, {13, 18, 0x70}, {13, 25, 0x70}, {13, 26, 0x1F}};
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(seenAttr(c.row, c.column), c.attribute);
    }
}

// Tab on the empty Name is refused and the focus stays, which is why the letters of Zoe land in
// Name. Screen 1 follows that Tab, screen 4 the last letter of Zoe, and screen 5 the second Tab,
// which succeeds and brings the help back.
TEST_F(FormTest, ARefusedValueKeepsTheFieldAndShowsWhy) {
    keys("{Tab}Zoe{Tab}1{F10}");
    const Form::Result r = customer().run();
    EXPECT_EQ(r.values, (std::vector<std::string>{"Zoe", "1"}));
    EXPECT_EQ(r.ended, Form::Ended::Accepted);
    ASSERT_EQ(screens.size(), 7u);
    const std::string refused =
        "╚" + repeated(22, "═") + " A name is needed " + repeated(22, "═") + "╝";
    EXPECT_EQ(screenRow(1, 15), at(8, refused));
    EXPECT_EQ(screenRow(4, 15), at(8, refused)); // until the field is left
    EXPECT_EQ(screenRow(5, 15),
              at(8, "╚═ Tab next  Shift+Tab back  F8 clear  F10 accept  Esc cancel ═╝"));
}

// Name passes, so the first F10 moves the focus to Phone, whose x1 is refused. Home and Delete
// then act on Phone and leave 1. Screen 4 is the one after Ann and F10.
TEST_F(FormTest, AcceptingGoesToTheFirstFieldThatRefuses) {
    keys("Ann{F10}{Home}{Delete}{F10}");
    const Form::Result r = customer("x1").run();
    EXPECT_EQ(r.values, (std::vector<std::string>{"Ann", "1"}));
    EXPECT_EQ(r.ended, Form::Ended::Accepted);
    ASSERT_EQ(screens.size(), 7u);
    // The message and its two blanks take 13 of the 62 inner columns. Of the 49 left, 24 go to the
    // left and 25 to the right: the odd one goes right.
    EXPECT_EQ(screenRow(4, 15),
              at(8, "╚" + repeated(24, "═") + " Digits only " + repeated(25, "═") + "╝"));
}

// The message has 59 characters, one more than the help text that sets the form's width. The Enter
// in the script answers the prompt, not the form, so six keys still give six screens.
TEST_F(FormTest, ARefusalTooLongForTheHelpLineIsAMessagePrompt) {
    // Hides the cursor before the form runs, so that the check below can tell a restored cursor
    // from one the prompt left switched on.
    console::locate(std::nullopt, std::nullopt, 0);
    keys("{Tab}{Enter}Zed{F10}");
    const auto wordy = [](const std::string& s) -> std::optional<std::string> {
        if (s.empty()) return "This field needs a value before you go on to the next field";
        return std::nullopt;
    };
    const Form::Result r = Form{.fields = {{"Name", {.maxLength = 10}, wordy}}}.run();
    EXPECT_EQ(r.ended, Form::Ended::Accepted);
    EXPECT_EQ(r.values, (std::vector<std::string>{"Zed"}));
    ASSERT_EQ(screens.size(), 6u);
    // The bottom row while the prompt waits; then the form again, its help line as it was.
    EXPECT_EQ(screenRow(1, 25),
              "*** This field needs a value before you go on to the next field  Press ENTER:");
    EXPECT_EQ(screenRow(2, 25), "");
    EXPECT_FALSE(console::cursorVisible()); // hidden as it was, though the prompt showed it
    // With one field the form is five rows high, rows 10-14, so its help line is in row 14 and not
    // in 15 as with two fields.
    EXPECT_EQ(screenRow(2, 14),
              at(8, "╚═ Tab next  Shift+Tab back  F8 clear  F10 accept  Esc cancel ═╝"));
}

// Up from the first field would go round to the last, but it leaves a field just as Tab does, so
// the empty Name is checked. Escape must still work after a refusal, or the user could not get out
// without entering a value.
TEST_F(FormTest, RefusedWhenLeavingUpAndEscapeStillCancels) {
    keys("{Up}{Esc}");
    const Form::Result r = customer().run();
    EXPECT_EQ(r.ended, Form::Ended::Cancelled);
    EXPECT_EQ(r.values, (std::vector<std::string>{"", ""}));
}

// No keys are scripted, so the form has to return without asking for one. With nothing to accept,
// the ending is Cancelled.
TEST_F(FormTest, NoFieldsNeitherDrawsNorWaits) {
    const Form::Result r = Form{.title = "Empty"}.run();
    EXPECT_EQ(r.ended, Form::Ended::Cancelled);
    EXPECT_TRUE(r.values.empty());
    EXPECT_EQ(waits, 0);
    EXPECT_FALSE(emulator::windowManager().initialised); // no window was ever opened
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(12), "");
}

TEST_F(FormTest, OtherAcceptKeyAndItsHelp) {
    keys("Ann{F2}");
    Form f = customer();
    f.accept = Key::F2;
    const Form::Result r = f.run();
    EXPECT_EQ(r.ended, Form::Ended::Accepted);
    // "F2 accept" is one character shorter than "F10 accept", so this form is 63 columns wide. It
    // still starts in column 8, but helpLine64 would not fit it.
    EXPECT_EQ(seenRow(15),
              at(8, "╚═ Tab next  Shift+Tab back  F8 clear  F2 accept  Esc cancel ═╝"));
}

// From column 8, where a form 64 columns wide starts.
std::string at8(const std::string& text) {
    return std::string(7, ' ') + text;
}

// The bottom frame line of a form 64 columns wide (columns 8-71) showing `text` in it.
std::string helpLine64(const std::string& text) {
    // The 62 inner columns less the text and a blank on each side. A 30-character text leaves 30
    // dashes, 15 on each side; an 11-character one leaves 49, split 24 and 25. size() counts
    // bytes, so `text` must be plain ASCII for the widths to come out right.
    const int dashes = 62 - static_cast<int>(text.size()) - 2;
    return at8("╚" + repeated(dashes / 2, "═") + " " + text + " " +
               repeated(dashes - dashes / 2, "═") + "╝");
}

// 65536 fills all five places, so the right number could not be typed after it without clearing.
// Screen 7 follows Tab, five digits and F10; screen 8 follows F8, when the row shows the bare
// label again.
TEST_F(FormTest, TheClearKeyEmptiesTheFieldSoARefusedPortCanBeRetyped) {
    keys("{Tab}65536{F10}{F8}65535{F10}");
    const Form::Result r =
        Form{.fields = {{"Host", {.maxLength = 10, .text = "pc1"}},
                        {"Port", {.maxLength = 5}, {}, Range{.minimum = 1, .maximum = 65535}}}}
            .run();
    EXPECT_EQ(r.values, (std::vector<std::string>{"pc1", "65535"}));
    EXPECT_EQ(r.ended, Form::Ended::Accepted);
    ASSERT_EQ(screens.size(), 14u);
    // The refusal in the help line of the 6 x 64 form (rows 10-15) after the first F10.
    EXPECT_EQ(screenRow(7, 15), helpLine64("Port: a number from 1 to 65535"));
    EXPECT_EQ(screenRow(8, 13), at(8, "║  Port" + std::string(56, ' ') + "║")); // cleared
}

// Typing x after the clear key shows whether it worked: x alone means the field was emptied, abcx
// that the key did nothing. With F2 chosen, F8 loses its effect, and a default Key() turns
// clearing off and drops it from the help. The masked field still returns its real text.
TEST_F(FormTest, TheClearKeyIsTheFormsToChooseAndItsHelpSaysSo) {
    const struct {
        Key clear;
        const char* keys;
        const char* value;
        const char* help;
    } cases[] = {
        {Key::F8, "{F8}x{F10}", "x", "Tab next  Shift+Tab back  F8 clear  F10 accept  Esc cancel"},
        {Key::F2, "{F2}x{F10}", "x", "Tab next  Shift+Tab back  F2 clear  F10 accept  Esc cancel"},
        {Key::F2, "{F8}x{F10}", "abcx",
         "Tab next  Shift+Tab back  F2 clear  F10 accept  Esc cancel"},
        {Key(), "{F8}x{F10}", "abcx", "Tab next  Shift+Tab back  F10 accept  Esc cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        keys(c.keys);
        const Form::Result r =
            Form{.fields = {{"Name", {.maxLength = 10, .masked = true, .text = "abc"}}},
                 .clear = c.clear}
                .run();
        EXPECT_EQ(r.values, (std::vector<std::string>{c.value}));
        EXPECT_EQ(r.ended, Form::Ended::Accepted);
        // Looks for the help inside the row instead of comparing the whole row: without a clear
        // key the text is ten characters shorter, so the form is narrower and starts in another
        // column.
        EXPECT_NE(seenRow(14).find(std::string(" ") + c.help + " "), std::string::npos)
            << seenRow(14);
    }
}

// A range limits typing as well as the value. With a minimum of 1 the minus sign is dropped, so -1
// becomes 1; with -10 it can be typed, so a lone minus or 5- reaches the check and is refused as
// no number. The third member of Range lets an empty field pass. Twenty nines are too large for a
// long long and are refused, not wrapped. Swapped bounds behave, and are reported, in ascending
// order. A field's own `allowed` replaces the digit filter, so the letter a gets in and the range
// must catch it.
TEST_F(FormTest, ARangedFieldTakesDigitsAndRefusesWithTheFormsOwnMessage) {
    const struct {
        Range range;
        std::string label, typed, allowed;
        const char* refused; // nullptr: accepted, with `value`
        std::string value;
    } cases[] = {
        {{1, 65535}, "Port", "1", "", nullptr, "1"},
        {{1, 65535}, "Port", "65535", "", nullptr, "65535"},
        {{1, 65535}, "Port", "0", "", "Port: a number from 1 to 65535", ""},
        {{1, 65535}, "Port", "65536", "", "Port: a number from 1 to 65535", ""},
        {{1, 65535}, "Port", "", "", "Port: a number from 1 to 65535", ""},
        {{1, 65535}, "Port", "x7", "", nullptr, "7"},      // only digits are typed
        {{1, 65535}, "Port", "-1", "", nullptr, "1"},      // no room for a minus sign
        {{1, 65535}, "Port", "0080", "", nullptr, "0080"}, // kept as typed
        {{-10, 10}, "Step", "-10", "", nullptr, "-10"},
        {{-10, 10}, "Step", "-11", "", "Step: a number from -10 to 10", ""},
        {{-10, 10}, "Step", "-", "", "Step: a number from -10 to 10", ""},
        {{-10, 10}, "Step", "5-", "", "Step: a number from -10 to 10", ""},
        {{65535, 1}, "Port", "80", "", nullptr, "80"}, // the other way round
        {{65535, 1}, "Port", "0", "", "Port: a number from 1 to 65535", ""},
        {{1, 10, true}, "Count", "", "", nullptr, ""},
        {{1, 10, true}, "Count", "11", "", "Count: a number from 1 to 10", ""},
        {{0, LLONG_MAX},
         "Big",
         "99999999999999999999",
         "",
         "Big: a number from 0 to 9223372036854775807",
         ""},
        {{1, 9}, "", "0", "", "A number from 1 to 9", ""},
        {{1, 9}, "Digit", "a", "0123456789a", "Digit: a number from 1 to 9", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label + " " + c.typed);
        fresh();
        // Refused: the form stays, and Escape ends it.
        keys((c.typed + "{F10}" + (c.refused ? "{Esc}" : "")).c_str());
        const Form::Result r =
            Form{.fields = {{c.label, {.maxLength = 25, .allowed = c.allowed}, {}, c.range}}}.run();
        // Catches a wrong acceptance: if F10 had ended the form on a value that should be refused,
        // the Escape added for that case would still be in the script.
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
        if (c.refused == nullptr) {
            EXPECT_EQ(r.ended, Form::Ended::Accepted);
            EXPECT_EQ(r.values.at(0), c.value);
        } else {
            EXPECT_EQ(r.ended, Form::Ended::Cancelled);
            // The last key wait came after F10 and before Escape, so the saved screen is the one
            // showing the refusal.
            EXPECT_EQ(seenRow(14), helpLine64(c.refused));
        }
    }
}

// Three values on one field: 0 fails the range, 7 passes it but fails `even`, 8 passes both.
// Screens 2 and 5 are the ones right after the first and second F10.
TEST_F(FormTest, TheRangeIsCheckedBeforeTheFieldsOwnValidate) {
    std::vector<std::string> asked;
    const auto even = [&](const std::string& s) -> std::optional<Refusal> {
        asked.push_back(s);
        // back() needs a string that is not empty. The range, which runs first, refuses an empty
        // value here because its third member is not set. Only the last digit matters: 7 leaves 1
        // and is refused, 8 leaves 0.
        if ((s.back() - '0') % 2 != 0) return "Port: an even number, please";
        return std::nullopt;
    };
    keys("0{F10}{Backspace}7{F10}{Backspace}8{F10}");
    const Form::Result r = Form{.fields = {{"Port", {.maxLength = 5}, even, Range{1, 9}}}}.run();
    EXPECT_EQ(r.ended, Form::Ended::Accepted);
    EXPECT_EQ(r.values, (std::vector<std::string>{"8"}));
    ASSERT_EQ(screens.size(), 8u);
    EXPECT_EQ(screenRow(2, 14), helpLine64("Port: a number from 1 to 9"));
    EXPECT_EQ(screenRow(5, 14), helpLine64("Port: an even number, please"));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "0"), 0); // the range refused it first
    // One F10 means one call, so a validate function with side effects is not run twice for the
    // same attempt.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "7"), 1);
}

// A refusal without a message would refuse in silence: it cannot be written as a literal, and
// one made at run time stops the form with a clear message.
static_assert(!std::is_constructible_v<Refusal, const char (&)[1]>);
// An array of one char is the empty literal, just its terminator. This is the conversion a
// validate function uses when it returns a literal, so returning "" there fails to compile.
static_assert(!std::is_convertible_v<const char (&)[1], std::optional<Refusal>>);
// Twelve chars are an eleven-character literal such as "Digits only" and its terminator. It guards
// against the rule above shutting out ordinary messages.
static_assert(std::is_convertible_v<const char (&)[12], std::optional<Refusal>>);
// A validate function of the old form, returning std::optional<std::string>, still serves.
static_assert(std::is_convertible_v<std::optional<std::string>, std::optional<Refusal>>);

// Blanks, tabs and line ends alone count as no message. The texts arrive as std::string, whose
// content the compiler cannot check, so this is the run-time half of the rule. The fixture turns
// the stop into a Stopped exception, which lets the loop go on to the next text.
TEST_F(FormTest, AnEmptyRefusalStopsInsteadOfRefusingInSilence) {
    for (const std::string message : {"", " ", "  \t", "\n"}) {
        SCOPED_TRACE("\"" + message + "\"");
        fresh();
        keys("{F10}");
        const auto silent = [&](const std::string&) -> std::optional<std::string> {
            return message;
        };
        try {
            (void)Form{.fields = {{"Name", {.maxLength = 10}, silent}}}.run();
            ADD_FAILURE() << "no stop";
        } catch (const Stopped& s) {
            EXPECT_STREQ(s.what(), "a form's refusal needs a message");
        }
        // The stop came while F10 was being handled, before another key wait, so the last screen
        // seen is still the untouched form.
        EXPECT_EQ(seenRow(14),
                  at(8, "╚═ Tab next  Shift+Tab back  F8 clear  F10 accept  Esc cancel ═╝"));
    }
    // A leading blank is kept as it is: one visible character is enough to make a message.
    EXPECT_EQ(Refusal(" x").message(), " x");
    EXPECT_EQ(Refusal(std::string("Digits only")).message(), "Digits only");
}

// A row of the 64-column form of 25 fields below: label and value.
std::string fieldRow(const std::string& label, const std::string& value) {
    // Pads the label to three characters, the length of F25, so that the values line up. A longer
    // label would make the unsigned subtraction wrap round.
    std::string row = "║  " + label + std::string(3 - label.size(), ' ') + "  " + value;
    // The size counts the frame character as 3 bytes but it fills no inner column, hence 62 + 3.
    // For F1 and v1 the row has 12 bytes so far, so 53 blanks follow the 9 inner columns already
    // used.
    return at8(row + std::string(62 + 3 - row.size(), ' ') + "║"); // "║" is 3 bytes
}

// The list scrolls just far enough to show the focus. Twenty Tabs reach F21 and bring in one row,
// giving F2 to F21; four more reach F25 and give F6 to F25. The next Tab goes round to F1 and the
// list jumps back to its top. The x typed at F21 must end up in that field's value, not in the one
// at the same place on the screen before scrolling.
TEST_F(FormTest, MoreFieldsThanFitScrollAndEveryOneIsEdited) {
    Form form;
    std::vector<std::string> expected;
    for (int i = 1; i <= 25; ++i) {
        const std::string n = std::to_string(i);
        form.fields.push_back({"F" + n, {.maxLength = 5, .text = "v" + n}});
        expected.push_back("v" + n);
    }
    // Index 20 is F21, the field in focus after twenty Tabs.
    expected[20] = "v21x";
    keys((repeated(20, "{Tab}") + "x" + repeated(4, "{Tab}") + "{Tab}{F10}").c_str());
    const Form::Result r = form.run();
    EXPECT_EQ(r.ended, Form::Ended::Accepted);
    EXPECT_EQ(r.values, expected);
    ASSERT_EQ(screens.size(), 27u);
    // 24 rows (the most with the shadow): the frame, a blank row, 20 fields, a blank row, the
    // frame; an arrow at the right end of the frame line where fields lie beyond.
    const std::string top = at(8, "╔" + repeated(62, "═") + "╗");
    const std::string topArrow = at(8, "╔" + repeated(61, "═") + "▲╗");
    const std::string bottom =
        at(8, "╚═ Tab next  Shift+Tab back  F8 clear  F10 accept  Esc cancel ═╝");
    const std::string bottomArrow =
        at(8, "╚═ Tab next  Shift+Tab back  F8 clear  F10 accept  Esc cancel ▼╝");
    const struct {
        std::size_t screen;
        std::string top, first, last, bottom;
    } seenAt[] = {
        {0, top, fieldRow("F1", "v1"), fieldRow("F20", "v20"), bottomArrow},
        {19, top, fieldRow("F1", "v1"), fieldRow("F20", "v20"), bottomArrow},
        {20, topArrow, fieldRow("F2", "v2"), fieldRow("F21", "v21"), bottomArrow},
        {21, topArrow, fieldRow("F2", "v2"), fieldRow("F21", "v21x"), bottomArrow},
        {25, topArrow, fieldRow("F6", "v6"), fieldRow("F25", "v25"), bottom},
        {26, top, fieldRow("F1", "v1"), fieldRow("F20", "v20"), bottomArrow}, // round to F1
    };
    for (const auto& s : seenAt) {
        SCOPED_TRACE(testing::Message() << "screen " << s.screen);
        EXPECT_EQ(screenRow(s.screen, 1), s.top);
        EXPECT_EQ(screenRow(s.screen, 2), at(8, "║" + std::string(62, ' ') + "║"));
        EXPECT_EQ(screenRow(s.screen, 3), s.first);
        EXPECT_EQ(screenRow(s.screen, 22), s.last);
        EXPECT_EQ(screenRow(s.screen, 23), at(8, "║" + std::string(62, ' ') + "║"));
        EXPECT_EQ(screenRow(s.screen, 24), s.bottom);
    }
}

// A button takes up an index like any field, so Port is field 2, and its entry in the values is an
// empty string. The host sets Port to 22 twice, replacing the text each time, and the 0 typed at
// its end makes 220.
TEST_F(FormTest, AButtonAmongTheFieldsRunsTheHostsPress) {
    int pressed = 0;
    const auto defaults = [&](FormState& form) {
        ++pressed;
        form.setValue(2, "22");
        EXPECT_EQ(form.value(0), "pc1");
        // The button keeps the focus while its own press runs, even though the press changes
        // another field.
        EXPECT_EQ(form.focus(), std::optional<std::size_t>(1));
    };
    const Form form{.fields = {{"Host", {.maxLength = 10, .text = "pc1"}},
                               FormField::button("Default port", defaults),
                               {"Port", {.maxLength = 5}, {}, Range{1, 65535}}}};
    keys("{Tab}{Enter} {Tab}{End}0{F10}");
    const Form::Result r = form.run();
    EXPECT_EQ(pressed, 2); // Enter and Space
    EXPECT_EQ(r.values, (std::vector<std::string>{"pc1", "", "220"}));
    EXPECT_EQ(r.ended, Form::Ended::Accepted);
    ASSERT_EQ(screens.size(), 7u);
    // 7 x 64 centred: rows 9-15; the button in its row from the labels' column.
    EXPECT_EQ(screenRow(0, 12), at(8, "║  < Default port >" + std::string(44, ' ') + "║"));
    // The value starts two columns after the label Port, so the button's longer caption does not
    // widen the label column.
    EXPECT_EQ(screenRow(2, 13), at(8, "║  Port  22" + std::string(52, ' ') + "║"));

    // In the button colours, its first letter in the hot ones; in the bar's with the focus.
    const struct {
        const char* keys;
        int column;
        std::uint8_t attribute;
    } cells[] = {
        {"{Esc}", 10, 0x1F},      {"{Esc}", 11, 0x70},      {"{Esc}", 13, 0x1E},
        {"{Esc}", 14, 0x70},      {"{Esc}", 26, 0x70},      {"{Esc}", 27, 0x1F},
        {"{Tab}{Esc}", 11, 0x30}, {"{Tab}{Esc}", 13, 0x34}, {"{Tab}{Esc}", 14, 0x30},
        {"{Tab}{Esc}", 26, 0x30}, {"{Tab}{Esc}", 27, 0x1F},
    };
    // The button covers columns 11-26, with its first letter at 13 after the bracket and a blank;
    // 10 and 27 lie just outside. Escape alone leaves the focus on Host, Tab first moves it to the
    // button.
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << c.keys << " column " << c.column);
        fresh();
        keys(c.keys);
        (void)form.run();
        EXPECT_EQ(seenAttr(12, c.column), c.attribute);
    }
}

// The empty Port would be refused if F10 were pressed, yet finish() ends the form as accepted. A
// host that ends a form this way has to check the values itself if it needs them valid.
TEST_F(FormTest, AButtonsPressMayEndTheFormWithoutACheckOfTheValues) {
    keys("{Enter}");
    const auto skip = [](FormState& f) { f.finish(Form::Ended::Accepted); };
    const Form form{.fields = {FormField::button("Skip", skip),
                               {"Port", {.maxLength = 5}, {}, Range{1, 65535}}}};
    const Form::Result r = form.run();
    EXPECT_EQ(r.ended, Form::Ended::Accepted);
    EXPECT_EQ(r.values, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
}

// A refused Tab or F10 counts as taken: the form used the key, though the focus or the form
// stayed. The letter B landing in Name proves that the first Tab did not move. F1 and Alt+X are
// ignored, which leaves them to the host, and so is a letter after the end, which changes nothing.
TEST_F(FormTest, TheStateTellsTheHostWhatBecameOfEachKey) {
    FormState form(customer());
    const struct {
        Key key;
        Outcome outcome;
        std::vector<std::string> values;
    } steps[] = {
        {Key::character('A'), Outcome::taken(), {"A", ""}},
        {Key::F1, Outcome::ignored(), {"A", ""}},
        {Key::alt('X'), Outcome::ignored(), {"A", ""}},
        {Key::Left, Outcome::taken(), {"A", ""}},
        {Key::F8, Outcome::taken(), {"", ""}},
        {Key::Tab, Outcome::taken(), {"", ""}}, // refused: the name is needed
        {Key::character('B'), Outcome::taken(), {"B", ""}},
        {Key::Tab, Outcome::taken(), {"B", ""}},
        {Key::character('x'), Outcome::taken(), {"B", "x"}},
        {Key::F10, Outcome::taken(), {"B", "x"}}, // refused: digits only
        {Key::Backspace, Outcome::taken(), {"B", ""}},
        {Key::F10, Outcome::accepted(), {"B", ""}},
        {Key::character('y'), Outcome::ignored(), {"B", ""}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key.name());
        form.draw();
        EXPECT_EQ(form.handle(s.key), s.outcome);
        // The values can be read after each key, not just at the end.
        EXPECT_EQ(form.result().values, s.values);
    }
    EXPECT_TRUE(form.ended());
    EXPECT_EQ(form.result().ended, Form::Ended::Accepted);
}

// A key the host takes goes no further, so q is not typed, while an ignored one goes on to the
// form. Changes are reported per real change of text: moving the cursor or the focus gives none,
// and neither does the second F8 on a field already empty.
TEST_F(FormTest, TheHostSeesEveryKeyFirstAndHearsOfEveryChange) {
    std::vector<std::string> seenKeys;
    std::vector<std::pair<std::size_t, std::string>> changes;
    Form form = customer();
    form.onKey = [&](Key key) {
        seenKeys.push_back(key.name());
        if (key == Key::character('q') || key == Key::F5) return Outcome::taken();
        if (key == Key::F4) return Outcome::accepted();
        return Outcome::ignored();
    };
    form.onChange = [&](std::size_t field, const std::string& value) {
        changes.emplace_back(field, value);
    };
    keys("Aq{F5}B{Backspace}{Left}{Right}{Tab}1{F8}{F8}x{F4}");
    const Form::Result r = form.run();
    EXPECT_EQ(seenKeys, (std::vector<std::string>{"A", "q", "F5", "B", "Backspace", "Left", "Right",
                                                  "Tab", "1", "F8", "F8", "x", "F4"}));
    // q and F5 were the host's; F4 ended the form with the phone not digits, unchecked.
    EXPECT_EQ(changes, (std::vector<std::pair<std::size_t, std::string>>{
                           {0, "A"}, {0, "AB"}, {0, "A"}, {1, "1"}, {1, ""}, {1, "x"}}));
    EXPECT_EQ(r.ended, Form::Ended::Accepted);
    EXPECT_EQ(r.values, (std::vector<std::string>{"A", "x"}));
}

// The Name is empty in all these cases, so an accepted ending from the host skips the checks. Of
// the two buttons, pressing 0 accepts and pressing 1 cancels, and both report their index; a plain
// accepted() reports no button although the form has some.
TEST_F(FormTest, AnEndingFromTheHostEndsTheFormAsItSays) {
    const struct {
        Outcome outcome;
        Form::Ended ended;
        std::optional<std::size_t> button;
    } cases[] = {
        {Outcome::accepted(), Form::Ended::Accepted, std::nullopt},
        {Outcome::pressed(0), Form::Ended::Accepted, 0},
        {Outcome::pressed(1), Form::Ended::Cancelled, 1},
        {Outcome::cancelled(), Form::Ended::Cancelled, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome.kind));
        fresh();
        keys("{F2}");
        Form form = customer();
        form.buttons = {"OK", "Cancel"};
        form.onKey = [&](Key key) { return key == Key::F2 ? c.outcome : Outcome::ignored(); };
        const Form::Result r = form.run();
        EXPECT_EQ(r.ended, c.ended);
        EXPECT_EQ(r.button, c.button);
    }
}

} // namespace
