// The command next to Debian's whiptail 0.52: the same command lines and keys, and what whiptail
// gave for them (its exit status and the exact bytes it wrote to standard error), seen side by
// side in tmux at 80 x 24 and written down here, so that these runs need no whiptail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.hpp"

namespace {

using namespace clitest;

struct Seen {
    std::vector<std::string> args; // whiptail's command line, without the program's name
    std::string keys;              // the keys typed, as key names
    int status;
    std::string result; // standard error, byte for byte
};

class Whiptail : public Cli {
  public:
    void check(const std::vector<Seen>& cases) {
        for (const Seen& c : cases) {
            std::string shown;
            for (const std::string& a : c.args) shown.append(a).append(" ");
            SCOPED_TRACE(shown + "keys " + c.keys);
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {"--headless", "--keys", c.keys});
            const Outcome r = run(args);
            EXPECT_EQ(r.status, c.status) << r.err;
            EXPECT_EQ(r.err, c.result);
            EXPECT_EQ(r.out, "");
        }
    }
};

const std::vector<std::string> alice = {"--inputbox", "Name", "8", "40", "Alice"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// The entry: the cursor after the initial text, typing inserts there.
TEST_F(Whiptail, InputBoxEditsAfterTheInitialText) {
    check({
        {alice, "XY{Enter}", 0, "AliceXY"},
        {alice, "{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}bye{Enter}", 0, "bye"},
        {alice, "{Home}X{End}Y{Left}{Left}{Delete}{Enter}", 0, "XAlicY"},
        {alice, "{Enter}", 0, "Alice"},
        {alice, "{Esc}", 255, ""},
        {{"--passwordbox", "Pw", "8", "40"}, "ab{Backspace}c{Enter}", 0, "ac"},
    });
}

// The entry's control keys, as whiptail's has them: Ctrl+A and Ctrl+E to the start and the end,
// Ctrl+B and Ctrl+F back and on, Ctrl+D erases under the cursor, Ctrl+K to the end, Ctrl+U
// before the cursor; Ctrl+W does nothing.
TEST_F(Whiptail, InputBoxControlKeys) {
    const std::vector<std::string> abcd = {"--inputbox", "M", "8", "40", "abcd"};
    check({
        {abcd, "{Ctrl+U}x{Enter}", 0, "x"},
        {abcd, "{Ctrl+A}x{Enter}", 0, "xabcd"},
        {abcd, "{Ctrl+E}{Left}{Ctrl+A}y{Ctrl+E}z{Enter}", 0, "yabcdz"},
        {abcd, "{Left}{Left}{Ctrl+K}x{Enter}", 0, "abx"},
        {abcd, "{Left}{Left}{Ctrl+U}x{Enter}", 0, "xcd"},
        {abcd, "{Ctrl+B}{Ctrl+B}x{Enter}", 0, "abxcd"},
        {abcd, "{Ctrl+A}{Ctrl+F}x{Enter}", 0, "axbcd"},
        {abcd, "{Ctrl+A}{Ctrl+D}{Enter}", 0, "bcd"},
        {abcd, "{Ctrl+H}{Enter}", 0, "abc"},
        {abcd, "{Ctrl+W}{Enter}", 0, "abcd"},
        {{"--passwordbox", "P", "8", "40", "abcd"}, "{Left}{Ctrl+U}x{Enter}", 0, "xd"},
    });
}

// Tab goes round the field, OK and Cancel; Shift+Tab the other way; Down and Right go on to the
// next button and stop at the last, Up and Left go back, from OK to the field.
TEST_F(Whiptail, InputBoxButtons) {
    check({
        {alice, "{Tab}{Enter}", 0, "Alice"},
        {alice, "{Tab}{Tab}{Enter}", 1, ""},
        {alice, "{Shift-Tab}{Enter}", 1, ""},
        {alice, "{Shift-Tab}{Shift-Tab}{Enter}", 0, "Alice"},
        {alice, "x{Tab}{Tab}{Tab}y{Enter}", 0, "Alicexy"},
        {alice, "{Tab} ", 0, "Alice"},
        {alice, "{Tab}{Tab} ", 1, ""},
        {alice, "{Tab}{Tab}{Esc}", 255, ""},
        {alice, "{Tab}{Left}x{Enter}", 0, "Alicex"},
        {alice, "{Tab}{Up}x{Enter}", 0, "Alicex"},
        {alice, "{Tab}{Right}{Right}{Enter}", 1, ""},
        {alice, "{Tab}{Tab}{Right}x{Enter}", 1, ""},
        {alice, "{Tab}{Down}{Enter}", 1, ""},
        {alice, "{Down}x{Enter}", 0, "Alice"},
        {alice, "{Up}x{Enter}", 0, "Alicex"},
        {with({"--nocancel"}, alice), "{Tab}{Tab}x{Enter}", 0, "Alicex"},
    });
}

// What the script gave comes back as it gave it: blanks, any UTF-8, bytes that are no UTF-8;
// an edit keeps every character the code page lacks, in order.
TEST_F(Whiptail, InputBoxKeepsEveryByte) {
    const std::string yamada = "\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E"; // 山田 太郎
    check({
        {{"--inputbox", "Name", "8", "40", "a b  "}, "{Enter}", 0, "a b  "},
        {{"--inputbox", "Name", "8", "40", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
         "{Enter}",
         0,
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}, // 日本語
        {{"--inputbox", "Name", "8", "40", yamada}, "x{Enter}", 0, yamada + "x"},
        {{"--inputbox", "Name", "8", "40", yamada},
         "{Backspace}{Backspace}x{Enter}",
         0,
         "\xE5\xB1\xB1\xE7\x94\xB0 x"},
        {{"--inputbox", "Name", "8", "40", yamada},
         "{Home}{Right}{Right}{Right}x{Enter}",
         0,
         "\xE5\xB1\xB1\xE7\x94\xB0 x\xE5\xA4\xAA\xE9\x83\x8E"},
        {{"--inputbox", "Name", "8", "40",
          "a\xFF"
          "b"},
         "{Enter}",
         0,
         "a\xFF"
         "b"},
        // Letters beyond ASCII typed in a terminal, as UTF-8.
        {alice, "\xC3\xA9\xC3\x9F\xC3\x84{Enter}", 0, "Alice\xC3\xA9\xC3\x9F\xC3\x84"}, // éßÄ
    });
}

const std::vector<std::string> colours = {"--menu", "Pick", "15",    "40", "4",   "r",
                                          "Red",    "g",    "Green", "b",  "Blue"};

TEST_F(Whiptail, ListButtons) {
    const std::vector<std::string> check2 = {"--checklist", "Pick", "15", "40",    "4", "r",
                                             "Red",         "on",   "g",  "Green", "on"};
    const std::vector<std::string> radio = {"--radiolist", "Pick", "15", "40",    "4",  "r",
                                            "Red",         "on",   "g",  "Green", "off"};
    check({
        {with({"--cancel-button", "Finish"}, colours), "{Tab}{Tab}{Enter}", 1, ""},
        {colours, "{Tab}{Enter}", 0, "r"},
        {colours, "{Down}{Tab}{Enter}", 0, "g"},
        {colours, "{Down}{Tab}{Tab}{Tab}{Enter}", 0, "g"},
        {colours, "b{Enter}", 0, "b"}, // a tag's letter moves the bar, Enter picks
        {colours, "{Tab} ", 0, "r"},
        {colours, "{Tab}{Tab} ", 1, ""},
        {colours, "{Shift-Tab}{Enter}", 1, ""},
        {colours, "{Tab}{Shift-Tab}{Down}{Enter}", 0, "g"}, // back from OK to the list
        {colours, "{Tab}{Right}{Left}{Enter}", 0, "r"},
        {check2, "{Enter}", 0, "\"r\" \"g\""},
        {with({"--separate-output"}, check2), "{Enter}", 0, "r\ng\n"},
        {check2, "{Tab}{Tab}{Enter}", 1, ""},
        {{"--checklist", "Pick", "15", "40", "4", "r", "Red", "off", "g", "Green", "off"},
         "{Tab}{Shift-Tab}{Down} {Enter}",
         0,
         "\"g\""},
        {radio, "{Down} {Enter}", 0, "g"},
        {radio, "{Tab}{Tab}{Enter}", 1, ""},
    });
}

// Up and Down stop at the first and last items of a list: they do not go round (debconf's
// time zone list opens on its last area; Down there must keep it, not pick the first).
TEST_F(Whiptail, ListsStopAtTheirEnds) {
    const std::vector<std::string> five = {"--default-item",
                                           "c",
                                           "--menu",
                                           "T",
                                           "12",
                                           "40",
                                           "3",
                                           "a",
                                           "A",
                                           "b",
                                           "B",
                                           "c",
                                           "C",
                                           "d",
                                           "D",
                                           "e",
                                           "E"};
    const std::vector<std::string> three = {"T", "12", "40",  "3", "a", "A",  "off",
                                            "b", "B",  "off", "c", "C", "off"};
    check({
        {five, "{Down}{Down}{Down}{Down}{Enter}", 0, "e"},
        {five, "{End}{Down}{Enter}", 0, "e"},
        {with({"--menu"}, {"T", "12", "40", "3", "a", "A", "b", "B", "c", "C"}), "{Up}{Enter}", 0,
         "a"},
        {with({"--menu"}, {"T", "12", "40", "3", "a", "A", "b", "B", "c", "C"}),
         "{Down}{Down}{Down}{Enter}", 0, "c"},
        {with({"--radiolist"}, three), "{Up} {Enter}", 0, "a"},
        {with({"--checklist"}, three), "{Down}{Down}{Down} {Enter}", 0, "\"c\""},
        {with({"--checklist"}, three), "{Up} {Enter}", 0, "\"a\""},
    });
}

// Letters in a menu, as whiptail 0.52 moves its bar (seen in tmux, the bar read after each key):
// from an item whose tag starts with the letter (case ignored) to the next that does, staying on
// the last of them; from another item to the first that does; digits and other characters, and
// letters no tag starts with, move nothing.
TEST_F(Whiptail, MenuLettersMoveAsWhiptailsDo) {
    const std::vector<std::string> fruit = {"--menu", "Pick",    "20", "50",      "10", "apple",
                                            "A1",     "apricot", "A2", "banana",  "B1", "blue",
                                            "B2",     "cherry",  "C1", "avocado", "A3"};
    const std::vector<std::string> mixed = {"--menu", "Pick",    "20", "50",   "10", "Apple",
                                            "A1",     "apricot", "A2", "1one", "B1", "2two",
                                            "B2",     "Cherry",  "C1", "_x",   "X1"};
    check({
        {fruit, "b{Enter}", 0, "banana"},
        {fruit, "bb{Enter}", 0, "blue"},
        {fruit, "bbb{Enter}", 0, "blue"}, // the last b: the bar stays
        {fruit, "a{Enter}", 0, "apricot"},
        {fruit, "aa{Enter}", 0, "avocado"},
        {fruit, "aaa{Enter}", 0, "avocado"},
        {fruit, "ca{Enter}", 0, "apple"}, // from cherry: the first a, not the next one
        {fruit, "{Down}{Down}a{Enter}", 0, "apple"},
        {fruit, "{End}a{Enter}", 0, "avocado"},
        {fruit, "{End}b{Enter}", 0, "banana"},
        {fruit, "av{Enter}", 0, "apricot"}, // no search by more than one letter
        {fruit, "x{Enter}", 0, "apple"},
        {fruit, "A{Enter}", 0, "apricot"},
        {mixed, "aA{Enter}", 0, "apricot"},
        {mixed, "1{Enter}", 0, "Apple"},
        {mixed, "c_2{Enter}", 0, "Cherry"},
        {with({"--notags"}, {"--menu", "Pick", "20", "50", "10", "apple", "Zed", "apricot", "Yak",
                             "banana", "Xray"}),
         "xaz{Enter}", 0, "apple"}, // --notags: the shown item's letter
    });
}

// A tag comes back exactly as it came in argv.
TEST_F(Whiptail, ListTagsComeBackAsTheyCame) {
    const std::vector<std::string> tags = {
        "--menu", "Pick", "15", "40", "4", "\xE6\x97\xA5\xE6\x9C\xAC", "Japan", "\xC3\xA9", "e"};
    check({
        {tags, "{Enter}", 0, "\xE6\x97\xA5\xE6\x9C\xAC"}, // 日本
        {tags, "{Down}{Enter}", 0, "\xC3\xA9"},           // é
        {{"--menu", "Pick", "15", "40", "4", "\xFF\xFE", "x", "b", "y"}, "{Enter}", 0, "\xFF\xFE"},
    });
}

TEST_F(Whiptail, YesNoButtons) {
    const std::vector<std::string> yesno = {"--yesno", "Proceed", "8", "40"};
    check({
        {yesno, "{Left}{Enter}", 0, ""},
        {yesno, "{Right}{Right}{Enter}", 1, ""},
        {yesno, "{Tab}{Tab}{Enter}", 0, ""},
        {yesno, "{Down}{Enter}", 1, ""},
        {yesno, " ", 0, ""},
    });
}

// The buttons as drawn: on the box's lower rows, the focused one in the highlight colour.
TEST_F(Whiptail, ButtonsAreDrawnOnTheLowerRows) {
    const fs::path shot = dir / "shot.txt";
    const Outcome r = run(with(alice, {"--ok-button", "Go", "--cancel-button", "Back", "--headless",
                                       "--keys", "{Tab}{Tab}", "--screenshot", shot.string()}));
    EXPECT_EQ(r.status, 3); // the keys ran out on the buttons
    const std::string screen = slurp(shot);
    EXPECT_NE(screen.find("║           < Go >  < Back >           ║"), std::string::npos) << screen;
}

// The gauge's bar fills as whiptail's does: the done part in white on red, the rest in white on
// blue (whiptail 0.52 in tmux: ESC[97m ESC[41m for the done cells, ESC[44m after them), here on
// the bar's 46 cells, 45 % * 46 = 20 of them done.
TEST_F(Whiptail, GaugeBarShowsTheDonePart) {
    const std::string red = "<span style=\"color:#ffffff;background-color:#aa0000\">";
    const std::string blue = "<span style=\"color:#ffffff;background-color:#0000aa\">";
    struct Case {
        std::string input, bar;
    } cases[] = {
        {"45\n", red + std::string(20, ' ') + "</span>" + blue + " 45%" + std::string(22, ' ')},
        {"100\n", red + std::string(21, ' ') + "100%" + std::string(21, ' ') + "</span>"},
        {"", blue + std::string(22, ' ') + "0%" + std::string(22, ' ') + "</span>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const fs::path shot = dir / "gauge.html";
        const Outcome r =
            run({"--gauge", "Copying", "8", "50", "0", "--headless", "--screenshot", shot.string()},
                &c.input);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string screen = slurp(shot);
        EXPECT_NE(screen.find(c.bar), std::string::npos) << screen;
    }
}

} // namespace
