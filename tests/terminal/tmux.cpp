/*
 * Drives a private tmux server as a real terminal for tests and reads back what its pane shows.
 * Each tmux command is a forked client on the server's own socket that is waited for, so no
 * connection is held between calls. A test starts a program in session "t", types keys at it and
 * polls the pane's plain text until the wanted words appear. A coloured capture is replayed by
 * parseCapture into a grid of cells, which gridText flattens to text for reading.
 */
#include "tmux.hpp"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "pctext/cp437.hpp"

namespace tmuxtest {

using namespace pctext;

namespace {
int servers = 0;
}

// Steady time, so a change of the wall clock can't stretch or cut short a deadline.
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
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be flushed twice. The caller sees 127 for a program that could not be
        // executed.
        _exit(127);
    }
    // While the parent held this write end open, the read loop would never see end of file.
    close(pipeFds[1]);
    std::string text;
    char buffer[8192];
    // The pipe is drained before waitpid: a child with more output than the pipe holds would block
    // in its write and never exit.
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

// A socket of each server's own: a server just told to end may still answer on the last one.
Tmux::Tmux()
    : socket_("pctext-test-" + std::to_string(getpid()) + "-" + std::to_string(servers++)) {
    config_ = testing::TempDir() + socket_ + ".conf";
    // Without the status line the pane has all the rows asked for, and with escape-time 0 tmux
    // passes a lone Esc on without waiting to see whether a longer key sequence follows.
    std::ofstream(config_) << "set -g status off\n"
                              "set -g default-terminal tmux-256color\n"
                              "set -g escape-time 0\n";
}
Tmux::~Tmux() {
    tmux({"kill-server"});
    std::remove(config_.c_str());
}

bool Tmux::start(const std::vector<std::string>& command, int columns, int rows) {
    // The command's words follow tmux's own options. Given several words, tmux executes them
    // directly; a single one is handed to a shell.
    std::vector<std::string> args = {
        "new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), "-s", "t"};
    args.insert(args.end(), command.begin(), command.end());
    if (tmux(args) != 0) {
        // A server of this name outlived a test that was killed (process ids come round
        // again): it holds a session "t" already. Its test is gone, so it goes too.
        tmux({"kill-server"});
        if (tmux(args) != 0) return false;
    }
    // The session keeps the size it was made with, also when a client of another size
    // attaches.
    tmux({"set-option", "-t", "t", "window-size", "manual"});
    return true;
}

bool Tmux::resize(int columns, int rows) const {
    return tmux({"resize-window", "-t", "t", "-x", std::to_string(columns), "-y",
                 std::to_string(rows)}) == 0;
}

int Tmux::tmux(const std::vector<std::string>& args, std::string* out) const {
    // The config file is read when a command starts the server, and naming it keeps the user's own
    // tmux settings out of the tests.
    std::vector<std::string> argv = {"tmux", "-u", "-L", socket_, "-f", config_};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, out);
}
std::string Tmux::display(const std::string& format) const {
    std::string out;
    tmux({"display-message", "-p", "-t", "t", format}, &out);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}
std::string Tmux::capture() const {
    std::string out;
    // -N keeps the spaces at the ends of rows, which may carry a background colour.
    tmux({"capture-pane", "-p", "-e", "-N", "-t", "t"}, &out);
    return out;
}
std::string Tmux::text() const {
    std::string out;
    // Without -e no SGR sequences come along, so a phrase is found even where its colours change
    // midway.
    tmux({"capture-pane", "-p", "-t", "t"}, &out);
    return out;
}

// The limit is in seconds. The pane is looked at before the clock, so even a limit of 0 gets one
// look. Rows are separated by newlines, so wanted text has to fit on one row.
bool Tmux::waitForText(const std::string& wanted, double limit) const {
    const double end = seconds() + limit;
    for (;;) {
        if (text().find(wanted) != std::string::npos) return true;
        if (seconds() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Text is typed as it stands and {Name} presses a key: "Alice{Enter}" becomes send-keys -l Alice ;
// send-keys Enter. A brace always opens a key name, so it can't be typed as text.
void Tmux::send(const std::string& keys) const {
    std::vector<std::string> args;
    auto command = [&](std::vector<std::string> a) {
        // A lone ";" separates tmux commands, so a single client run delivers the whole string in
        // order.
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
        // Pending text goes out ahead of the key to keep the typing order; -l stops tmux from
        // taking a word such as "Enter" for a key name.
        if (!literal.empty()) command({"-l", literal});
        literal.clear();
        const std::size_t end = keys.find('}', i);
        const std::string name = keys.substr(i + 1, end - i - 1);
        i = end;
        static const std::pair<const char*, const char*> names[] = {
            {"Backspace", "BSpace"}, {"Delete", "DC"},  {"Esc", "Escape"},
            {"Insert", "IC"},        {"PgUp", "PPage"}, {"PgDn", "NPage"}};
        // Names outside the table pass through unchanged, for tmux to interpret.
        std::string tmuxName = name;
        for (const auto& [ours, theirs] : names)
            if (name == ours) tmuxName = theirs;
        command({tmuxName});
    }
    if (!literal.empty()) command({"-l", literal});
    tmux(args);
}

// ---- What the pane shows ------------------------------------------------------------------------

// capture-pane -e: each row's characters with SGR sequences where the attributes change, carried
// over from one row to the next; cells never written are left out at a row's end.
Grid parseCapture(const std::string& text, int rows, int columns) {
    Grid g(rows, columns);
    Look pen{U' ', defaultColour, defaultColour, false, false, false};
    int r = 0, c = 0;
    std::size_t i = 0;
    // Reads an extended colour with k on the 38 or 48 and leaves k on the last number used, so the
    // caller's ++k reaches the next attribute. 5;208 gives index 208; 2;255;128;0 gives 0xFF8000
    // combined with the rgb flag, which tells it from an index.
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
            // Starts with one 0, so the bare sequence ESC[m counts as a reset.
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
                // Bright colours follow the basic eight: 91 gives 91 - 82 = 9 and 100 gives 100 -
                // 92 = 8. Codes not listed leave the pen as it is.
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
            // j stands on the final byte; sequences ending in something other than m are skipped
            // without effect.
            i = j + 1;
            continue;
        }
        // One UTF-8 character.
        char32_t ch = byte;
        int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload bits. For E2 96 88, more is 2 and the mask 0x0F,
        // leaving 2; the next bytes make it 0x96 and then 0x2588.
        if (more) ch = byte & (0x3F >> more);
        ++i;
        for (; more > 0 && i < text.size(); --more, ++i)
            ch = ch << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
        // Characters past the last column are dropped and don't wrap; only a newline starts the
        // next row.
        if (c < columns) {
            Look l = pen;
            l.character = ch;
            // Blanks lose foreground, bold and blink, and a no-break space becomes a plain one, so
            // cells differing only in these compare equal.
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
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.columns; ++c) {
            const char32_t ch = g.at(r, c).character;
            // Going through the code page gives each character its standard form there; one
            // without a code shows as "?", keeping the columns aligned.
            const auto code = cp437::fromUnicode(ch);
            out += code ? std::string(cp437::toUtf8(*code)) : std::string("?");
        }
        out += '\n';
    }
    return out;
}

} // namespace tmuxtest
