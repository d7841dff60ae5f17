// The form example, run headless from key scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#define PCTEXT_FORM_AS_LIBRARY
#include "../../examples/form.cpp"

using namespace pctext;

namespace {

std::vector<std::uint16_t> screenCells() {
    std::vector<std::uint16_t> cells;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) cells.push_back(emulator::cell(r, c));
    return cells;
}

std::string row(const std::string& screen, int number) {
    std::size_t start = 0;
    for (int i = 1; i < number; ++i) start = screen.find('\n', start) + 1;
    return screen.substr(start, screen.find('\n', start) - start);
}

class FormExample : public ::testing::Test {
  protected:
    void SetUp() override { emulator::powerCycle(); }
    void TearDown() override { emulator::onKeyWait({}); }

    // Runs the form on `keys`, keeping the text of the screen at every key wait.
    form::Result run(const char* keys) {
        emulator::scriptKeys(emulator::parseKeys(keys));
        emulator::onKeyWait([this] { waits.push_back(emulator::screenText()); });
        form::Result r = form::run();
        emulator::onKeyWait({});
        return r;
    }

    std::vector<std::string> waits;
};

TEST_F(FormExample, CommandLineRunPrintsTheFilledForm) {
    char program[] = "form", option[] = "--keys";
    char keys[] = "Alice{Tab}5551234{Enter}1234{F10}{Enter}";
    char* argv[] = {program, option, keys, nullptr};
    ::testing::internal::CaptureStdout();
    const int status = form::main(3, argv);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << out;
    // 7 x 35 centred: rows 9-15 from column 22; one field a row from row 11.
    EXPECT_EQ(row(out, 9).substr(21 * 3, 3), "\u2554") << out; // the frame's corner
    EXPECT_NE(row(out, 11).find("Name:   Alice "), std::string::npos) << out;
    EXPECT_NE(row(out, 12).find("Phone:  5551234 "), std::string::npos) << out;
    EXPECT_NE(row(out, 13).find("PIN:    \u25A0\u25A0\u25A0\u25A0 "), std::string::npos) << out;
    EXPECT_NE(out.find("name: Alice\nphone: 5551234\npin: 4 digits\n"), std::string::npos) << out;
}

TEST_F(FormExample, UpAndDownMoveBetweenFieldsAndTheFiltersHold) {
    const std::vector<std::uint16_t> desktop = [] {
        form::drawDesktop();
        return screenCells();
    }();
    // Down and Up leave a field as it is; the phone field refuses the letters and the dash.
    const form::Result r = run("Ali{Down}555-{Up}{End}ce{Enter}{End}x1234{Down}98765{F10}{Enter}");
    EXPECT_TRUE(r.signedUp);
    EXPECT_EQ(r.name, "Alice");
    EXPECT_EQ(r.phone, "5551234");
    EXPECT_EQ(r.pin, "9876");
    ASSERT_GE(waits.size(), 2u);
    // The PIN as the form showed it last, then the completion message, which waits for Enter.
    EXPECT_NE(row(waits[waits.size() - 2], 13).find("PIN:    \u25A0\u25A0\u25A0\u25A0 "),
              std::string::npos)
        << waits[waits.size() - 2];
    const std::string& prompt = waits.back();
    EXPECT_TRUE(
        row(prompt, 25).starts_with("*** Thank you, Alice. You are signed up.  Press ENTER:"))
        << prompt;
    EXPECT_EQ(screenCells(), desktop) << emulator::screenDump(); // the window has closed
}

TEST_F(FormExample, EmptyFieldIsAskedForBeforeItIsLeft) {
    // Leaving the name empty asks for it in the help line; the phone number's request is too
    // long for the help line and comes as a message prompt, which Enter ends.
    const form::Result r = run("{Tab}Bob{Tab}{Tab}{Enter}5{Tab}12{F10}{Enter}");
    EXPECT_TRUE(r.signedUp);
    EXPECT_EQ(r.name, "Bob");
    EXPECT_EQ(r.phone, "5");
    EXPECT_EQ(r.pin, "12");
    std::vector<std::string> messages;
    for (const std::string& s : waits) {
        const std::string prompt = row(s, 25), help = row(s, 15);
        if (prompt.starts_with("*** ") && (messages.empty() || messages.back() != prompt))
            messages.push_back(prompt);
        if (help.find("Please enter your name.") != std::string::npos &&
            (messages.empty() || messages.back() != "name asked"))
            messages.push_back("name asked");
    }
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "name asked");
    EXPECT_TRUE(messages[1].starts_with("*** Please enter your phone number.  Press ENTER:"));
    EXPECT_TRUE(messages[2].starts_with("*** Thank you, Bob. You are signed up.  Press ENTER:"));
}

TEST_F(FormExample, EscapeCancels) {
    const form::Result r = run("Al{Esc}");
    EXPECT_FALSE(r.signedUp);
    EXPECT_EQ(r.name, "Al");
}

} // namespace
