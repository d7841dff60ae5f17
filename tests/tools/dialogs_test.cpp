// The dialogs of the pctext command, headless: keys in; the result, the exit status and the
// screen as last seen out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.hpp"

namespace {

using namespace clitest;

// One expected row of the text screenshot. The check function compares just the rows a case lists,
// so a row left out may hold anything without failing the test.
struct Row {
    int number;       // 1-based
    // The row read from the screenshot has its trailing spaces stripped before the comparison, so
    // a text here that ended in a space could not match.
    std::string text; // the row of the text screenshot, trailing blanks left out
};

// The tables fill this aggregate by position, so the order of the fields matters to every test
// here. The last two have defaults and may be left off, but a case that gives input must also give
// screen before it, as the gauge cases do.
struct Case {
    std::vector<std::string> args; // the command line before the session options
    std::string keys;
    std::string out;
    // In these tables 0 stands for OK or Yes, 1 for Cancel or No and 255 for Escape. An input
    // ended by one of its exit keys gives 10 plus that key's position, so the second key gives 12.
    int status;
    std::vector<Row> screen = {}; // rows of the screen as last seen
    // An empty string means that no input was asked for, so a case can't ask for an input stream
    // that is present but empty.
    std::string input = {};       // standard input (else /dev/null)
};

// Strips spaces alone, not tabs or other blanks. Working byte by byte is sound on the UTF-8 box
// characters, as no byte of a multi-byte character equals a space. The test for empty must come
// first, because back() on an empty string is undefined.
std::string trimmed(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// Gives row n of a screenshot, counted from 1, without its trailing spaces. An empty screenshot
// gives an empty string, so a missing row shows up as a mismatch and not as a crash.
std::string rowOf(const std::string& screen, int n) {
    std::istringstream in(screen);
    std::string line;
    // The reading is done in the condition, so the body stays empty: for n = 3 three lines are
    // read and the third is left in line. The count is tested first, so no fourth line is read
    // over it. Past the end of a text that closes with a newline, getline empties line before it
    // fails, so an earlier row isn't returned by mistake.
    for (int i = 0; i < n && std::getline(in, line); ++i) {
    }
    return trimmed(line);
}

// Runs the cases in turn, each as a run of its own, and compares the exit status, then standard
// output, then the listed rows of the screenshot. The comparisons are EXPECT ones, so after a
// mismatch the remaining rows and cases are still tried. It takes the fixture because run and the
// scratch folder belong to it.
void check(Cli& cli, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        // Adds the command line and the keys to any failure reported until the end of this pass of
        // the loop. Without it a failure would point at the shared lines below and not tell which
        // case of the table went wrong.
        SCOPED_TRACE(shown + "keys " + c.keys);
        const fs::path shot = cli.dir / "shot.txt";
        // The cases share one file name. A run that wrote no screenshot would otherwise be
        // compared with the picture left by the case before it. For the first case there is
        // nothing to remove, which fs::remove doesn't treat as an error.
        fs::remove(shot);
        // A copy, since the case is const. The session options go after the dialog's own
        // arguments, so the positional ones, such as HEIGHT and WIDTH, keep their places.
        std::vector<std::string> args = c.args;
        // The literals are wrapped in std::string because a braced list in a range-for needs one
        // type for its elements, and c.keys is already a std::string. Empty keys are passed too,
        // as an empty argument after --keys.
        for (const std::string& a : {std::string("--headless"), std::string("--keys"), c.keys,
                                     std::string("--screenshot"), shot.string()})
            args.push_back(a);
        // The pointer refers to the case's own string, which outlives the call. Null stands for no
        // input.
        const Outcome r = cli.run(args, c.input.empty() ? nullptr : &c.input);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        // Read after the run has ended. The file then holds the dialog as it last stood, so even a
        // case ended by Enter or Escape can check the box.
        const std::string screen = slurp(shot);
        for (const Row& row : c.screen)
            EXPECT_EQ(rowOf(screen, row.number), row.text) << "row " << row.number << "\n"
                                                           << screen;
    }
}

// Adds nothing to Cli. With TEST_F the fixture's name is also the suite's name, so the class
// groups these tests under Dialogs, and being a Cli it can be handed to check as it is.
class Dialogs : public Cli {};

// 400 words: more lines than any box holds.
std::string longText() {
    // The first word stands outside the loop so that the text neither begins nor ends with a
    // blank.
    std::string text = "word0";
    // Goes from word1 to word399, which with word0 makes the 400. The numbers let a test tell
    // which part of the text is on the screen.
    for (int i = 1; i < 400; ++i) text += " word" + std::to_string(i);
    return text;
}

TEST_F(Dialogs, Msgbox) {
    // The text has 16 letters; two blanks on either side and the two borders make a box 22 wide.
    // Enter, the hot key and Escape share these rows, as the way a box is closed must not alter
    // how it looked.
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
                     // A title and a back title too long for the screen: cut, with the cut
                     // shown (the box as wide as the screen allows, 78 with its shadow).
                     {{"msgbox", "hi", "0", "0", "--title", std::string(100, 'T'), "--backtitle",
                       std::string(100, 'B')},
                      "{Enter}",
                      "",
                      0,
                      {{1, std::string(" ").append(76, 'B').append("...")},
                       {10, std::string("╔═ ").append(69, 'T').append("... ═╗")}}},
                     // A long text scrolls instead of being cut, above the OK button.
                     {{"msgbox", "1\\n2\\n3\\n4\\n5\\n6\\n7", "6", "20", "--scrolltext"},
                      "{Down}{Down}{Enter}",
                      "",
                      0,
                      {{11, "                             ║ 3                ║"},
                       {12, "                             ║ 4                ║"},
                       {13, "                             ║                  ║"},
                       {14, "                             ║      < OK >      ║"},
                       {15, "                             ╚════ 3-4 of 7 ════╝"}}},
                     {{"msgbox", std::string(30, 'x') + "\\n" + std::string(60, 'y'), "0", "0"},
                      "{Esc}",
                      "",
                      255},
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
    // The two buttons take 15 columns against 8 for the text, so they set the width: 15, two
    // blanks either side and the borders make 21. Right moves from Yes to No, while two Tabs go to
    // No and round to Yes again. With --defaultno the bar starts on No, so a plain Enter gives 1.
    // A renamed button takes its hot key from the new label: s for Sure.
    check(*this,
          {
              {{"yesno", "Proceed?", "0", "0"},
               "{Enter}",
               "",
               0,
               {{12, "                            ║  Proceed?         ║"},
                {14, "                            ║  < Yes >  < No >  ║"}}},
              {{"yesno", "Proceed?", "0", "0"}, "n", "", 1},
              {{"yesno", "Proceed?", "0", "0"}, "y", "", 0},
              {{"yesno", "Proceed?", "0", "0"}, "{Right}{Enter}", "", 1},
              {{"yesno", "Proceed?", "0", "0"}, "{Tab}{Tab}{Enter}", "", 0},
              {{"yesno", "Proceed?", "0", "0", "--defaultno"}, "{Enter}", "", 1},
              {{"yesno", "Proceed?", "0", "0"}, "{Esc}", "", 255},
              {{"yesno", "Proceed?", "0", "0", "--yes-button", "Sure", "--no-button", "Never"},
               "s",
               "",
               0},
          });
}

TEST_F(Dialogs, Infobox) {
    // There is no button and no key to wait for: the empty key script is enough, and the run ends
    // with 0 by itself. The box still reaches the screenshot. It is five rows high, one less than
    // the message box with its button.
    check(*this, {
                     {{"infobox", "Copying files...", "0", "0"},
                      "",
                      "",
                      0,
                      {{10, "                            ╔════════════════════╗"},
                       {12, "                            ║  Copying files...  ║"},
                       {14, "                            ╚════════════════════╝"}}},
                 });
}

TEST_F(Dialogs, Menu) {
    // After the text come HEIGHT, WIDTH and the height of the list, then pairs of tag and item. A
    // list height of 0 makes room for the three items, seen between the frame rows 10 and 14. The
    // result is the tag, not the item.
    const std::vector<std::string> colours = {"menu", "Pick a colour", "0", "0",   "0", "r", "Red",
                                              "g",    "Green",         "b", "Blue"};
    // Appends options to a copy, so the shared command line stays as it was for the other cases.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = colours;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    // Five items in a list of three rows: the list scrolls, its frame shows arrows.
    const std::vector<std::string> fruit = {"menu",   "Fruit:", "0",    "0",      "3",
                                            "a",      "Apple",  "b",    "Banana", "c",
                                            "Cherry", "d",      "Date", "e",      "Elder"};
    // Tab goes from the list to OK and on to Cancel, so two Tabs and Enter give 1 and no output.
    // With --nocancel just the list and OK are left: three Tabs go to OK, back to the list and to
    // OK again, where a space presses it. With --notags the letter G finds the item Green, yet the
    // tag g is written. In the fruit list three Downs reach d, which moves the view by one to b, c
    // and d; with a above and e below, both arrows show.
    check(*this, {
                     {colours,
                      "{Enter}",
                      "r\n",
                      0,
                      {{7, "                        ╔════════════════════════════╗"},
                       {8, "                        ║ Pick a colour              ║"},
                       {10, "                        ║ ┌────────────────────────┐ ║"},
                       {11, "                        ║ │ r  Red                 │ ║"},
                       {13, "                        ║ │ b  Blue                │ ║"},
                       {14, "                        ║ └────────────────────────┘ ║"},
                       {16, "                        ║     < OK >  < Cancel >     ║"},
                       {18, "                        ╚════════════════════════════╝"}}},
                     {colours, "{Down}{Enter}", "g\n", 0},
                     {colours, "b{Enter}", "b\n", 0},    // a hot key moves the bar
                     {colours, "{Up}{Enter}", "r\n", 0}, // stops at the first, as in whiptail
                     {colours, "{Down}{Esc}", "", 255},
                     {colours, "{Down}{Tab}{Tab}{Enter}", "", 1}, // Cancel
                     {with({"--default-item", "g"}), "{Enter}", "g\n", 0},
                     {with({"--notags"}), "G{Enter}", "g\n", 0},
                     {with({"--ok-button", "Pick", "--nocancel"}),
                      "{Tab}{Tab}{Tab} ",
                      "r\n",
                      0,
                      {{16, "                             ║     < Pick >     ║"},
                       {18, "                             ╚══════════════════╝"}}},
                     {fruit,
                      "{Down}{Down}{Down}{Enter}",
                      "d\n",
                      0,
                      {{10, "                        ║ ┌───────────────────────▲┐ ║"},
                       {11, "                        ║ │ b  Banana              │ ║"},
                       {13, "                        ║ │ d  Date                │ ║"},
                       {14, "                        ║ └───────────────────────▼┘ ║"}}},
                     {fruit, "{End}{Enter}", "e\n", 0},
                     // A text too long for the screen: cut, with the cut shown, and the list kept.
                     {{"menu", longText(), "0", "0", "0", "a", "A", "b", "B", "c", "C", "d", "D"},
                      "{Enter}",
                      "a\n",
                      0,
                      {{14, "                     ║ word50 word51 word52 word53...   ║"},
                       {22, "                     ║        < OK >  < Cancel >        ║"},
                       {24, "                     ╚══════════════════════════════════╝"}}},
                 });
}

TEST_F(Dialogs, ChecklistAndRadiolist) {
    // Here the entries are triples of tag, item and starting status. The capital ON checks that
    // the case of the status doesn't matter: make starts marked like gcc. This local name hides
    // the function check, which is why the call below is written ::check.
    const std::vector<std::string> check = {"checklist", "Install:", "0",    "0",   "0",
                                            "gcc",       "Compiler", "on",   "gdb", "Debugger",
                                            "off",       "make",     "Make", "ON"};
    // One entry starts on, so Enter without any move gives m.
    const std::vector<std::string> radio = {"radiolist", "Size:", "0",     "0",  "0",
                                            "s",         "Small", "off",   "m",  "Medium",
                                            "on",        "l",     "Large", "off"};
    // Space flips the mark under the bar, so two spaces leave gcc as it was. In "gm " the bar goes
    // from gcc to gdb, then to make, whose mark is taken away, leaving gcc alone. Unmarking
    // everything is still an OK: status 0 with empty output, unlike Cancel with 1. From the list
    // Shift-Tab goes backwards to Cancel, so the last radio case gives 1 and drops the mark just
    // set on l.
    clitest::Cli& cli = *this;
    ::check(cli, {
                     // Two marked items, written one a line in the order of the list.
                     {check,
                      "{Enter}",
                      "gcc\nmake\n",
                      0,
                      {{11, "                        ║ │ [X] gcc   Compiler     │ ║"},
                       {12, "                        ║ │ [ ] gdb   Debugger     │ ║"},
                       {13, "                        ║ │ [X] make  Make         │ ║"},
                       {16, "                        ║     < OK >  < Cancel >     ║"},
                       {18, "                        ╚══════  Space marks  ═══════╝"}}},
                     {check, "{Down} {Enter}", "gcc\ngdb\nmake\n", 0},
                     {check, " {Enter}", "make\n", 0},
                     {check, "  {Enter}", "gcc\nmake\n", 0},
                     {check, " {Down}{Down} {Enter}", "", 0}, // none left marked
                     {check, "{Esc}", "", 255},
                     {check, "{Tab}{Tab}{Enter}", "", 1},
                     {check, "{Shift-Tab}{Left} ", "gcc\nmake\n", 0}, // Left: back to OK
                     {check, "g {Enter}", "gcc\ngdb\nmake\n", 0},     // a letter: to the next g
                     {check, "gm {Enter}", "gcc\n", 0},               // from gdb to the first m
                     {check, "gg {Enter}", "gcc\ngdb\nmake\n", 0},    // the last g: it stays
                     {radio, "l {Enter}", "l\n", 0},
                     {radio, "{Enter}", "m\n", 0},
                     {radio, "{Down}{Down} {Enter}", "l\n", 0},
                     {radio, " {Esc}", "", 255},
                     {radio, "{Down}{Down} {Shift-Tab}{Enter}", "", 1},
                 });
}

TEST_F(Dialogs, InputAndPassword) {
    // HEIGHT 0 fits the content while WIDTH is fixed at 40. A starting value may follow these, as
    // the case that adds Bob does.
    const std::vector<std::string> name = {"input", "Your name?", "0", "40"};
    // Takes the base command line by value, so name itself isn't changed and can serve several
    // cases.
    auto with = [](std::vector<std::string> a, std::vector<std::string> extra) {
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    // With --escape-clears the first Escape empties the field and the dialog goes on, so Bob is
    // the whole result. PgDn is the second of the exit keys, hence 10 + 2 = 12, and unlike Cancel
    // it still delivers the value. In the first password case x is refused by --allowed, the
    // digits 1 to 4 fill the field, and 5 is dropped by --max: four squares on the screen and 1234
    // written.
    check(*this, {
                     {name,
                      "Alice{Enter}",
                      "Alice\n",
                      0,
                      {{9, "                   ╔══════════════════════════════════════╗"},
                       {10, "                   ║ Your name?                           ║"},
                       {11, "                   ║                                      ║"},
                       {12, "                   ║ Alice                                ║"},
                       {14, "                   ║          < OK >  < Cancel >          ║"},
                       {16, "                   ╚══════════════════════════════════════╝"}}},
                     {name, "Alice{Tab}{Enter}", "Alice\n", 0},
                     {name, "Alice{Tab}{Tab}{Enter}", "", 1}, // Cancel: nothing delivered
                     {name, "Alice{Esc}", "", 255},           // Escape cancels: nothing delivered
                     {with(name, {"--escape-clears"}), "Alice{Esc}Bob{Enter}", "Bob\n", 0},
                     {with(name, {"Bob"}), "by{Enter}", "Bobby\n", 0}, // INIT
                     {with(name, {"--exit-keys", "{F2}{PgDn}"}), "x{PgDn}", "x\n", 12},
                     {{"password", "PIN:", "0", "40", "--max", "4", "--allowed", "0123456789"},
                      "12x345{Enter}",
                      "1234\n",
                      0,
                      {{12, "                   ║ ■■■■                                 ║"}}},
                     {{"password", "PIN:", "0", "40"}, "12{Esc}", "", 255},
                 });
}

// Fed 0, 50, a block of XXX (a percentage and a new text) and 100; the screen as last seen is
// the full bar with the block's text.
TEST_F(Dialogs, Gauge) {
    // The 10 after the width is the starting percentage. It stays on the screen when no input
    // comes, which the last case of the table relies on.
    const std::vector<std::string> gauge = {"gauge", "Copying files", "0",     "40",
                                            "10",    "--title",       "Backup"};
    // whiptail 0.52 in tmux drew this box 7 rows high: the text on its first row inside, the
    // bar two rows above the bottom.
    const std::vector<Row> full = {
        {9, "                   ╔═══════════════ Backup ═══════════════╗"},
        {10, "                   ║ Copying data.bin                     ║"},
        {11, "                   ║                                      ║"},
        {13, "                   ║                 100%                 ║"},
        {15, "                   ╚══════════════════════════════════════╝"},
    };
    // In the first case the 100 after the block changes the percentage alone, so the block's text
    // stays. A line that isn't a number is passed over: 0, the bad line and 50 end at 50%. The bar
    // moves without keys, and the end of the input ends the dialog with 0.
    check(*this, {
                     {gauge, "", "", 0, full, "0\n50\nXXX\n75\nCopying data.bin\nXXX\n100\n"},
                     {gauge,
                      "",
                      "",
                      0,
                      {{10, "                   ║ Copying files                        ║"},
                       {13, "                   ║                 50%                  ║"}},
                      "0\nnot a number\n50\n"},
                     {gauge,
                      "",
                      "",
                      0,
                      {{13, "                   ║                 100%                 ║"}},
                      "250\n"}, // kept within 0-100
                     {gauge,
                      "",
                      "",
                      0,
                      {{13, "                   ║                 10%                  ║"}}},
                 });
    // One frame at the start and one per update.
    const fs::path frames = dir / "frames";
    // Seven lines but four updates: 10, 50, the whole XXX block and 100. The block's percentage
    // and text arrive together and are drawn once.
    const std::string input = "10\n50\nXXX\n75\nnew text\nXXX\n100\n";
    // Calls run itself instead of going through check, since the test looks at the series of
    // frames and not just at the last screen.
    const Outcome r = run({"gauge", "Copying", "0", "0", "0", "--headless", "--frames",
                           frames.string(), "--screenshot", (dir / "s.txt").string()},
                          &input);
    EXPECT_EQ(r.status, 0) << r.err;
    // With the starting frame the four updates make five. This line and the next fix the count
    // from both sides: a frame too few fails here, one too many there.
    EXPECT_TRUE(fs::exists(frames / "0005.txt"));
    EXPECT_FALSE(fs::exists(frames / "0006.txt"));
    // Frame 1 is the start and frame 2 the 10, so 50 is frame 3 and the block's text frame 4.
    EXPECT_NE(slurp(frames / "0003.txt").find(" 50%"), std::string::npos);
    EXPECT_NE(slurp(frames / "0004.txt").find("new text"), std::string::npos);
}

TEST_F(Dialogs, TextboxAndForm) {
    const fs::path file = dir / "notes.txt";
    std::string text;
    // Forty lines against the six the box can show, so that Down and End have something to scroll.
    // The numbers tell which line is at the top or bottom.
    for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program reads it. A named stream could still hold text in its buffer at that
    // time.
    std::ofstream(file) << text;
    const std::vector<std::string> box = {"textbox", file.string(), "10", "40"};
    // After the sizes come pairs of label and starting value. City starts filled, so the cases can
    // check that an untouched field is delivered as it was.
    const std::vector<std::string> form = {"form", "Customer", "0", "0",    "0",     "Name",
                                           "",     "Phone",    "",  "City", "London"};
    check(*this, {
                     // Six lines of text, a blank row and the OK button, as whiptail's box.
                     {box,
                      "{Enter}",
                      "",
                      0,
                      {{9, "                   ║ line 1                               ║"},
                       {14, "                   ║ line 6                               ║"},
                       {15, "                   ║                                      ║"},
                       {16, "                   ║                < OK >                ║"}}},
                     {box,
                      "{Down}{Down}{Esc}",
                      "",
                      255,
                      {{9, "                   ║ line 3                               ║"}}},
                     {box,
                      "{End}{Enter}",
                      "",
                      0,
                      {{14, "                   ║ line 40                              ║"}}},
                     {box, "{Tab}{Enter}", "", 0, {}}, // the button pressed
                     {box, "{Tab}{Esc}", "", 255, {}},
                     // A form of three fields: values one a line, in their order.
                     {form, "Ada{Tab}5551815{F10}", "Ada\n5551815\nLondon\n", 0},
                     {form, "Ada{Down}{Up}{End}!{F10}", "Ada!\n\nLondon\n", 0},
                     {form, "Ada{Esc}", "", 255},
                     // A label too long for the screen is cut; its field still takes the value.
                     {{"form", "x", "0", "0", "0", std::string(200, 'L'), ""}, "a{F10}", "a\n", 0},
                 });
    // A file that can't be found is refused with 2 before any key is waited for, so no key script
    // is given.
    EXPECT_EQ(run({"textbox", (dir / "missing").string(), "0", "0", "--headless"}).status, 2);
}

// HEIGHT and WIDTH as whiptail takes them, and its wrap: whiptail 0.52 in tmux showed each text
// below in a box of exactly HEIGHT x WIDTH, its lines as here (36 columns in a box 40 wide).
TEST_F(Dialogs, SizedBoxesWrapAsWhiptail) {
    // The first line ends after "long" at 35 columns; a blank and "text" would make 40, over the
    // 36 there are.
    const std::string hello = "Hello world this is a somewhat long text that should wrap at the "
                              "width of the box given here ok";
    // Shared by the message and the yes/no box, so the row with the buttons is left out: they
    // differ there. Rows 8 to 17 are the ten of HEIGHT, with a blank row above the text.
    const std::vector<Row> helloBox = {
        {8, "                   ╔══════════════════════════════════════╗"},
        {9, "                   ║                                      ║"},
        {10, "                   ║ Hello world this is a somewhat long  ║"},
        {11, "                   ║ text that should wrap at the width   ║"},
        {12, "                   ║ of the box given here ok             ║"},
        {17, "                   ╚══════════════════════════════════════╝"},
    };
    // These are real newlines, not the backslash and n of the message box cases, so both ways of
    // breaking a line are covered. The indent belongs to the line it was written on: the wrapped
    // rest, "enough to wrap", starts at the margin.
    const std::string list = "Choose one:\n  - first item\n  - second item, which is long enough "
                             "to wrap\nThen go on.";
    // Five columns but more than five bytes in UTF-8. Six such words and five blanks take 35
    // columns and fit on one line; a wrap that counted bytes would break sooner.
    const std::string e5 = "ééééé";
    // In the long Japanese text 18 letters of two columns fill the 36 exactly, so the full lines
    // touch the blank before the border. The gauge has the same text one row higher than the
    // message box, from row 9 and not 10, and the 30 it is fed replaces its starting 0. With
    // --topleft the box begins in row 1 and column 1, so the expected rows have no blanks before
    // the frame.
    check(*this,
          {
              {{"msgbox", hello, "10", "40"}, "{Enter}", "", 0, helloBox},
              {{"yesno", hello, "10", "40"}, "n", "", 1, helloBox},
              // An indented list keeps its indent.
              {{"yesno", list, "12", "40"},
               "y",
               "",
               0,
               {{7, "                   ╔══════════════════════════════════════╗"},
                {9, "                   ║ Choose one:                          ║"},
                {10, "                   ║   - first item                       ║"},
                {11, "                   ║   - second item, which is long       ║"},
                {12, "                   ║ enough to wrap                       ║"},
                {13, "                   ║ Then go on.                          ║"},
                {18, "                   ╚══════════════════════════════════════╝"}}},
              // Characters beyond ASCII are one column each (whiptail under C.UTF-8).
              {{"msgbox",
                e5 + " " + e5 + " " + e5 + " " + e5 + " " + e5 + " " + e5 + " " + e5 + " " + e5,
                "10", "40"},
               "{Enter}",
               "",
               0,
               {{10, "                   ║ ééééé ééééé ééééé ééééé ééééé ééééé  ║"},
                {11, "                   ║ ééééé ééééé                          ║"}}},
              // Japanese: two columns a letter, a long run without blanks broken between letters,
              // the lines as whiptail breaks them under ja_JP.UTF-8 (and its title).
              {{"--title", "テスト", "--msgbox",
                "あなたの居住する地理的領域を選んでください。続く設定質問で、位置する時間帯を表現"
                "する都市名のリストが表示されるので、これをより狭めていくことができます。",
                "12", "40"},
               "{Enter}",
               "",
               0,
               {{7, "                   ╔═══════════════ テスト ═══════════════╗"},
                {9, "                   ║ あなたの居住する地理的領域を選んでく ║"},
                {10, "                   ║ ださい。続く設定質問で、位置する時間 ║"},
                {11, "                   ║ 帯を表現する都市名のリストが表示され ║"},
                {12, "                   ║ るので、これをより狭めていくことがで ║"},
                {13, "                   ║ きます。                             ║"}}},
              {{"--msgbox",
                "Grüße Привет 日本語 の テスト です よろしく お願い します これは 長い 文 です",
                "12", "30"},
               "{Enter}",
               "",
               0,
               {{9, "                        ║ Grüße Привет 日本語 の     ║"},
                {10, "                        ║ テスト です よろしく       ║"},
                {11, "                        ║ お願い します これは 長い  ║"},
                {12, "                        ║ 文 です                    ║"}}},
              // A gauge: the text from its first row inside, the bar two rows above the bottom.
              {{"gauge", hello, "10", "40", "0"},
               "",
               "",
               0,
               {{8, "                   ╔══════════════════════════════════════╗"},
                {9, "                   ║ Hello world this is a somewhat long  ║"},
                {10, "                   ║ text that should wrap at the width   ║"},
                {11, "                   ║ of the box given here ok             ║"},
                {15, "                   ║                 30%                  ║"},
                {17, "                   ╚══════════════════════════════════════╝"}},
               "30\n"},
              // The menu's text too.
              {{"menu", hello, "14", "40", "3", "a", "Apple", "b", "Banana"},
               "{Enter}",
               "a\n",
               0,
               {{7, "                   ║ Hello world this is a somewhat long  ║"},
                {8, "                   ║ text that should wrap at the width   ║"},
                {9, "                   ║ of the box given here ok             ║"}}},
              // --topleft: the box at the top left.
              {{"msgbox", "hello", "8", "30", "--topleft"},
               "{Enter}",
               "",
               0,
               {{1, "╔════════════════════════════╗"},
                {3, "║ hello                      ║"},
                {8, "╚════════════════════════════╝"}}},
              {{"gauge", "Copying", "0", "40", "10", "--topleft"},
               "",
               "",
               0,
               {{1, "╔══════════════════════════════════════╗"},
                {2, "║ Copying                              ║"}},
               "50\n"},
          });
}

// --noitem as whiptail reads it: a menu's TAG ITEM pairs, a check list's TAG STATUS pairs; the
// tags shown alone.
TEST_F(Dialogs, NoItem) {
    // In a menu the item must still be given, empty or not, though it isn't shown: Apple and
    // Banana are read and left off the screen. In the check list the item is dropped from the
    // command line, so each tag is followed by its status. There a starts marked, Down and a space
    // mark b, and both are written.
    check(*this,
          {
              {{"menu", "T", "10", "40", "3", "a", "", "b", "", "c", "", "--noitem"},
               "{Down}{Enter}",
               "b\n",
               0},
              {{"menu", "T", "10", "40", "3", "a", "Apple", "b", "Banana", "--noitem"},
               "{Enter}",
               "a\n",
               0,
               {{11, "                   ║ │ a                                │ ║"},
                {12, "                   ║ │ b                                │ ║"}}},
              {{"checklist", "T", "10", "40", "3", "a", "on", "b", "off", "c", "off", "--noitem"},
               "{Down} {Enter}",
               "a\nb\n",
               0},
          });
}

// An unknown command or option: one line naming it (control bytes shown, not sent) and where
// help is, status 2.
TEST_F(Dialogs, UnknownCommandsAndOptions) {
    const struct {
        std::vector<std::string> args;
        // Standard error in full, compared byte for byte. A doubled backslash stands for one on
        // the output, so an escape byte in the argument is expected as the four visible characters
        // \x1b, and a tab as \x09.
        std::string err;
    } cases[] = {
        {{"bogus"}, "pctext: unknown command bogus (pctext --help lists the commands)\n"},
        {{"bo\x1b[2Jgus"},
         "pctext: unknown command bo\\x1b[2Jgus (pctext --help lists the "
         "commands)\n"},
        {{"msgbox", "--bogus", "hi", "0", "0"},
         "pctext: msgbox: unknown option --bogus (pctext msgbox --help)\n"},
        {{"--bogus", "--msgbox", "hi", "0", "0"},
         "pctext: msgbox: unknown option --bogus (pctext msgbox --help)\n"},
        {{"--bogus\t"}, "pctext: unknown option --bogus\\x09 (pctext --help)\n"},
        {{"demo", "--x\x7f"}, "pctext: demo: unknown option --x\\x7f (pctext demo --help)\n"},
    };
    for (const auto& c : cases) {
        // Runs without the session options that check would add, so the message concerns the one
        // bad argument.
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        // The message goes to standard error alone. A script that captures standard output as the
        // result gets nothing it could take for a value.
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
