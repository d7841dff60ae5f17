// The example host under tmux, a real terminal emulator: after every step of a key script the
// pane shows, cell by cell in characters and colours, what the emulated PC's video memory holds
// after the same keys, and the cursor stands where the BIOS keeps it.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "pctext/cp437.hpp"
#include "pctext/emulator.hpp"
#include "platform/platform.hpp"
#include "platform/terminal/render.hpp"
#include "scenario.hpp"
#include "vterm_screen.hpp"

using namespace pctext;
using pctext::terminal::Caps;
using pctext::terminal::ColourMode;
using pctext::terminal::test::Look;

namespace {

constexpr int rows = 25, columns = 80;
constexpr std::uint32_t defaultColour = 0x2000000; // as vterm_screen.hpp reports it
constexpr std::uint32_t rgb = 0x1000000;

double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Runs a program with its standard output read back; its exit status, or -1 if it could not run.
int runProgram(const std::vector<std::string>& argv, std::string* out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // A test run from inside tmux must not reach the user's own server.
        unsetenv("TMUX");
        setenv("LC_ALL", "C.UTF-8", 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[8192];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (out) *out = std::move(text);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool tmuxInstalled() {
    return runProgram({"tmux", "-V"}, nullptr) == 0;
}

// A tmux server of its own (its own socket), with one 80 x 25 pane and no status line.
class Tmux {
  public:
    Tmux() : socket_("pctext-test-" + std::to_string(getpid())) {
        config_ = testing::TempDir() + socket_ + ".conf";
        std::ofstream(config_) << "set -g status off\n"
                                  "set -g default-terminal tmux-256color\n"
                                  "set -g escape-time 0\n";
    }
    ~Tmux() {
        tmux({"kill-server"});
        std::remove(config_.c_str());
    }
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    bool start(const std::vector<std::string>& command) {
        std::vector<std::string> args = {"new-session", "-d", "-x", "80", "-y", "25", "-s", "t"};
        args.insert(args.end(), command.begin(), command.end());
        return tmux(args) == 0;
    }
    int tmux(const std::vector<std::string>& args, std::string* out = nullptr) const {
        std::vector<std::string> argv = {"tmux", "-u", "-L", socket_, "-f", config_};
        argv.insert(argv.end(), args.begin(), args.end());
        return runProgram(argv, out);
    }
    std::string display(const std::string& format) const {
        std::string out;
        tmux({"display-message", "-p", "-t", "t", format}, &out);
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    std::string capture() const {
        std::string out;
        tmux({"capture-pane", "-p", "-e", "-N", "-t", "t"}, &out);
        return out;
    }
    // Sends keys written as the emulated PC's key script writes them ("Ali{Down}").
    void send(const std::string& keys) const {
        std::vector<std::string> args;
        auto command = [&](std::vector<std::string> a) {
            if (!args.empty()) args.push_back(";");
            args.insert(args.end(), {"send-keys", "-t", "t"});
            args.insert(args.end(), a.begin(), a.end());
        };
        std::string literal;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != '{') {
                literal += keys[i];
                continue;
            }
            if (!literal.empty()) command({"-l", literal});
            literal.clear();
            const std::size_t end = keys.find('}', i);
            const std::string name = keys.substr(i + 1, end - i - 1);
            i = end;
            static const std::pair<const char*, const char*> names[] = {
                {"Backspace", "BSpace"}, {"Delete", "DC"},  {"Esc", "Escape"},
                {"Insert", "IC"},        {"PgUp", "PPage"}, {"PgDn", "NPage"}};
            std::string tmuxName = name;
            for (const auto& [ours, theirs] : names)
                if (name == ours) tmuxName = theirs;
            command({tmuxName});
        }
        if (!literal.empty()) command({"-l", literal});
        tmux(args);
    }

  private:
    std::string socket_, config_;
};

// ---- What the pane shows ------------------------------------------------------------------------

struct Grid {
    std::vector<Look> cells =
        std::vector<Look>(rows * columns, Look{U' ', 0, defaultColour, false, false, false});
    Look& at(int r, int c) { return cells[static_cast<std::size_t>(r * columns + c)]; }
    const Look& at(int r, int c) const { return cells[static_cast<std::size_t>(r * columns + c)]; }
};

// capture-pane -e: each row's characters with SGR sequences where the attributes change, carried
// over from one row to the next; cells never written are left out at a row's end.
Grid parseCapture(const std::string& text) {
    Grid g;
    Look pen{U' ', defaultColour, defaultColour, false, false, false};
    int r = 0, c = 0;
    std::size_t i = 0;
    auto colour = [](const std::vector<int>& p, std::size_t& k) -> std::uint32_t {
        if (k + 1 < p.size() && p[k + 1] == 5 && k + 2 < p.size()) {
            k += 2;
            return static_cast<std::uint32_t>(p[k]);
        }
        if (k + 1 < p.size() && p[k + 1] == 2 && k + 4 < p.size()) {
            const auto v =
                rgb | static_cast<std::uint32_t>(p[k + 2] << 16 | p[k + 3] << 8 | p[k + 4]);
            k += 4;
            return v;
        }
        return defaultColour;
    };
    while (i < text.size() && r < rows) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++r;
            c = 0;
            ++i;
            continue;
        }
        if (byte == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t j = i + 2;
            std::vector<int> p{0};
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                       text[j] == ';' || text[j] == ':')) {
                if (text[j] == ';' || text[j] == ':') {
                    p.push_back(0);
                } else {
                    p.back() = p.back() * 10 + (text[j] - '0');
                }
                ++j;
            }
            if (j < text.size() && text[j] == 'm') {
                for (std::size_t k = 0; k < p.size(); ++k) {
                    const int v = p[k];
                    if (v == 0)
                        pen = Look{U' ', defaultColour, defaultColour, false, false, false};
                    else if (v == 1)
                        pen.bold = true;
                    else if (v == 5)
                        pen.blink = true;
                    else if (v == 7)
                        pen.reverse = true;
                    else if (v == 22)
                        pen.bold = false;
                    else if (v == 25)
                        pen.blink = false;
                    else if (v == 27)
                        pen.reverse = false;
                    else if (v >= 30 && v <= 37)
                        pen.foreground = static_cast<std::uint32_t>(v - 30);
                    else if (v == 38)
                        pen.foreground = colour(p, k);
                    else if (v == 39)
                        pen.foreground = defaultColour;
                    else if (v >= 40 && v <= 47)
                        pen.background = static_cast<std::uint32_t>(v - 40);
                    else if (v == 48)
                        pen.background = colour(p, k);
                    else if (v == 49)
                        pen.background = defaultColour;
                    else if (v >= 90 && v <= 97)
                        pen.foreground = static_cast<std::uint32_t>(v - 82);
                    else if (v >= 100 && v <= 107)
                        pen.background = static_cast<std::uint32_t>(v - 92);
                }
            }
            i = j + 1;
            continue;
        }
        // One UTF-8 character.
        char32_t ch = byte;
        int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        if (more) ch = byte & (0x3F >> more);
        ++i;
        for (; more > 0 && i < text.size(); --more, ++i)
            ch = ch << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
        if (c < columns) {
            Look l = pen;
            l.character = ch;
            if (ch == U' ' || ch == U'\u00A0')
                l = Look{U' ', 0, pen.background, false, false, pen.reverse};
            g.at(r, c) = l;
        }
        ++c;
    }
    return g;
}

std::string gridText(const Grid& g) {
    std::string out;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const char32_t ch = g.at(r, c).character;
            const auto code = cp437::fromUnicode(ch);
            out += code ? std::string(cp437::toUtf8(*code)) : std::string("?");
        }
        out += '\n';
    }
    return out;
}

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
std::vector<Snapshot> emulatedSteps(const std::string& name,
                                    const std::vector<std::string>& steps) {
    emulator::powerCycle();
    std::vector<Snapshot> shots;
    std::size_t next = 0;
    emulator::onKeyWait([&] {
        if (emulator::scriptedKeysLeft() != 0) return;
        shots.push_back(snap());
        if (next < steps.size()) emulator::scriptKeys(emulator::parseKeys(steps[next++]));
    });
    scenario::run(name);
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

// Is the process asleep in its wait for a key: a poll with no time-out? Unknown (nullopt) where
// /proc does not tell.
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
    const std::vector<Snapshot> want = emulatedSteps("form", steps);
    ASSERT_EQ(want.size(), steps.size()) << "the form did not wait for every step's keys";

    // The pane's shell shows the terminal's settings before and after the host, and its status.
    std::vector<std::string> command = {"/usr/bin/env", "-u",        "PCTEXT_DISPLAY",
                                        "-u",           "COLORTERM", "LC_ALL=C.UTF-8"};
    if (GetParam().colourTerm) command.push_back(std::string("COLORTERM=") + GetParam().colourTerm);
    command.insert(command.end(), {"/bin/sh", "-c",
                                   "echo \"before $(stty -g | cksum)\"; \"$0\" form; echo \"status "
                                   "$? after $(stty -g | cksum)\"; "
                                   "exec cat",
                                   TERMINAL_HOST});
    ASSERT_TRUE(tmux.start(command));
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
    const double end = seconds() + 15;
    std::string text;
    auto ended = [&] {
        text = gridText(parseCapture(tmux.capture()));
        return text.find("status ") != std::string::npos;
    };
    while (!ended() && seconds() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(ended()) << "q did not end the host:\n" << text;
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

INSTANTIATE_TEST_SUITE_P(Colours, TmuxForm,
                         ::testing::Values(Case{"sixteen", ColourMode::Sixteen, nullptr},
                                           Case{"truecolour", ColourMode::Truecolour, "truecolor"}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
