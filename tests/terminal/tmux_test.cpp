// The example host under tmux, a real terminal emulator: after every step of a key script the
// pane shows, cell by cell in characters and colours, what the emulated PC's video memory holds
// after the same keys, and the cursor stands where the BIOS keeps it.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "demo.hpp"
#include "pctext/console.hpp"
#include "pctext/cp437.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"
#include "platform/terminal/render.hpp"
#include "scenario.hpp"
#include "tmux.hpp"
#include "vterm_screen.hpp"

using namespace pctext;
using pctext::terminal::Caps;
using pctext::terminal::ColourMode;
using pctext::terminal::test::Look;

namespace {

constexpr int rows = 25, columns = 80;
using namespace tmuxtest;

// ---- The same keys on the emulated PC -----------------------------------------------------------

struct Snapshot {
    std::vector<std::uint8_t> video; // rows x columns cells, character then attribute
    platform::Cursor cursor;
    std::string dump;
};

Snapshot snap() {
    Snapshot s{{}, platform::cursor(), emulator::screenDump()};
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            const std::uint16_t cell = emulator::cell(r, c);
            s.video.push_back(static_cast<std::uint8_t>(cell & 0xFF));
            s.video.push_back(static_cast<std::uint8_t>(cell >> 8));
        }
    return s;
}

// The screen at each wait for a key that begins a step: before step 0, after step 0, ...
std::vector<Snapshot> emulatedSteps(const std::function<void()>& program,
                                    const std::vector<std::string>& steps) {
    emulator::powerCycle();
    std::vector<Snapshot> shots;
    std::size_t next = 0;
    emulator::onKeyWait([&] {
        if (emulator::scriptedKeysLeft() != 0) return;
        shots.push_back(snap());
        if (next < steps.size()) emulator::scriptKeys(emulator::parseKeys(steps[next++]));
    });
    program();
    emulator::onKeyWait({});
    return shots;
}

// ---- Comparing ----------------------------------------------------------------------------------

// Empty when the pane shows the snapshot, else the first differences and both screens.
std::string differences(const Grid& pane, const Snapshot& want, const Caps& caps) {
    std::string report;
    int shown = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const std::size_t at = static_cast<std::size_t>(2 * (r * columns + c));
            const Look w = terminal::test::expected(want.video[at], want.video[at + 1], caps);
            const Look& g = pane.at(r, c);
            if (w == g) continue;
            if (shown++ < 5) {
                char line[200];
                std::snprintf(line, sizeof line,
                              "row %d column %d: want U+%04X fg %X bg %X blink %d, tmux shows "
                              "U+%04X fg %X bg %X blink %d\n",
                              r + 1, c + 1, static_cast<unsigned>(w.character), w.foreground,
                              w.background, w.blink, static_cast<unsigned>(g.character),
                              g.foreground, g.background, g.blink);
                report += line;
            }
        }
    if (shown == 0) return {};
    return report + "emulated PC:\n" + want.dump + "tmux:\n" + gridText(pane);
}

// The one child of the pane's shell: the host.
std::string hostOf(const std::string& shell) {
    std::ifstream in("/proc/" + shell + "/task/" + shell + "/children");
    std::string pid;
    in >> pid;
    return pid;
}

// Is the process asleep in its wait for a key: a read of the terminal, or a poll with no
// time-out? Unknown (nullopt) where /proc does not tell.
std::optional<bool> waitsForKey(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/syscall");
    std::string number;
    if (!(in >> number)) return std::nullopt;
    if (number == "running") return false;
    std::vector<unsigned long long> args;
    for (std::string a; args.size() < 3 && in >> a;)
        args.push_back(std::strtoull(a.c_str(), nullptr, 0));
    if (args.size() < 3) return false;
    const long call = std::strtol(number.c_str(), nullptr, 10);
    if (call == SYS_read) {
        std::error_code error;
        const std::string file =
            std::filesystem::read_symlink("/proc/" + pid + "/fd/" + std::to_string(args[0]), error)
                .string();
        return file == "/dev/tty" || file.rfind("/dev/pts/", 0) == 0;
    }
    if (call == SYS_ppoll) return args[2] == 0;
#ifdef SYS_poll
    if (call == SYS_poll) return static_cast<int>(args[2]) == -1;
#endif
    return false;
}

struct Case {
    const char* name;
    ColourMode colour;
    const char* colourTerm; // COLORTERM in the pane
    bool asXterm;           // TERM=xterm-256color and no TMUX: the pane cannot tell it is tmux
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class TmuxForm : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
        caps.colour = GetParam().colour;
        caps.utf8 = true;
    }
    void TearDown() override { emulator::onKeyWait({}); }

    // Waits until the pane shows `want` with the cursor in its place and the host waits for a
    // key; the difference when the deadline passes first.
    std::string settle(const Snapshot& want, double limit = 15) {
        const double end = seconds() + limit;
        double matchedSince = -1;
        std::string last;
        for (;;) {
            const Grid pane = parseCapture(tmux.capture());
            last = differences(pane, want, caps);
            std::istringstream state(
                tmux.display("#{cursor_x} #{cursor_y} #{cursor_flag} #{pane_pid}"));
            int x = -1, y = -1, shown = -1;
            std::string pid;
            state >> x >> y >> shown >> pid;
            const bool cursorRight =
                shown == (want.cursor.visible ? 1 : 0) &&
                (!want.cursor.visible || (y + 1 == want.cursor.row && x + 1 == want.cursor.column));
            if (last.empty() && !cursorRight) {
                last = "the cursor: want row " + std::to_string(want.cursor.row) + " column " +
                       std::to_string(want.cursor.column) +
                       (want.cursor.visible ? " shown" : " hidden") + ", tmux has row " +
                       std::to_string(y + 1) + " column " + std::to_string(x + 1) +
                       (shown == 1 ? " shown" : " hidden");
            }
            if (last.empty()) {
                const std::optional<bool> waiting = waitsForKey(hostOf(pid));
                if (waiting.value_or(false)) return {};
                // Where /proc cannot tell, a screen unchanged for a second stands for the wait.
                if (!waiting) {
                    if (matchedSince < 0) matchedSince = seconds();
                    if (seconds() - matchedSince > 1.0) return {};
                }
            } else {
                matchedSince = -1;
            }
            if (seconds() > end) return last.empty() ? "the host never waited for a key" : last;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The pane's command: the example host run by `shell` ("$0" is the host) under this case's
    // environment.
    std::vector<std::string> hostCommand(const char* shell) const {
        std::vector<std::string> command = {"/usr/bin/env", "-u",        "PCTEXT_DISPLAY",
                                            "-u",           "COLORTERM", "LC_ALL=C.UTF-8"};
        if (GetParam().colourTerm)
            command.push_back(std::string("COLORTERM=") + GetParam().colourTerm);
        if (GetParam().asXterm) {
            command.insert(command.begin() + 1, {"-u", "TMUX"});
            command.push_back("TERM=xterm-256color");
        }
        command.insert(command.end(), {"/bin/sh", "-c", shell, TERMINAL_HOST});
        return command;
    }
    // The pane's text once the shell has written its "status " line (or after 15 seconds).
    std::string awaitStatus() const {
        const double end = seconds() + 15;
        std::string text;
        auto ended = [&] {
            text = gridText(parseCapture(tmux.capture()));
            return text.find("status ") != std::string::npos;
        };
        while (!ended() && seconds() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return text;
    }

    Caps caps;
    Tmux tmux;
};

// Text typed, the fields moved between, Enter on to the next field and on the last one the
// message, its Enter (which closes the form), and a help window opened and closed.
const std::vector<std::string> steps = {
    "Ali",         "{Down}",  "Paros{Backspace}{Backspace}is",
    "{Up}{End}ce", "{Enter}", "{Left}{Left}{Home}{Delete}p",
    "{Enter}",     "{Enter}", "w",
    "w",           "q",
};

TEST_P(TmuxForm, PaneShowsVideoMemoryAtEveryStep) {
    const std::vector<Snapshot> want = emulatedSteps([] { scenario::run("form"); }, steps);
    ASSERT_EQ(want.size(), steps.size()) << "the form did not wait for every step's keys";

    // The pane's shell shows the terminal's settings before and after the host, and its status.
    ASSERT_TRUE(tmux.start(hostCommand("echo \"before $(stty -g | cksum)\"; \"$0\" form; echo "
                                       "\"status $? after $(stty -g | cksum)\"; exec cat")));
    ASSERT_EQ(tmux.display("#{pane_width}x#{pane_height}"), "80x25");

    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string wrong = settle(want[i]);
        ASSERT_TRUE(wrong.empty())
            << "before step " << i << " (after " << (i ? steps[i - 1] : "the start") << "):\n"
            << wrong;
        if (i == 0) {
            // Colours and glyphs that a mapping could get wrong as a whole: the desktop's dark
            // grey and brown words, the double frame and its dark grey shadow.
            const Grid pane = parseCapture(tmux.capture());
            const bool exact = caps.colour == ColourMode::Truecolour;
            const Look grey = pane.at(2, 1), brown = pane.at(2, 13);
            EXPECT_EQ(grey.character, U'd');
            EXPECT_EQ(grey.foreground, exact ? rgb | 0x555555 : 8u);
            EXPECT_EQ(brown.character, U'b');
            EXPECT_EQ(brown.foreground, exact ? rgb | 0xAA5500 : 3u);
            EXPECT_EQ(pane.at(7, 19).character, U'\u2554');
            EXPECT_EQ(pane.at(7, 59).character, U'\u2557');
            EXPECT_EQ(pane.at(15, 19).character, U'\u255A');
            EXPECT_EQ(pane.at(7, 25).character, U'\u2550');
            EXPECT_EQ(pane.at(11, 19).character, U'\u2551');
            const Look shadow = pane.at(11, 61); // a desktop letter under the shadow
            EXPECT_EQ(shadow.character, U'M');
            EXPECT_EQ(shadow.foreground, exact ? rgb | 0x555555 : 8u);
            EXPECT_EQ(shadow.background, exact ? rgb | 0x000000 : 0u);
        }
        if (steps[i] == "w" && i > 0 && steps[i - 1] == "w") {
            // The help window is open: a single frame on brown.
            const Grid pane = parseCapture(tmux.capture());
            EXPECT_EQ(pane.at(3, 43).character, U'\u250C');
            EXPECT_EQ(pane.at(8, 73).character, U'\u2518');
            EXPECT_EQ(pane.at(5, 46).background,
                      caps.colour == ColourMode::Truecolour ? rgb | 0xAA5500 : 3u);
        }
        tmux.send(steps[i]);
    }

    // q ends the host: the pane is back on its main screen with the cursor shown and the
    // terminal's settings as they were.
    const std::string text = awaitStatus();
    ASSERT_NE(text.find("status "), std::string::npos) << "q did not end the host:\n" << text;
    EXPECT_EQ(tmux.display("#{alternate_on} #{cursor_flag}"), "0 1");
    std::istringstream lines(text);
    std::string before, after, status;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word, value;
        words >> word;
        if (word == "before") words >> before;
        if (word == "status") words >> status >> word >> after;
    }
    EXPECT_EQ(status, "0");
    EXPECT_FALSE(before.empty()) << text;
    EXPECT_EQ(after, before) << "the terminal's settings were not restored";
    EXPECT_EQ(text.find("Sign in"), std::string::npos) << "the PC screen is still shown:\n" << text;
}

// The widget layer in a real terminal: a menu's bar moved and picked, a form's fields filled in
// and moved between, accepted with F10, the message box, and Quit by its hot key.
const std::vector<std::string> widgetSteps = {
    "{Down}", "{Up}", "{Enter}", "Ali", "{Tab}", "Paris", "{Up}{End}ce", "{F10}", "{Enter}", "q",
};

TEST_P(TmuxForm, WidgetsShowVideoMemoryAtEveryStep) {
    const std::vector<Snapshot> want = emulatedSteps([] { scenario::run("widgets"); }, widgetSteps);
    ASSERT_EQ(want.size(), widgetSteps.size()) << "the widgets did not wait for every step's keys";
    // What the emulated PC shows at three of the steps: the bar on Quit, the form, the box.
    EXPECT_NE(want[1].dump.find("Quit"), std::string::npos);
    EXPECT_NE(want[3].dump.find("Sign in"), std::string::npos);
    EXPECT_NE(want[8].dump.find("Thank you, Alice of Paris"), std::string::npos) << want[8].dump;

    ASSERT_TRUE(tmux.start(hostCommand("\"$0\" widgets; echo \"status $?\"; exec cat")));
    for (std::size_t i = 0; i < widgetSteps.size(); ++i) {
        const std::string wrong = settle(want[i]);
        ASSERT_TRUE(wrong.empty())
            << "before step " << i << " (after " << (i ? widgetSteps[i - 1] : "the start") << "):\n"
            << wrong;
        tmux.send(widgetSteps[i]);
    }
    const std::string text = awaitStatus();
    ASSERT_NE(text.find("status "), std::string::npos) << "q did not end the widgets:\n" << text;
    EXPECT_NE(text.find("status 0"), std::string::npos) << text;
    EXPECT_EQ(tmux.display("#{alternate_on} #{cursor_flag}"), "0 1");
}

// A gauge shows while the host works without calling pctext (no key wait presents it).
TEST_P(TmuxForm, AGaugeShowsWhileTheHostWorks) {
    ASSERT_TRUE(tmux.start(hostCommand("\"$0\" gauge; echo \"status $?\"; exec cat")));
    const double end = seconds() + 2.5;
    std::string text;
    while (seconds() < end) {
        text = gridText(parseCapture(tmux.capture()));
        if (text.find("50%") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(text.find("50%"), std::string::npos) << text;
    EXPECT_NE(text.find("file 1 of 2"), std::string::npos) << text;
    EXPECT_NE(awaitStatus().find("status 0"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Colours, TmuxForm,
                         ::testing::Values(Case{"sixteen", ColourMode::Sixteen, nullptr, false},
                                           Case{"truecolour", ColourMode::Truecolour, "truecolor",
                                                false},
                                           Case{"as_xterm", ColourMode::Sixteen, nullptr, true}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace

// ---- Terminals of other sizes -------------------------------------------------------------------

namespace {

struct Size {
    int columns, rows;
};

struct Origin {
    int row = 0, column = 0;
    bool operator==(const Origin&) const = default;
};

// The origin of the view of video memory that the pane shows cell by cell from `place` on (beyond
// the PC screen the terminal's own blank), if there is one.
std::optional<Origin> shownView(const Grid& pane, const Snapshot& want, Size size, const Caps& caps,
                                Origin place) {
    const int viewRows = std::min(rows, size.rows), viewColumns = std::min(columns, size.columns);
    const Look blank{U' ', 0, defaultColour, false, false, false};
    for (int r = 0; r < size.rows; ++r)
        for (int c = 0; c < size.columns; ++c) {
            const bool inView = r >= place.row && r < place.row + viewRows && c >= place.column &&
                                c < place.column + viewColumns;
            if (!inView && !(pane.at(r, c) == blank)) return std::nullopt;
        }
    for (int o = 0; o <= rows - viewRows; ++o)
        for (int p = 0; p <= columns - viewColumns; ++p) {
            bool same = true;
            for (int r = 0; r < viewRows && same; ++r)
                for (int c = 0; c < viewColumns && same; ++c) {
                    const std::size_t at =
                        static_cast<std::size_t>(2 * ((r + o) * columns + c + p));
                    same = terminal::test::expected(want.video[at], want.video[at + 1], caps) ==
                           pane.at(r + place.row, c + place.column);
                }
            if (same) return Origin{o, p};
        }
    return std::nullopt;
}

// The pane shows a view of video memory, with the shown cursor in its place; `now` is the
// view's origin. Empty when it does. (Where the view must be is checked at the prompt: between
// two waits for a key a shown cursor may pass where the snapshots do not tell.)
std::string viewBroken(const Tmux& tmux, const Snapshot& want, Size size, Origin& now,
                       const Caps& caps, Origin place) {
    const Grid pane = parseCapture(tmux.capture(), size.rows, size.columns);
    const std::optional<Origin> o = shownView(pane, want, size, caps, place);
    if (!o) return "the pane shows no view of video memory:\n" + gridText(pane);
    now = *o;
    const bool shown = want.cursor.visible;
    const int cr = want.cursor.row - 1, cc = want.cursor.column - 1;
    std::istringstream state(tmux.display("#{cursor_x} #{cursor_y} #{cursor_flag}"));
    int x = -1, y = -1, flag = -1;
    state >> x >> y >> flag;
    if (flag != (shown ? 1 : 0) ||
        (shown && (y != cr - now.row + place.row || x != cc - now.column + place.column)))
        return "the cursor is not where it should be";
    return {};
}

// Waits until the program in the pane sleeps in its wait for a key (keys sent earlier could
// come during a tone, and GETKEY drops what was typed before it). Where /proc cannot tell, a
// second.
void awaitKeyWait(const Tmux& tmux) {
    const double end = seconds() + 10;
    while (seconds() < end) {
        const std::optional<bool> waiting = waitsForKey(hostOf(tmux.display("#{pane_pid}")));
        if (!waiting) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            return;
        }
        if (*waiting) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct SizedRun {
    const char* name;
    Size size;
    bool demo;       // the showcase, else pctext message
    int resizeAfter; // the step after which the pane is resized, or -1
    Size resized;
};

void PrintTo(const SizedRun& r, std::ostream* os) {
    *os << r.name;
}

constexpr const char* messageText =
    "The message prompt: it beeps, waits for Enter and gives the screen back.";

class TmuxSize : public ::testing::TestWithParam<SizedRun> {};

TEST_P(TmuxSize, PaneShowsTheDocumentedViewAtEveryStep) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    const SizedRun& run = GetParam();
    // The menu down to the message prompt, the prompt answered, down to Quit and Enter.
    const std::vector<std::string> keys =
        run.demo ? std::vector<std::string>{"{Down}",  "{Down}", "{Enter}",
                                            "{Enter}", "{Down}", "{Enter}"}
                 : std::vector<std::string>{"{Enter}"};
    const std::vector<Snapshot> want = emulatedSteps(
        [&] {
            if (run.demo) {
                demo::run();
            } else {
                console::locate(std::nullopt, std::nullopt, 0);
                MESSAGE(messageText, 0x4F);
            }
        },
        keys);
    ASSERT_EQ(want.size(), keys.size());

    Tmux tmux;
    std::vector<std::string> command = {"/usr/bin/env",
                                        "-u",
                                        "PCTEXT_DISPLAY",
                                        "-u",
                                        "COLORTERM",
                                        "LC_ALL=C.UTF-8",
                                        "/bin/sh",
                                        "-c",
                                        "\"$@\"; echo \"status $?\"; exec cat",
                                        "sh"};
    if (run.demo)
        command.push_back(PCTEXT_DEMO);
    else
        command.insert(command.end(), {PCTEXT_CLI, "message", messageText});
    ASSERT_TRUE(tmux.start(command, run.size.columns, run.size.rows));
    const Caps caps;
    Size size = run.size;
    Origin view;
    // Waits until the program waits for a key (so the pane is final) and the pane shows a view
    // of `shot`, at `row` when given (a blank part of the screen could match early).
    auto settle = [&](const Snapshot& shot, std::optional<int> row) {
        awaitKeyWait(tmux);
        const double end = seconds() + 15;
        std::string wrong;
        for (;;) {
            // A larger terminal shows the screen centred, the command's (as whiptail its box)
            // and the showcase's alike.
            const bool larger = size.rows >= rows && size.columns >= columns;
            const Origin place =
                larger ? Origin{(size.rows - rows) / 2, (size.columns - columns) / 2} : Origin{};
            wrong = viewBroken(tmux, shot, size, view, caps, place);
            if (wrong.empty() && row && view.row != *row)
                wrong = "the view is at row " + std::to_string(view.row + 1) + ", not " +
                        std::to_string(*row + 1) + ": the prompt's rows 24 and 25 are not seen";
            if (wrong.empty() || seconds() > end) return wrong;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    // The step that waits on the message prompt (rows 24 and 25).
    const std::size_t prompt = run.demo ? 3 : 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto promptRow = [&]() -> std::optional<int> {
            if (i != prompt) return std::nullopt;
            return std::max(0, rows - size.rows);
        };
        const std::string wrong = settle(want[i], promptRow());
        ASSERT_TRUE(wrong.empty()) << "before step " << i << " (" << keys[i] << ") at "
                                   << size.columns << " x " << size.rows << ": " << wrong;
        if (static_cast<int>(i) == run.resizeAfter) {
            size = run.resized;
            ASSERT_TRUE(tmux.resize(size.columns, size.rows));
            const std::string resized = settle(want[i], promptRow());
            ASSERT_TRUE(resized.empty())
                << "after the resize to " << size.columns << " x " << size.rows << ": " << resized;
        }
        tmux.send(keys[i]);
    }
    const double end = seconds() + 15;
    while (tmux.text().find("status ") == std::string::npos && seconds() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(tmux.text().find("status 0"), std::string::npos) << tmux.text();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TmuxSize,
    ::testing::Values(SizedRun{"demo_80x24", {80, 24}, true, -1, {}},
                      SizedRun{"demo_80x25", {80, 25}, true, -1, {}},
                      SizedRun{"demo_100x40", {100, 40}, true, -1, {}},
                      SizedRun{"demo_60x20", {60, 20}, true, -1, {}},
                      SizedRun{"demo_40x12", {40, 12}, true, -1, {}},
                      SizedRun{"demo_80x24_resized_to_60x20", {80, 24}, true, 3, {60, 20}},
                      SizedRun{"message_80x24", {80, 24}, false, -1, {}},
                      SizedRun{"message_80x25", {80, 25}, false, -1, {}},
                      SizedRun{"message_100x40", {100, 40}, false, -1, {}},
                      SizedRun{"message_60x20", {60, 20}, false, -1, {}},
                      SizedRun{"message_40x12", {40, 12}, false, -1, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TmuxSize, BelowTheMinimumANoticeAndKeysWaitUntilTheScreenShows) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    Tmux tmux;
    ASSERT_TRUE(tmux.start({"/usr/bin/env", "-u", "PCTEXT_DISPLAY", "LC_ALL=C.UTF-8", "/bin/sh",
                            "-c", "\"$@\"; echo \"status $?\"; exec cat", "sh", PCTEXT_CLI,
                            "message", messageText},
                           39, 12));
    // The notice, wrapped at 39 columns, whole.
    ASSERT_TRUE(tmux.waitForText("pctext needs a terminal of at least 40\n"
                                 "x 10 (80 x 25 shows all of the screen);\n"
                                 "this one is 39 x 12."))
        << tmux.text();
    awaitKeyWait(tmux);
    tmux.send("{Enter}");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(tmux.text().find("status"), std::string::npos) << "Enter acted on an unseen prompt";
    ASSERT_TRUE(tmux.resize(80, 25));
    // The prompt shows, then the held Enter answers it.
    ASSERT_TRUE(tmux.waitForText("status 0")) << tmux.text();
}

} // namespace

namespace {

// A host from a Russian PC (examples/russian.cpp) writes code page 866 bytes with PUTTEXT: the
// terminal shows its Cyrillic letters, and its screenshot holds the same screen. The letters are
// literals, from the page's chart.
TEST(TmuxCodePage, ARussianHostShowsItsLettersInTheTerminalAsInItsScreenshot) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    Tmux tmux;
    ASSERT_TRUE(tmux.start({"/usr/bin/env", "-u", "PCTEXT_DISPLAY", "LC_ALL=C.UTF-8", "/bin/sh",
                            "-c", "\"$@\"; echo \"status $?\"; exec cat", "sh", PCTEXT_RUSSIAN}));
    ASSERT_TRUE(tmux.waitForText("Нажмите любую клавишу")) << tmux.text();
    const std::string shown = tmux.text();
    for (const char* line :
         {"║             Привет, мир!", "║        Программа с русского ПК",
          "║        Ёлка, ёж, щука, Эхо, ЯМА", "║         Нажмите любую клавишу"})
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;

    // The screenshot of the same screen, row by row with the pane's trailing blanks left out.
    char folder[] = "/tmp/pctext-russian-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/screen.txt";
    std::string out;
    ASSERT_EQ(runProgram({PCTEXT_RUSSIAN, "--screenshot", path}, &out), 0);
    // Both without trailing blanks and empty rows at the end.
    const auto trimmed = [](std::istream& in) {
        std::string text, line;
        while (std::getline(in, line)) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            text += line + "\n";
        }
        while (text.size() >= 2 && text[text.size() - 2] == '\n') text.pop_back();
        return text;
    };
    std::ifstream file(path);
    std::istringstream pane(shown);
    EXPECT_EQ(trimmed(file), trimmed(pane));
    std::remove(path.c_str());
    rmdir(folder);

    tmux.send("{Enter}");
    EXPECT_TRUE(tmux.waitForText("status 0")) << tmux.text();
}

} // namespace
