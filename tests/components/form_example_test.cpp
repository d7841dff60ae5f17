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
    char keys[] = "Alice{Tab}5551234{Enter}1234{Enter}{Enter}";
    char* argv[] = {program, option, keys, nullptr};
    ::testing::internal::CaptureStdout();
    const int status = form::main(3, argv);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(row(out, 6).substr(15 * 3, 3), "\u2554") << out; // the frame's corner
    EXPECT_NE(row(out, 8).find("Name:   Alice "), std::string::npos) << out;
    EXPECT_NE(row(out, 10).find("Phone:  5551234 "), std::string::npos) << out;
    EXPECT_NE(row(out, 12).find("PIN:    \u25A0\u25A0\u25A0\u25A0 "), std::string::npos) << out;
    EXPECT_NE(out.find("name: Alice\nphone: 5551234\npin: 4 digits\n"), std::string::npos) << out;
}

TEST_F(FormExample, UpAndDownMoveBetweenFieldsAndTheFiltersHold) {
    const std::vector<std::uint16_t> desktop = [] {
        form::drawDesktop();
        return screenCells();
    }();
    // Down and Up leave a field as it is; the phone field refuses the letters and the dash.
    const form::Result r =
        run("Ali{Down}555-{Up}{End}ce{Enter}{End}x1234{Down}98765{Enter}{Enter}");
    EXPECT_EQ(r.name, "Alice");
    EXPECT_EQ(r.phone, "5551234");
    EXPECT_EQ(r.pin, "9876");
    ASSERT_FALSE(waits.empty());
    const std::string& prompt = waits.back(); // the completion message waits for Enter
    EXPECT_TRUE(
        row(prompt, 25).starts_with("*** Thank you, Alice. You are signed up.  Press ENTER:"))
        << prompt;
    EXPECT_NE(row(prompt, 12).find("PIN:    \u25A0\u25A0\u25A0\u25A0 "), std::string::npos)
        << prompt;
    EXPECT_EQ(screenCells(), desktop) << emulator::screenDump(); // the window has closed
}

TEST_F(FormExample, EmptyFieldIsAskedForBeforeCompletion) {
    // Name and phone left empty: Enter on the PIN asks for the name, then for the phone number.
    const form::Result r =
        run("{Enter}{Enter}12{Enter}{Enter}Bob{Down}{Down}{Enter}{Enter}5{Enter}{Enter}{Enter}");
    EXPECT_EQ(r.name, "Bob");
    EXPECT_EQ(r.phone, "5");
    EXPECT_EQ(r.pin, "12");
    std::vector<std::string> messages;
    for (const std::string& s : waits)
        if (row(s, 25).starts_with("*** ")) messages.push_back(row(s, 25));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[0].starts_with("*** Please enter your name.  Press ENTER:"));
    EXPECT_TRUE(messages[1].starts_with("*** Please enter your phone number.  Press ENTER:"));
    EXPECT_TRUE(messages[2].starts_with("*** Thank you, Bob. You are signed up.  Press ENTER:"));
}

} // namespace
