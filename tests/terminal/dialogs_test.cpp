// The pctext command's dialogs in a real terminal (tmux): a shell script captures their results
// and statuses, and the terminal is clean once they have ended.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tmux.hpp"

using namespace tmuxtest;

namespace {

// The pane's size: the common terminal of 80 x 24, one row less than the PC screen.
constexpr int paneColumns = 80, paneRows = 24;

struct Step {
    const char* shows; // what the dialog shows before the keys go in
    const char* keys;  // as the key scripts write them
};

struct Script {
    const char* name;
    std::string shell;       // $P is the command
    std::vector<Step> steps; // in order
    std::string result;      // what the script echoes, the whole pane once it has ended
};

const Script scripts[] = {
    {"input",
     "name=$($P input 'Your name?' 0 40); echo \"input $? [$name]\"",
     {{"Your name?", "Alice{Enter}"}},
     "input 0 [Alice]"},
    {"input_escape",
     "name=$($P input 'Your name?' 0 40 Bob); echo \"input $? [$name]\"",
     {{"Your name?", "x{Esc}"}},
     "input 255 []"},
    {"menu",
     "choice=$($P menu 'Pick a fruit' 0 0 0 a Apple b Banana c Cherry); echo \"menu $? [$choice]\"",
     {{"Cherry", "{Down}{Enter}"}},
     "menu 0 [b]"},
    {"yesno",
     "$P yesno 'Proceed?' 0 0 && echo yes; $P yesno 'Really?' 0 0 || echo \"no $?\"",
     {{"Proceed?", "y"}, {"Really?", "n"}},
     "yes\nno 1"},
    {"gauge",
     // The gauge stays at 0% until the test has seen it: a fixed pause could end it unseen.
     "for i in 0 50 100; do echo $i; while [ $i = 0 ] && [ ! -e \"$T/seen0\" ]; do sleep 0.05; "
     "done; sleep 0.2; done | $P gauge 'Copying files' 0 0 0; "
     "echo \"gauge $?\"",
     {{"Copying files", ""}},
     "gauge 0"},
    {"whiptail_capture",
     "v=$($P --title Fruit --checklist Pick: 15 40 4 a Apple ON b Banana OFF 3>&1 1>&2 2>&3); "
     "echo \"checklist $? [$v]\"",
     {{"Banana", "{Down} {Enter}"}},
     "checklist 0 [\"a\" \"b\"]"},
    // Letters typed as UTF-8 in the terminal, into a text the code page cannot show: every
    // character kept, as whiptail gives it.
    {"input_utf8",
     "v=$($P --inputbox Name 8 40 '\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E' 3>&1 1>&2 "
     "2>&3); echo \"input $? [$v]\"",
     {{"Name", "{Backspace}{Backspace}\xC3\xA9\xC3\x9F{Enter}"}},
     "input 0 [\xE5\xB1\xB1\xE7\x94\xB0 \xC3\xA9\xC3\x9F]"},
    // A main menu left with its Finish button, tested the way such scripts test it.
    {"finish_button",
     "c=$($P --menu Main 15 40 4 a Add b Back --cancel-button Finish 3>&1 1>&2 2>&3); "
     "[ $? -eq 1 ] && echo \"finished [$c]\"",
     {{"Finish", "{Tab}{Tab}{Enter}"}},
     "finished []"},
    // A recording in the terminal: what it was sent, at its size.
    {"record",
     "$P msgbox Recorded 0 0 --record \"$T/r.cast\"; python3 -c 'import json,sys; "
     "l=open(sys.argv[1]).read().splitlines(); h=json.loads(l[0]); "
     "print(\"cast\", h[\"width\"], h[\"height\"], len(l) > 1)' \"$T/r.cast\"",
     {{"Recorded", "{Enter}"}},
     "cast 80 " + std::to_string(paneRows) + " True"},
    // Ctrl+C is a key, as in whiptail: the dialog stays, and the calling script lives on.
    {"ctrl_c",
     "$P msgbox 'Stay here' 0 0; echo \"msgbox $?\"; "
     "v=$($P --menu Pick: 0 0 0 a Apple b Banana 3>&1 1>&2 2>&3); echo \"menu $? [$v]\"",
     {{"Stay here", "{C-c}"}, {"Stay here", "{Enter}"}, {"Banana", "{C-c}{Down}{Enter}"}},
     "msgbox 0\nmenu 0 [b]"},
    // A screenshot in the terminal: the screen as last seen, the box still open.
    {"screenshot",
     "$P msgbox 'Shown here' 0 0 --screenshot \"$T/s.txt\"; grep -c 'Shown here' \"$T/s.txt\"",
     {{"Shown here", "{Enter}"}},
     "1"},
};

void PrintTo(const Script& s, std::ostream* os) {
    *os << s.name;
}

class Dialogs : public testing::TestWithParam<Script> {};

TEST_P(Dialogs, ResultsAndStatusesReachTheScriptAndTheTerminalIsClean) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    const Script& s = GetParam();
    // The script's files in a folder of this run's own: other runs of the suite, on this
    // machine at the same time, write the same names.
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) /
        ("pctext-dialogs-" + std::string(s.name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    struct Removed {
        std::filesystem::path p;
        ~Removed() { std::filesystem::remove_all(p); }
    } removed{folder};
    Tmux tmux;
    const std::vector<std::string> command = {"/usr/bin/env",
                                              "-u",
                                              "PCTEXT_DISPLAY",
                                              "LC_ALL=C.UTF-8",
                                              std::string("P=") + PCTEXT_CLI,
                                              "T=" + folder.string(),
                                              "/bin/sh",
                                              "-c",
                                              s.shell + "; echo end; exec cat"};
    ASSERT_TRUE(tmux.start(command, paneColumns, paneRows));
    auto waitFor = [&](const std::string& text) {
        const double end = seconds() + 15;
        while (seconds() < end) {
            if (tmux.text().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        const Step& step = s.steps[i];
        ASSERT_TRUE(waitFor(step.shows)) << "never showed " << step.shows << ":\n" << tmux.text();
        // "$T/seenI": the script may wait for the test to have seen step I.
        std::ofstream(folder / ("seen" + std::to_string(i))).put('\n');
        if (*step.keys != '\0') tmux.send(step.keys);
    }
    ASSERT_TRUE(waitFor("end")) << "the script did not end:\n" << tmux.text();
    // Only what the script echoed: no dialog, no colour and no mode left behind.
    std::string text = tmux.text();
    while (text.size() > 1 && text.ends_with("\n\n")) text.pop_back();
    EXPECT_EQ(text, s.result + "\nend\n");
    EXPECT_EQ(tmux.display("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.display("#{cursor_flag}"), "1");
    const Grid grid = parseCapture(tmux.capture(), paneRows, paneColumns);
    for (int r = 0; r < paneRows; ++r)
        for (int c = 0; c < paneColumns; ++c)
            ASSERT_EQ(grid.at(r, c).background, defaultColour) << "row " << r << " column " << c;
}

// infobox leaves its box on the terminal: it paints the screen once more on the terminal's own
// screen after giving the alternate screen back, and the shell's next output comes below it.
TEST(Infobox, LeavesItsBoxOnTheTerminal) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    Tmux tmux;
    ASSERT_TRUE(tmux.start({"/usr/bin/env", "-u", "PCTEXT_DISPLAY", "LC_ALL=C.UTF-8",
                            std::string("P=") + PCTEXT_CLI, "/bin/sh", "-c",
                            "$P infobox 'Working hard' 0 0; echo \"infobox $?\"; exec cat"},
                           paneColumns, paneRows));
    const double end = seconds() + 15;
    while (seconds() < end && tmux.text().find("infobox ") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string text = tmux.text();
    EXPECT_NE(text.find("║  Working hard  ║"), std::string::npos) << text;
    EXPECT_NE(text.find("infobox 0"), std::string::npos) << text;
    EXPECT_LT(text.find("Working hard"), text.find("infobox 0")) << text;
    EXPECT_EQ(tmux.display("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.display("#{cursor_flag}"), "1");
}

// In a terminal larger than the PC screen the screen is centred, as whiptail centres its box
// (whiptail 0.52 at 120 x 40 put this box's corner at row 16, column 41); in a smaller one the
// back title stays in view.
TEST(Placement, CentredInALargerTerminalAndTheBackTitleInView) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    const struct {
        int columns, rows;
        int cornerRow, cornerColumn; // 1-based, of the box's top left corner
        std::string backTitleRow;    // that row of the pane, trailing blanks left out
        int backTitleAt;
    } cases[] = {
        {120, 40, 15, 40, "                     Back title", 8},
        {60, 20, 8, 19, "Back title", 1}, // the view starts one column in
        {80, 24, 8, 20, " Back title", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        Tmux tmux;
        ASSERT_TRUE(tmux.start({"/usr/bin/env", "-u", "PCTEXT_DISPLAY", "LC_ALL=C.UTF-8",
                                std::string("P=") + PCTEXT_CLI, "/bin/sh", "-c",
                                "$P --backtitle 'Back title' --msgbox 'In the middle' 10 40; "
                                "exec cat"},
                               c.columns, c.rows));
        ASSERT_TRUE(tmux.waitForText("In the middle")) << tmux.text();
        std::vector<std::string> rows;
        std::istringstream in(tmux.text());
        for (std::string line; std::getline(in, line);) rows.push_back(line);
        ASSERT_GE(static_cast<int>(rows.size()), c.cornerRow) << tmux.text();
        const std::string& corner = rows[static_cast<std::size_t>(c.cornerRow - 1)];
        EXPECT_EQ(corner.find("╔"), static_cast<std::size_t>(c.cornerColumn - 1)) << tmux.text();
        std::string back = rows[static_cast<std::size_t>(c.backTitleAt - 1)];
        while (!back.empty() && back.back() == ' ') back.pop_back();
        EXPECT_EQ(back, c.backTitleRow) << tmux.text();
        tmux.send("{Enter}");
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, Dialogs, testing::ValuesIn(scripts),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
