// The pctext command end to end: headless runs, exit statuses, outputs and screenshots.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli.hpp"
#include "cli_run.hpp"
#include "pctext/screenshot.hpp"

namespace fs = std::filesystem;

namespace {

using namespace clitest;

struct Png {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    pctext::screenshot::Rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Png readPng(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Png out;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return out;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr);
    return out;
}

// Line `row` (1-based) of a .txt screenshot.
std::string row(const std::string& text, int n) {
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i < n && std::getline(in, line); ++i) {
    }
    return line;
}

TEST_F(Cli, InputPrintsTheTextAndEndsWithStatusZero) {
    const Outcome r = run({"input", "--headless", "--keys", "Alice{Enter}"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Alice\n");
    EXPECT_EQ(r.err, "");
    const Outcome tab =
        run({"input", "--headless", "--text", "Bob", "--keys", "by{Tab}{Enter}"}); // OK
    EXPECT_EQ(tab.status, 0) << tab.err;
    EXPECT_EQ(tab.out, "Bobby\n");
}

TEST_F(Cli, ExitKeysGiveTenPlusTheirPosition) {
    struct Case {
        const char* exitKeys;
        const char* keys;
        int status;
        const char* keyName;
    };
    const Case cases[] = {
        {"{Up}{Down}", "ab{Up}", 11, "{Up}"},       {"{Up}{Down}", "ab{Down}", 12, "{Down}"},
        {"Up,Down,F10", "ab{F10}", 13, "{F10}"},    {"{Up}", "ab{Enter}", 0, "{Enter}"},
        {"{Home}", "ab{Home}{Home}", 11, "{Home}"}, // ends only at the text's start
    };
    for (const Case& c : cases) {
        const fs::path key = dir / "key.txt", value = dir / "value.txt";
        const Outcome r = run({"input", "--headless", "--exit-keys", c.exitKeys, "--keys", c.keys,
                               "--output", value.string(), "--key-output", key.string()});
        EXPECT_EQ(r.status, c.status) << c.exitKeys << " " << c.keys << ": " << r.err;
        EXPECT_EQ(slurp(key), std::string(c.keyName) + "\n") << c.keys;
        EXPECT_EQ(slurp(value), "ab\n") << c.keys; // a result ends with a newline everywhere
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Cli, MaskedEntryIsNeverShownAndTheScreenshotIsTheLastSeen) {
    const fs::path frames = dir / "frames", final = dir / "final.txt";
    const Outcome r =
        run({"input", "--headless", "--masked", "--allowed", "0123456789", "--keys", "12x34{Enter}",
             "--frames", frames.string(), "--screenshot", final.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1234\n");
    EXPECT_EQ(r.err.find("1234"), std::string::npos);
    int seen = 0;
    for (const auto& f : fs::directory_iterator(frames)) {
        const std::string text = slurp(f.path());
        EXPECT_EQ(text.find_first_of("1234x"), std::string::npos) << f.path();
        ++seen;
    }
    EXPECT_EQ(seen, 6); // one screen per key wait
    EXPECT_TRUE(fs::exists(frames / "0006.txt"));
    EXPECT_NE(slurp(frames / "0006.txt").find("\u25A0\u25A0\u25A0\u25A0"), std::string::npos);

    // The screenshot is the screen as last seen: the masked field shows only its squares.
    EXPECT_EQ(slurp(final).find_first_of("1234x"), std::string::npos) << slurp(final);
    EXPECT_NE(slurp(final).find("\u25A0\u25A0\u25A0\u25A0"), std::string::npos) << slurp(final);
    const Outcome plain =
        run({"input", "--headless", "--keys", "Alice{Enter}", "--screenshot", final.string()});
    EXPECT_EQ(plain.status, 0);
    EXPECT_NE(slurp(final).find("Alice"), std::string::npos) << slurp(final);
}

TEST_F(Cli, BadOptionsGiveOneLineAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"input", "--max", "0"},
        {"input", "--max", "ten"},
        {"input", "--colour", "purple-on-blue"},
        {"input", "--exit-keys", "{Nope}"},
        {"input", "--row", "2"},
        {"input", "--row", "12", "--column", "2"},
        {"input", "--row", "12"},
        {"input", "--width", "80"},
        {"input", "--headless", "--keys", "{Bogus}"},
        {"input", "--headless", "--adapter", "tandy"},
        {"input", "--screenshot", "x.bmp"},
        {"input", "--keys", "a"}, // keys need --headless
        {"message"},
        {"message", "a", "b"},
        {"demo", "--frobnicate"},
        {"launch"},
        {},
    };
    for (const auto& args : cases) {
        const Outcome r = run(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(r.status, pctext::cli::exitUsage) << shown;
        EXPECT_FALSE(r.err.empty()) << shown;
        if (!args.empty() && args[0] != "launch") {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
        }
    }
}

TEST_F(Cli, HelpTellsEachCommand) {
    for (const char* command :
         {"demo", "message", "input", "password", "msgbox", "yesno", "infobox", "menu", "checklist",
          "radiolist", "gauge", "textbox", "form"}) {
        const Outcome r = run({command, "--help"});
        EXPECT_EQ(r.status, 0);
        const std::string listed = "\n  " + std::string(command) + " ";
        EXPECT_NE(run({"--help"}).out.find(listed), std::string::npos) << command;
        EXPECT_NE(r.out.find("usage: pctext"), std::string::npos) << command;
        EXPECT_NE(r.out.find("example"), std::string::npos) << command;
    }
}

TEST_F(Cli, KeysRunningOutIsAnErrorStop) {
    const fs::path shot = dir / "last.txt";
    const Outcome r = run({"input", "--headless", "--keys", "abc", "--screenshot", shot.string()});
    EXPECT_EQ(r.status, pctext::cli::exitStop);
    EXPECT_NE(r.err.find("key script"), std::string::npos);
    EXPECT_EQ(r.err.find("abc"), std::string::npos);
}

TEST_F(Cli, MessageWaitsForEnter) {
    const fs::path frames = dir / "frames", final = dir / "final.txt";
    const Outcome r =
        run({"message", "Backup finished.", "--colour", "white-on-red", "--headless", "--keys",
             "x{Esc}{Enter}", "--frames", frames.string(), "--screenshot", final.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string prompt = slurp(frames / "0001.txt");
    EXPECT_EQ(row(prompt, 25).substr(0, 34), "*** Backup finished.  Press ENTER:");
    EXPECT_TRUE(fs::exists(frames / "0003.txt")); // x and Esc are dropped
    // The screenshot shows the prompt as the user last saw it, before Enter gave the rows back.
    EXPECT_EQ(row(slurp(final), 25).substr(0, 34), "*** Backup finished.  Press ENTER:");
}

TEST_F(Cli, DemoScreensRenderHeadless) {
    const fs::path frames = dir / "frames", final = dir / "final.png";
    const Outcome r = run({"demo", "--headless", "--keys", "1Alice{Tab}555x1234{Down}{Esc}{Esc}",
                           "--frames", frames.string(), "--screenshot", final.string()});
    ASSERT_EQ(r.status, 0) << r.err;

    // The form as it stood when Escape left it (the last wait inside the form).
    std::vector<fs::path> shots;
    for (const auto& f : fs::directory_iterator(frames)) shots.push_back(f.path());
    std::sort(shots.begin(), shots.end());
    ASSERT_GE(shots.size(), 4u);
    const Png form = readPng(shots[shots.size() - 2]);
    ASSERT_EQ(form.width, 720);
    ASSERT_EQ(form.height, 400);
    const auto& palette = pctext::screenshot::palette();
    // Cell (row, column) spans x 9(c-1)..9c-1, y 16(r-1)..16r-1; its last pixel row is blank for
    // letters, so it shows the background.
    auto background = [](const Png& p, int line, int c) {
        return p.at(9 * (c - 1), 16 * line - 1);
    };
    EXPECT_EQ(background(form, 1, 2), palette[7]);   // title bar: light grey
    EXPECT_EQ(background(form, 12, 30), palette[7]); // phone field
    EXPECT_EQ(background(form, 10, 20), palette[1]); // window inside: blue
    EXPECT_EQ(background(form, 25, 1), palette[7]);  // help line

    // The text screenshot of the same wait says what the form holds.
    const fs::path text = dir / "form.txt";
    const Outcome again = run({"demo", "--headless", "--keys", "1Alice{Tab}555x1234{Down}",
                               "--screenshot", text.string()});
    EXPECT_EQ(again.status, pctext::cli::exitStop); // the keys end inside the form
    const std::string screen = slurp(text);
    EXPECT_NE(row(screen, 9).find("Customer"), std::string::npos) << screen;
    EXPECT_NE(row(screen, 11).find("Name   Alice"), std::string::npos) << screen;
    EXPECT_NE(row(screen, 12).find("Phone  5551234 "), std::string::npos) << screen;

    // Back on the menu before quitting: the bar on the form's item.
    const Png menu = readPng(shots.back());
    EXPECT_EQ(background(menu, 5, 6), palette[3]); // the selected menu item: cyan
    EXPECT_EQ(background(menu, 6, 6), palette[1]); // the next one: blue
}

// Keys that run out while stacked windows are open: the stop says so, and the screenshot shows
// the windows as they stood (closing them must not trip over their own stack).
TEST_F(Cli, DemoKeysRunningOutAmongWindows) {
    const fs::path text = dir / "cascade.txt";
    const Outcome r = run({"demo", "--headless", "--keys", "2x", "--screenshot", text.string()});
    EXPECT_EQ(r.status, pctext::cli::exitStop);
    EXPECT_NE(r.err.find("the key script ran out"), std::string::npos) << r.err;
    const std::string screen = slurp(text);
    EXPECT_NE(row(screen, 3).find("Window 1"), std::string::npos) << screen;
    EXPECT_NE(row(screen, 6).find("Window 2"), std::string::npos) << screen;
}

// A result is written to its end or the run fails: never status 0 with the value lost.
TEST_F(Cli, ResultsThatCannotBeWrittenAreAnErrorStop) {
    struct Case {
        const char* script;
        const char* message; // part of the one line on standard error
    };
    const Case cases[] = {
        {"$PCTEXT input --headless --keys 'a{Enter}' >/dev/full", "standard output"},
        {"$PCTEXT input --headless --keys 'a{Enter}' --output /dev/full", "/dev/full"},
        {"$PCTEXT input --headless --keys 'a{Enter}' --key-output /dev/full", "/dev/full"},
        {"$PCTEXT input --headless --keys 'a{Enter}' --output-fd 7", "descriptor 7"},
        {"$PCTEXT input --headless --keys 'a{Enter}' --output-fd 7 7>/dev/full", "descriptor 7"},
        {"$PCTEXT --inputbox x 8 40 --headless --keys 'a{Enter}' --output-fd 3 3>/dev/full",
         "descriptor 3"},
    };
    for (const Case& c : cases) {
        const Outcome r = shell("exec 2>&1; " + std::string(c.script) + "; echo \"status $?\"");
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find("status 3"), std::string::npos) << c.script << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << c.script << "\n" << r.out;
    }
}

// Files asked for on the command line: no folder is made where its parent does not exist.
TEST_F(Cli, OutputPathsThatCannotBeWrittenGiveStatusThree) {
    const fs::path missing = dir / "missing";
    const std::vector<std::vector<std::string>> cases = {
        {"--screenshot", (missing / "last.png").string()},
        {"--frames", (missing / "frames").string()},
        {"--record", (missing / "run.cast").string()},
        {"--record", (missing / "run.gif").string()},
        {"--output", (missing / "value.txt").string()},
    };
    for (const auto& extra : cases) {
        std::vector<std::string> args = {"input", "--headless", "--keys", "a{Enter}"};
        args.insert(args.end(), extra.begin(), extra.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, pctext::cli::exitStop) << extra[0] << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(missing.string()), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(missing)) << extra[0];
        EXPECT_EQ(r.out, "");
    }
    // A folder for the frames is made when its parent exists.
    const Outcome made =
        run({"input", "--headless", "--keys", "a{Enter}", "--frames", (dir / "f").string()});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(fs::exists(dir / "f" / "0002.png"));
}

// A masked entry is never written to a terminal: status 4, advice on standard error, and the
// terminal receives nothing. To a pipe or a file it is delivered as usual.
TEST_F(Cli, MaskedEntryIsWithheldFromATerminal) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string tty = ::ptsname(master);
    struct Case {
        std::string script;
        int status;
        std::string out;
        bool adviceToFile = true; // else standard error is the terminal itself
    };
    const std::string keys = " --headless --keys 's3cret{Enter}'";
    const Case cases[] = {
        {"$PCTEXT password" + keys + " >" + tty, 4, ""},
        // Refused before any key is asked for (no key script: a key wait would be an error stop).
        {"$PCTEXT password --headless >" + tty, 4, ""},
        {"$PCTEXT input --masked" + keys + " >" + tty, 4, ""},
        {"$PCTEXT password" + keys + " --output " + tty, 4, ""},
        {"$PCTEXT --passwordbox PIN 8 40" + keys + " 2>" + tty, 4, "", false},
        {"$PCTEXT password" + keys + " | cat", 0, "s3cret\n"},
        {"v=$($PCTEXT --passwordbox PIN 8 40" + keys + " 3>&1 1>&2 2>&3); echo \"$v\"", 0,
         "s3cret\n"},
        {"$PCTEXT input" + keys + " >" + tty + "; echo", 0, "\n"}, // not masked: written
    };
    for (const Case& c : cases) {
        const std::string advice = (dir / "advice").string();
        const Outcome r = shell(c.adviceToFile ? c.script + " 2>" + quote(advice) : c.script);
        EXPECT_EQ(r.status, c.status) << c.script;
        EXPECT_EQ(r.out, c.out) << c.script;
        if (c.status == pctext::cli::exitWithheld && c.adviceToFile) {
            EXPECT_NE(slurp(advice).find("=$(pctext"), std::string::npos) << slurp(advice);
            EXPECT_EQ(slurp(advice).find("s3cret"), std::string::npos);
        }
    }
    // What reached the terminal: the unmasked entry's value once, nothing of the masked ones.
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    std::string seen;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(master, buffer, sizeof buffer)) > 0)
        seen.append(buffer, static_cast<std::size_t>(n));
    ::close(master);
    EXPECT_NE(seen.find("s3cret"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("s3cret"), seen.rfind("s3cret")) << seen;
    EXPECT_NE(seen.find("3>&1 1>&2 2>&3"), std::string::npos) << seen; // whiptail's advice
}

// whiptail's command lines with only the program's name changed, and the same dialogs in the
// command form: results and statuses as documented (whiptail's form writes to standard error).
TEST_F(Cli, WhiptailCommandLinesGiveTheDocumentedResults) {
    struct Case {
        const char* script;
        const char* out; // "status:captured" as the script echoes it
    };
    const Case cases[] = {
        {"v=$($PCTEXT --title T --inputbox Name? 8 40 Bob --headless --keys '{End}by{Enter}' "
         "3>&1 1>&2 2>&3); echo \"$?:$v\"",
         "0:Bobby\n"},
        {"v=$($PCTEXT --inputbox Name? 8 40 --headless --keys 'x{Enter}' 2>/dev/null); "
         "echo \"$?:$v\"",
         "0:\n"}, // standard output stays empty in whiptail's form
        {"v=$($PCTEXT --inputbox Name? 8 40 --output-fd 1 --headless --keys 'x{Enter}'); "
         "echo \"$?:$v\"",
         "0:x\n"},
        {"v=$($PCTEXT input Name? 8 40 Al --headless --keys '{End}i{Enter}'); echo \"$?:$v\"",
         "0:Ali\n"},
        {"v=$($PCTEXT --passwordbox PIN 8 40 --headless --keys '42{Enter}' 3>&1 1>&2 2>&3); "
         "echo \"$?:$v\"",
         "0:42\n"},
        {"v=$($PCTEXT --inputbox 'Line one\\nline two' 0 0 --headless --keys 'q{Enter}' "
         "3>&1 1>&2 2>&3); echo \"$?:$v\"",
         "0:q\n"},
        {"$PCTEXT --msgbox Hi 8 40 --headless --keys '{Enter}'; echo $?", "0\n"},
        {"$PCTEXT --msgbox Hi 8 40 --headless --keys '{Esc}'; echo $?", "255\n"},
        {"$PCTEXT --yesno Proceed? 8 40 --headless --keys y && echo yes", "yes\n"},
        {"$PCTEXT --defaultno --yesno Go? 8 40 --headless --keys '{Enter}' || echo \"no $?\"",
         "no 1\n"},
        {"$PCTEXT --infobox Working 8 40 --headless; echo $?", "0\n"},
        {"v=$($PCTEXT --title Fruit --menu Choose: 15 40 4 a Apple b Banana --headless --keys "
         "'{Down}{Enter}' 3>&1 1>&2 2>&3); echo \"$?:$v\"",
         "0:b\n"},
        {"v=$($PCTEXT menu Choose: 15 40 4 a Apple b Banana --headless --keys '{Esc}'); "
         "echo \"$?:$v\"",
         "255:\n"},
        {"v=$($PCTEXT --checklist Pick: 15 40 4 a A ON b B OFF c C ON --headless --keys "
         "'{Enter}' 3>&1 1>&2 2>&3); echo \"$?:$v\"",
         "0:\"a\" \"c\"\n"},
        {"v=$($PCTEXT --separate-output --checklist Pick: 15 40 4 a A ON b B OFF c C ON "
         "--headless --keys '{Enter}' 3>&1 1>&2 2>&3); echo \"$?:$v\"",
         "0:a\nc\n"},
        {"v=$($PCTEXT --radiolist Pick: 15 40 4 a A OFF b B ON --headless --keys '{Enter}' "
         "3>&1 1>&2 2>&3); echo \"$?:$v\"",
         "0:b\n"},
        {"$PCTEXT --version", "pctext 0.1\n"},
        {"$PCTEXT --title T --version", "pctext 0.1\n"},
        {"$PCTEXT --title T 2>/dev/null; echo \"$?\"", "2\n"},    // no box option
        {"$PCTEXT --inputbox x 2>/dev/null; echo \"$?\"", "2\n"}, // HEIGHT and WIDTH missing
        {"$PCTEXT --inputbox x 8 40 --frobnicate 2>&1 | grep -c frobnicate", "1\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = shell(c.script);
        EXPECT_EQ(r.out, c.out) << c.script;
    }
}

// The screen's code page from the locale, PCTEXT_CODEPAGE and --codepage: the letters on the
// screen and the results, byte for byte as the script wrote them.
TEST_F(Cli, TheLocaleOrAnOptionChoosesTheScreensCodePage) {
    const std::string shot = (dir / "shot.txt").string();
    const std::string menu = " menu 'Город?' 12 40 3 Москва столица Киев город --headless --keys "
                             "'{Down}{Enter}' --screenshot " +
                             shot;
    const std::string polish = " menu 'Miasto?' 12 40 3 Łódź łódzkie Kraków małopolskie "
                               "--headless --keys '{Down}{Enter}' --screenshot " +
                               shot;
    const std::string shown = "; echo \"$?:$v\"; grep -c ";
    struct Case {
        std::string script;
        const char* out;
    };
    const Case cases[] = {
        {"v=$(LC_ALL= LC_CTYPE= LANG=ru_RU.UTF-8 $PCTEXT" + menu + ")" + shown +
             "'Москва  столица' " + shot,
         "0:Киев\n1\n"},
        {"v=$(LC_ALL= LC_CTYPE=uk_UA.UTF-8 LANG=C $PCTEXT" + menu + ")" + shown + "'Город?' " +
             shot,
         "0:Киев\n1\n"},
        {"v=$(LC_ALL=pl_PL.UTF-8 LANG=ru_RU.UTF-8 $PCTEXT" + polish + ")" + shown +
             "'Łódź    łódzkie' " + shot,
         "0:Kraków\n1\n"},
        {"v=$(LC_ALL=C PCTEXT_CODEPAGE=cp866 $PCTEXT" + menu + ")" + shown + "'Киев    город' " +
             shot,
         "0:Киев\n1\n"},
        {"v=$(LC_ALL=ru_RU.UTF-8 PCTEXT_CODEPAGE=437 $PCTEXT" + polish + " --codepage 852)" +
             shown + "'Kraków  małopolskie' " + shot,
         "0:Kraków\n1\n"},
        {"v=$(LC_ALL=el_GR.UTF-8 $PCTEXT menu Πόλη 12 40 3 Αθήνα Αττική Πάτρα Αχαΐα --headless "
         "--keys '{Down}{Enter}' --screenshot " +
             shot + ")" + shown + "'Αθήνα  Αττική' " + shot,
         "0:Πάτρα\n1\n"},
        {"v=$(LC_ALL=tr_TR.UTF-8 $PCTEXT menu Şehir 12 40 3 İstanbul Boğaziçi İzmir Ege --headless "
         "--keys '{Down}{Enter}' --screenshot " +
             shot + ")" + shown + "'İstanbul  Boğaziçi' " + shot,
         "0:İzmir\n1\n"},
        // Typed letters are the page's: one it lacks (ż on 866) is refused.
        {"v=$(LC_ALL=pl_PL.UTF-8 $PCTEXT input 'Imię?' 8 40 'Łódź ' --headless --keys "
         "'żółć{Enter}'); echo \"$?:$v\"",
         "0:Łódź żółć\n"},
        {"v=$(LC_ALL=ru_RU.UTF-8 $PCTEXT input 'Имя?' 8 40 a --headless --keys 'Жżя{Enter}'); "
         "echo \"$?:$v\"",
         "0:aЖя\n"},
        // A letter that a byte-wise wrap cut (as debconf does) shows whole at the line's end,
        // or in its word again where the wrap took one of its bytes for a blank.
        {"LC_ALL=pl_PL.UTF-8 $PCTEXT msgbox \"$(printf 'miast reprezentuj\\304\\n\\205cych "
         "strefy')\" 10 40 --headless --keys '{Enter}' --screenshot " +
             shot + "; grep -c -e 'reprezentują *║' -e '║ cych strefy' " + shot,
         "2\n"},
        {"LC_ALL=pl_PL.UTF-8 $PCTEXT msgbox \"$(printf 'miast reprezentuj\\304\\ncych strefy')\" "
         "10 40 --headless --keys '{Enter}' --screenshot " +
             shot + "; grep -c 'miast reprezentujących strefy' " + shot,
         "1\n"},
        {"LC_ALL=cs_CZ.UTF-8 $PCTEXT msgbox \"$(printf 'ulice \\305\\nkoda')\" 10 40 --headless "
         "--keys '{Enter}' --screenshot " +
             shot + "; grep -c 'ulice Škoda' " + shot,
         "1\n"},
        {"LC_ALL=C PCTEXT_CODEPAGE=1251 $PCTEXT --msgbox Hi 8 40 --headless; echo $?", "2\n"},
        {"LC_ALL=C $PCTEXT --msgbox Hi 8 40 --headless --codepage koi8; echo $?", "2\n"},
        {"LC_ALL=C $PCTEXT --msgbox Hi 8 40 --headless --codepage; echo $?", "2\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = shell(c.script);
        EXPECT_EQ(r.out, c.out) << c.script << "\n" << slurp(shot);
        fs::remove(shot);
    }
}

// A text too long for the screen is wrapped, and its rows cut at the screen: never refused.
TEST_F(Cli, LongTextsAreWrappedOnTheScreen) {
    const fs::path shot = dir / "shot.txt";
    const std::string text = "Line one\\nAnd a second line that is much longer than the box is "
                             "wide, so that it wraps at a blank";
    const Outcome r = run({"input", text, "0", "40", "--headless", "--keys", "{Enter}",
                           "--screenshot", shot.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string screen = slurp(shot);
    EXPECT_NE(screen.find("Line one "), std::string::npos) << screen;
    // A box 40 wide holds lines of 36: the text breaks at the last blank that fits.
    EXPECT_NE(screen.find("And a second line that is much "), std::string::npos) << screen;
    EXPECT_EQ(screen.find("much longer"), std::string::npos) << screen;
    EXPECT_NE(screen.find("longer than the box is wide, so that "), std::string::npos) << screen;
    EXPECT_NE(screen.find("it wraps at a blank"), std::string::npos) << screen;
}

TEST(Colours, NumbersAndNames) {
    using pctext::cli::parseColour;
    struct Case {
        const char* text;
        int value;
    };
    const Case good[] = {{"31", 31},
                         {"0x1F", 0x1F},
                         {"0X4f", 0x4F},
                         {"white-on-blue", 0x1F},
                         {"yellow-on-red", 0x4E},
                         {"lightblue", 9},
                         {"light-blue-on-black", 9},
                         {"darkgrey-on-grey", 0x78},
                         {"blink-white-on-red", 0xCF},
                         {"black-on-light-grey", 0x70},
                         {"255", 255}};
    for (const Case& c : good) EXPECT_EQ(parseColour(c.text), c.value) << c.text;
    for (const char* bad :
         {"", "256", "-1", "0x", "purple", "white-on-yellow", "white-on-", "on-blue", "12x"})
        EXPECT_THROW(parseColour(bad), pctext::cli::UsageError) << bad;
}

} // namespace
