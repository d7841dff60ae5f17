// Characters kept beside the cells in a real terminal: the example host's "unicode" scenario under
// tmux, whose capture-pane shows what tmux drew. The expected lines are literals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tmux.hpp"

using namespace tmuxtest;

namespace {

struct Pane {
    const char* locale;
    int columns, rows;
};
void PrintTo(const Pane& p, std::ostream* os) {
    *os << p.locale << " " << p.columns << "x" << p.rows;
}

std::vector<std::string> unicodeHost(const char* locale) {
    return {"/usr/bin/env", "-u",          "PCTEXT_DISPLAY",
            "-u",           "COLORTERM",   std::string("LC_ALL=") + locale,
            "/bin/sh",      "-c",          "\"$@\"; echo \"status $?\"; exec cat",
            "sh",           TERMINAL_HOST, "unicode"};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class TmuxKept : public ::testing::TestWithParam<Pane> {};

TEST_P(TmuxKept, TheCharactersShowAndComeBackWhenTheWindowOverThemCloses) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    const Pane& p = GetParam();
    Tmux tmux;
    ASSERT_TRUE(tmux.start(unicodeHost(p.locale), p.columns, p.rows));
    const std::string greeting = "Grüße, Привет, 日本語",
                      scripts = "ひらがな カタカナ 한국어 ＡＢＣ";
    ASSERT_TRUE(tmux.waitForText(greeting)) << tmux.text();
    EXPECT_TRUE(contains(tmux.text(), scripts)) << tmux.text();

    // The window over columns 10 to 30: な (columns 9 and 10) loses its right half, so its left
    // half shows the stand-in byte (⌂, code 127), as Ｂ's right half (column 31) does; the rest
    // of both lines is covered.
    tmux.send("w");
    ASSERT_TRUE(tmux.waitForText("Fenster")) << tmux.text();
    const std::string covered = tmux.text();
    EXPECT_TRUE(contains(covered, "Grüße, ")) << covered;
    EXPECT_TRUE(contains(covered, "ひらが⌂")) << covered;
    EXPECT_TRUE(contains(covered, "│⌂Ｃ")) << covered; // Ｂ's right half, Ｃ whole
    for (const char* gone : {"Привет", "日本語", "ひらがな", "カタカナ"})
        EXPECT_FALSE(contains(covered, gone)) << gone << "\n" << covered;

    // Closed: the cells hold their stand-ins again, and the characters show.
    tmux.send("w");
    ASSERT_TRUE(tmux.waitForText(greeting)) << tmux.text();
    EXPECT_TRUE(contains(tmux.text(), scripts)) << tmux.text();
    EXPECT_FALSE(contains(tmux.text(), "Fenster")) << tmux.text();
    tmux.send("q");
    EXPECT_TRUE(tmux.waitForText("status 0")) << tmux.text();
}

INSTANTIATE_TEST_SUITE_P(Panes, TmuxKept,
                         ::testing::Values(Pane{"C.UTF-8", 80, 24}, Pane{"C.UTF-8", 120, 40}),
                         [](const auto& i) {
                             return std::to_string(i.param.columns) + "x" +
                                    std::to_string(i.param.rows);
                         });

// The greetings example as its user runs it: the greeting in a window, covered by another and
// given back, then accepted in the field; the text it prints must be on the terminal's own
// screen after it ends, not written into the full-screen view that goes with it.
TEST(TmuxKeptExample, TheGreetingsHostPrintsTheFieldsTextOnTheTerminal) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    Tmux tmux;
    ASSERT_TRUE(tmux.start({"/usr/bin/env", "-u", "PCTEXT_DISPLAY", "LC_ALL=C.UTF-8", "/bin/sh",
                            "-c", "\"$@\"; echo \"status $?\"; exec cat", "sh", PCTEXT_GREETINGS},
                           80, 24));
    ASSERT_TRUE(tmux.waitForText("Press a key")) << tmux.text();
    EXPECT_TRUE(contains(tmux.text(), "─ Привет ─")) << tmux.text();
    tmux.send("x");
    ASSERT_TRUE(tmux.waitForText("Edit it, Enter to accept:")) << tmux.text();
    EXPECT_TRUE(contains(tmux.text(), "│  Grüße, Привет, 日本語     ")) << tmux.text();
    tmux.send("{Enter}");
    ASSERT_TRUE(tmux.waitForText("status 0")) << tmux.text();
    EXPECT_TRUE(contains(tmux.text(), "Grüße, Привет, 日本語\nstatus 0")) << tmux.text();
}

// Without UTF-8 the terminal gets the cells' bytes as ASCII: ü and ß of code page 437 as u and
// B, and each stand-in as ^ (a wide character's two).
TEST(TmuxKeptAscii, ATerminalWithoutUtf8ShowsTheStandIns) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    Tmux tmux;
    ASSERT_TRUE(tmux.start(unicodeHost("C"), 80, 25));
    ASSERT_TRUE(tmux.waitForText("GruBe, ^^^^^^, ^^^^^^")) << tmux.text();
    EXPECT_TRUE(contains(tmux.text(), "^^^^^^^^ ^^^^^^^^ ^^^^^^ ^^^^^^")) << tmux.text();
    tmux.send("q");
    EXPECT_TRUE(tmux.waitForText("status 0")) << tmux.text();
}

} // namespace
