// The dialogs of the pctext command, headless: keys in; the result, the exit status and the
// screen as last seen out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.hpp"

namespace {

using namespace clitest;

struct Row {
    int number;       // 1-based
    std::string text; // the row of the text screenshot, trailing blanks left out
};

struct Case {
    std::vector<std::string> args; // the command line before the session options
    std::string keys;
    std::string out;
    int status;
    std::vector<Row> screen = {}; // rows of the screen as last seen
};

std::string trimmed(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string rowOf(const std::string& screen, int n) {
    std::istringstream in(screen);
    std::string line;
    for (int i = 0; i < n && std::getline(in, line); ++i) {
    }
    return trimmed(line);
}

void check(Cli& cli, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown + "keys " + c.keys);
        const fs::path shot = cli.dir / "shot.txt";
        fs::remove(shot);
        std::vector<std::string> args = c.args;
        for (const std::string& a : {std::string("--headless"), std::string("--keys"), c.keys,
                                     std::string("--screenshot"), shot.string()})
            args.push_back(a);
        const Outcome r = cli.run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        const std::string screen = slurp(shot);
        for (const Row& row : c.screen)
            EXPECT_EQ(rowOf(screen, row.number), row.text) << "row " << row.number << "\n"
                                                           << screen;
    }
}

class Dialogs : public Cli {};

TEST_F(Dialogs, Msgbox) {
    const std::vector<Row> box = {
        {10, "                            ╔════════════════════╗"},
        {12, "                            ║  Backup finished.  ║"},
        {14, "                            ║       < OK >       ║"},
        {15, "                            ╚════════════════════╝"},
    };
    check(*this, {
                     {{"msgbox", "Backup finished.", "0", "0"}, "{Enter}", "", 0, box},
                     {{"msgbox", "Backup finished.", "0", "0"}, "o", "", 0, box}, // hot key
                     {{"msgbox", "Backup finished.", "0", "0"}, "x{Esc}", "", 255, box},
                     {{"msgbox", "Backup finished.", "0", "0", "--ok-button", "Fine"},
                      "f",
                      "",
                      0,
                      {{14, "                            ║      < Fine >      ║"}}},
                     {{"msgbox", "Two\\nlines", "0", "0", "--title", "T"},
                      "{Enter}",
                      "",
                      0,
                      {{9, "                                 ╔═══ T ════╗"},
                       {11, "                                 ║  Two     ║"},
                       {12, "                                 ║  lines   ║"},
                       {14, "                                 ║  < OK >  ║"}}},
                 });
}

TEST_F(Dialogs, Yesno) {
    check(*this, {
                     {{"yesno", "Proceed?", "0", "0"}, "{Enter}", "", 0,
                      {{12, "                            ║  Proceed?         ║"},
                       {14, "                            ║  < Yes >  < No >  ║"}}},
                     {{"yesno", "Proceed?", "0", "0"}, "n", "", 1},
                     {{"yesno", "Proceed?", "0", "0"}, "y", "", 0},
                     {{"yesno", "Proceed?", "0", "0"}, "{Right}{Enter}", "", 1},
                     {{"yesno", "Proceed?", "0", "0"}, "{Tab}{Tab}{Enter}", "", 0},
                     {{"yesno", "Proceed?", "0", "0", "--defaultno"}, "{Enter}", "", 1},
                     {{"yesno", "Proceed?", "0", "0"}, "{Esc}", "", 255},
                     {{"yesno", "Proceed?", "0", "0", "--yes-button", "Sure", "--no-button",
                       "Never"},
                      "s", "", 0},
                 });
}

TEST_F(Dialogs, Infobox) {
    check(*this, {
                     {{"infobox", "Copying files...", "0", "0"}, "", "", 0,
                      {{10, "                            ╔════════════════════╗"},
                       {12, "                            ║  Copying files...  ║"},
                       {14, "                            ╚════════════════════╝"}}},
                 });
}

TEST_F(Dialogs, Menu) {
    const std::vector<std::string> colours = {"menu", "Pick a colour", "0", "0", "0", "r",
                                              "Red",  "g",             "Green", "b", "Blue"};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = colours;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    // Five items in a list of three rows: the list scrolls, its frame shows arrows.
    const std::vector<std::string> fruit = {"menu", "Fruit:", "0", "0", "3", "a", "Apple", "b",
                                            "Banana", "c", "Cherry", "d", "Date", "e", "Elder"};
    check(*this,
          {
              {colours, "{Enter}", "r\n", 0,
               {{8, "                        ╔════════════════════════════╗"},
                {9, "                        ║ Pick a colour              ║"},
                {11, "                        ║ ┌────────────────────────┐ ║"},
                {12, "                        ║ │ r  Red                 │ ║"},
                {14, "                        ║ │ b  Blue                │ ║"},
                {15, "                        ║ └────────────────────────┘ ║"},
                {16, "                        ╚══  Enter OK  Esc Cancel  ══╝"}}},
              {colours, "{Down}{Enter}", "g\n", 0},
              {colours, "b", "b\n", 0}, // hot key
              {colours, "{Up}{Enter}", "b\n", 0}, // from the first to the last
              {colours, "{Down}{Esc}", "", 255},
              {with({"--default-item", "g"}), "{Enter}", "g\n", 0},
              {with({"--notags"}), "G", "g\n", 0},
              {with({"--ok-button", "Pick", "--nocancel"}), "{Enter}", "r\n", 0,
               {{16, "                             ╚══  Enter Pick  ══╝"}}},
              {fruit, "{Down}{Down}{Down}{Enter}", "d\n", 0,
               {{11, "                        ║ ┌───────────────────────▲┐ ║"},
                {12, "                        ║ │ b  Banana              │ ║"},
                {14, "                        ║ │ d  Date                │ ║"},
                {15, "                        ║ └───────────────────────▼┘ ║"}}},
              {fruit, "{End}{Enter}", "e\n", 0},
          });
}

TEST_F(Dialogs, ChecklistAndRadiolist) {
    const std::vector<std::string> check = {"checklist", "Install:", "0",  "0",  "0",
                                            "gcc",       "Compiler", "on", "gdb", "Debugger",
                                            "off",       "make",     "Make", "ON"};
    const std::vector<std::string> radio = {"radiolist", "Size:", "0",     "0",   "0",
                                            "s",         "Small", "off",   "m",   "Medium",
                                            "on",        "l",     "Large", "off"};
    clitest::Cli& cli = *this;
    ::check(cli, {
                     // Two marked items, written one a line in the order of the list.
                     {check, "{Enter}", "gcc\nmake\n", 0,
                      {{12, "                  ║ │ [X] gcc   Compiler                 │ ║"},
                       {13, "                  ║ │ [ ] gdb   Debugger                 │ ║"},
                       {14, "                  ║ │ [X] make  Make                     │ ║"}}},
                     {check, "{Down} {Enter}", "gcc\ngdb\nmake\n", 0},
                     {check, " {Enter}", "make\n", 0},
                     {check, "  {Enter}", "gcc\nmake\n", 0},
                     {check, " {Down}{Down} {Enter}", "", 0}, // none left marked
                     {check, "{Esc}", "", 255},
                     {radio, "{Enter}", "m\n", 0},
                     {radio, "{Down}{Down} {Enter}", "l\n", 0},
                     {radio, " {Esc}", "", 255},
                 });
}

} // namespace
