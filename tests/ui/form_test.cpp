// Form: moving between fields, accepting, cancelling, and fields that refuse their values.
#include <optional>
#include <string>
#include <vector>

#include "fixture.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

class FormTest : public UiTest {};

std::optional<std::string> needed(const std::string& s) {
    if (s.empty()) return "A name is needed";
    return std::nullopt;
}
std::optional<std::string> digits(const std::string& s) {
    if (s.find_first_not_of("0123456789") != std::string::npos) return "Digits only";
    return std::nullopt;
}

Form customer(std::string phone = "") {
    return Form{.fields = {{"Name", {.maxLength = 10}, needed},
                           {"Phone", {.maxLength = 8, .text = phone}, digits}}};
}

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
        EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
        EXPECT_EQ(row(12), "");
    }
}

std::string repeated(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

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

TEST_F(FormTest, AcceptingGoesToTheFirstFieldThatRefuses) {
    keys("Ann{F10}{Home}{Delete}{F10}");
    const Form::Result r = customer("x1").run();
    EXPECT_EQ(r.values, (std::vector<std::string>{"Ann", "1"}));
    EXPECT_EQ(r.ended, Form::Ended::Accepted);
    ASSERT_EQ(screens.size(), 7u);
    EXPECT_EQ(screenRow(4, 15),
              at(8, "╚" + repeated(24, "═") + " Digits only " + repeated(25, "═") + "╝"));
}

TEST_F(FormTest, ARefusalTooLongForTheHelpLineIsAMessagePrompt) {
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
    EXPECT_EQ(screenRow(2, 14),
              at(8, "╚═ Tab next  Shift+Tab back  F8 clear  F10 accept  Esc cancel ═╝"));
}

TEST_F(FormTest, RefusedWhenLeavingUpAndEscapeStillCancels) {
    keys("{Up}{Esc}");
    const Form::Result r = customer().run();
    EXPECT_EQ(r.ended, Form::Ended::Cancelled);
    EXPECT_EQ(r.values, (std::vector<std::string>{"", ""}));
}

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
    EXPECT_EQ(seenRow(15),
              at(8, "╚═ Tab next  Shift+Tab back  F8 clear  F2 accept  Esc cancel ═╝"));
}

} // namespace
