// The example host in a pseudo-terminal: whatever ends or stops it, the terminal comes back as
// it was (modes, main screen, cursor shown).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pctext/emulator.hpp"
#include "platform/platform.hpp"
#include "pty.hpp"
#include "scenario.hpp"
#include "vterm_screen.hpp"

using namespace ptytest;
using pctext::terminal::test::Emulator;

namespace {

// The child has drawn its window and waits for a key.
Child ready(const std::vector<std::string>& args) {
    Child c = spawn(args);
    EXPECT_TRUE(c.pump(10, [&] { return c.output.find("waiting for keys") != std::string::npos; }))
        << "the host never drew its window: " << c.output;
    c.pump(0.05);
    return c;
}

// What a terminal shows after the whole output: the main screen and a visible cursor.
void expectGivenBack(const Child& c) {
    Emulator e(25, 80);
    e.feed(c.output);
    EXPECT_FALSE(e.alternateScreen()) << "still on the alternate screen";
    EXPECT_TRUE(e.cursorVisible()) << "the cursor is still hidden";
    EXPECT_TRUE(sameModes(c.modes(), c.before)) << "the terminal's modes were not restored";
}

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, GivesTheTerminalBackAndEndsByTheSignal) {
    const int sig = GetParam();
    Child c = ready({TERMINAL_HOST, "wait"});
    EXPECT_FALSE(sameModes(c.modes(), c.before)) << "the host never took the terminal";
    kill(c.pid, sig);
    const int status = c.wait(10);
    ASSERT_NE(status, -1) << "the host did not end";
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), sig);
    } else {
        // A sanitizer reports the fault and exits itself.
        EXPECT_TRUE(sanitized() && (sig == SIGSEGV || sig == SIGABRT)) << "status " << status;
    }
    expectGivenBack(c);
}

// Every signal whose default action ends the program, the real-time ones included.
INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT,
                                           SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                           SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP, SIGPOLL, SIGPWR,
                                           SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX),
                         [](const auto& p) {
                             if (p.param >= SIGRTMIN)
                                 return "RT" + std::to_string(p.param - SIGRTMIN);
                             return std::string(sigabbrev_np(p.param));
                         });

TEST(GiveBack, CtrlCEndsTheProgramThroughSigint) {
    Child c = ready({TERMINAL_HOST, "wait"});
    c.send("\x03");
    const int status = c.wait(10);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    expectGivenBack(c);
}

TEST(GiveBack, CtrlCAsAKeyWhenTheHostAsks) {
    Child c = ready({TERMINAL_HOST, "--ctrl-c-key", "wait"});
    c.send("\x03");
    const int status = c.wait(10);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 33);
    expectGivenBack(c);
}

TEST(GiveBack, NormalExit) {
    Child c = ready({TERMINAL_HOST, "wait"});
    c.send("q");
    const int status = c.wait(10);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    expectGivenBack(c);
}

TEST(GiveBack, ErrorStopGivesBackThenPrintsTheMessage) {
    Child c = spawn({TERMINAL_HOST, "stop"});
    const int status = c.wait(10);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);
    const std::size_t message = c.output.find("Illegal function call");
    ASSERT_NE(message, std::string::npos) << c.output;
    EXPECT_LT(c.output.rfind("\x1b[?1049l"), message) << "the message came before the give-back";
    expectGivenBack(c);
}

TEST(GiveBack, CtrlZInAnOrphanedProcessGroupKeepsTheTerminal) {
    // The host leads its own session, as the command of a tmux pane or of ssh -t does: nothing
    // can stop it, so Ctrl+Z must neither give the terminal back nor leave it in line mode.
    Child c = ready({TERMINAL_HOST, "wait"});
    const std::size_t before = c.output.size();
    c.send("\x1a");
    c.pump(0.3);
    EXPECT_EQ(c.output.find("\x1b[?1049l", before), std::string::npos)
        << "Ctrl+Z gave the terminal back";
    EXPECT_FALSE(sameModes(c.modes(), c.before)) << "Ctrl+Z left the terminal in line mode";
    c.send("q");
    const int end = c.wait(10);
    ASSERT_TRUE(WIFEXITED(end)) << "status " << end;
    EXPECT_EQ(WEXITSTATUS(end), 0);
    expectGivenBack(c);
}

TEST(TickWait, CountsTicksInOneWaitAndRepaintsOnAResizeDuringIt) {
    Child c = spawn({TERMINAL_HOST, "ticks"});
    ASSERT_TRUE(c.pump(10, [&] { return c.output.find("waiting for ticks") != std::string::npos; }))
        << "the host never drew its window: " << c.output;
    // The wait has begun (the screen is presented before it): a resize repaints at once.
    const std::size_t before = c.output.size();
    winsize larger{30, 100, 0, 0};
    ASSERT_EQ(ioctl(c.master, TIOCSWINSZ, &larger), 0);
    ASSERT_TRUE(c.pump(10, [&] {
        return c.output.find("waiting for ticks", before) != std::string::npos;
    })) << "no repaint after the resize";
    EXPECT_EQ(c.output.find("ticks moved", before), std::string::npos)
        << "the resize was repainted only after the wait";
    ASSERT_TRUE(
        c.pump(10, [&] { return c.output.find("ticks moved", before) != std::string::npos; }));
    c.pump(0.05);
    Emulator e(30, 100);
    e.feed(c.output);
    const std::string text = e.text();
    const std::size_t at = text.find("ticks moved ");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_GE(std::stoi(text.substr(at + 12)), 20) << "the wait ended before 20 ticks";
    c.send("q");
    const int status = c.wait(10);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The process state letter of /proc/PID/stat: T when stopped.
char processState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = stat.rfind(") ");
    return at == std::string::npos ? '?' : stat[at + 2];
}

// The "wait" scenario's screen as the emulated PC has it when it waits for its first key.
std::vector<std::uint8_t> waitingScreen(bool& cursorShown) {
    pctext::emulator::powerCycle();
    std::vector<std::uint8_t> video;
    pctext::emulator::onKeyWait([&] {
        if (!video.empty()) return;
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) {
                const std::uint16_t cell = pctext::emulator::cell(r, col);
                video.push_back(static_cast<std::uint8_t>(cell & 0xFF));
                video.push_back(static_cast<std::uint8_t>(cell >> 8));
            }
        cursorShown = pctext::platform::cursor().visible;
    });
    pctext::emulator::scriptKeys(pctext::emulator::parseKeys("q"));
    scenario::run("wait");
    pctext::emulator::onKeyWait({});
    return video;
}

// Row `r` (1-based) of a libvterm screen's text.
std::string rowOf(const std::string& text, int r) {
    std::size_t start = 0;
    for (int i = 1; i < r; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

TEST(Resize, TheHostIsToldOnceTheScreenShowsAtTheNewSize) {
    // The host's status line tells each resize it was told of (display::onResize), behind a menu.
    Child c = spawn({TERMINAL_HOST, "backdrop"});
    ASSERT_TRUE(c.pump(10, [&] { return c.output.find("status at first") != std::string::npos; }))
        << c.output;
    c.pump(0.05);
    struct Step {
        winsize size;
        const char* told;
        // The terminal rows of the title and of the status line (the PC screen centred in a
        // larger terminal, rows 1-24 of it in a 24-row one), and the column where their text
        // starts (column 2 of the PC screen).
        int titleRow, statusRow, column;
    } steps[] = {
        {{24, 80, 0, 0}, "resize 1: 24 x 80", 1, 24, 2},
        {{30, 100, 0, 0}, "resize 2: 30 x 100", 3, 27, 12},
        // Shrunk again: the view follows what was drawn last (row 25), but the title comes back.
        {{24, 80, 0, 0}, "resize 3: 24 x 80", 1, 24, 2},
    };
    int told = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.told);
        const std::size_t before = c.output.size();
        ASSERT_EQ(ioctl(c.master, TIOCSWINSZ, &step.size), 0);
        ASSERT_TRUE(
            c.pump(10, [&] { return c.output.find(step.told, before) != std::string::npos; }))
            << "the host was not told: " << c.output.substr(before);
        c.pump(0.05);
        // What the terminal shows: the repaint at the new size, then the host's status line.
        Emulator e(step.size.ws_row, step.size.ws_col);
        e.feed(c.output.substr(before));
        const std::string text = e.text();
        const std::string pad(static_cast<std::size_t>(step.column - 1), ' ');
        EXPECT_EQ(rowOf(text, step.titleRow).substr(0, pad.size() + 14), pad + "Backdrop title")
            << text;
        EXPECT_EQ(rowOf(text, step.statusRow).substr(0, pad.size() + 18),
                  pad + std::string(step.told).append(18 - std::string(step.told).size(), ' '))
            << text;
        EXPECT_NE(text.find("Pick"), std::string::npos) << "the menu is gone: " << text;
        // Told once: no second telling of the same resize.
        EXPECT_EQ(c.output.find("resize " + std::to_string(++told + 1), before), std::string::npos);
        // Grown, the row the status line left is the backdrop again.
        if (step.size.ws_row == 30) {
            EXPECT_EQ(rowOf(text, 26), std::string(100, ' '));
        }
    }
    c.send("\r");
    const int status = c.wait(10);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(GiveBack, CtrlZStopsTheJobAndFgTakesTheTerminalAgain) {
    // The host runs as a job of a shell with job control, so that Ctrl+Z really stops it.
    Job job = spawnJob({TERMINAL_HOST, "wait"});
    ASSERT_GT(job.pid, 0) << "the shell did not start the job";
    Child& c = job.shell;
    ASSERT_TRUE(c.pump(10, [&] { return c.output.find("waiting for keys") != std::string::npos; }))
        << "the host never drew its window: " << c.output;
    c.pump(0.05);
    EXPECT_FALSE(sameModes(c.modes(), c.before)) << "the host never took the terminal";

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("stop " + std::to_string(round));
        c.send("\x1a"); // the line discipline stops the foreground job
        ASSERT_EQ(job.next(10), 'S') << "Ctrl+Z did not stop the host";
        EXPECT_EQ(processState(job.pid), 'T');
        c.pump(0.05);
        expectGivenBack(c); // while it is stopped

        const std::size_t resumed = c.output.size();
        job.continueInForeground();
        ASSERT_TRUE(c.pump(10, [&] {
            return c.output.find("waiting for keys", resumed) != std::string::npos;
        })) << "no repaint after fg";
        c.pump(0.1);
        EXPECT_FALSE(sameModes(c.modes(), c.before)) << "fg did not take the terminal again";
        // What the host wrote after fg draws the whole screen by itself.
        bool cursorShown = false;
        const std::vector<std::uint8_t> video = waitingScreen(cursorShown);
        Emulator e(25, 80);
        e.feed(c.output.substr(resumed));
        EXPECT_TRUE(e.alternateScreen());
        EXPECT_EQ(e.cursorVisible(), cursorShown);
        const std::string wrong = pctext::terminal::test::compare(e, video.data(), 25, 80, {});
        EXPECT_TRUE(wrong.empty()) << wrong;
    }

    c.send("q");
    int status = -1;
    ASSERT_EQ(job.next(10, &status), 'E') << "q did not end the host";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    c.pump(0.05);
    expectGivenBack(c);
}

TEST(Display, ReleaseGivesTheTerminalBackAndTheNextWaitTakesItAgain) {
    Child c = ready({TERMINAL_HOST, "release"});
    c.send("r");
    ASSERT_TRUE(
        c.pump(10, [&] { return c.output.find("released, type a line: ") != std::string::npos; }))
        << "the host did not write after the release: " << c.output;
    c.pump(0.05);
    expectGivenBack(c);
    {
        Emulator e(25, 80);
        e.feed(c.output);
        EXPECT_NE(e.text().find("released, type a line: "), std::string::npos) << e.text();
    }

    // The line goes to the host in the terminal's own modes; its next key wait takes the
    // terminal again and draws the whole screen by itself.
    const std::size_t retaken = c.output.size();
    c.send("a line\n");
    ASSERT_TRUE(c.pump(10, [&] {
        return c.output.find("waiting for keys", retaken) != std::string::npos;
    })) << "no repaint after the release";
    c.pump(0.1);
    EXPECT_FALSE(sameModes(c.modes(), c.before)) << "the terminal was not taken again";
    bool cursorShown = false;
    const std::vector<std::uint8_t> video = waitingScreen(cursorShown);
    Emulator e(25, 80);
    e.feed(c.output.substr(retaken));
    EXPECT_TRUE(e.alternateScreen());
    EXPECT_EQ(e.cursorVisible(), cursorShown);
    const std::string wrong = pctext::terminal::test::compare(e, video.data(), 25, 80, {});
    EXPECT_TRUE(wrong.empty()) << wrong;

    c.send("q");
    const int status = c.wait(10);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    expectGivenBack(c);
}

TEST(Display, StatisticsCountWhatReachedTheTerminal) {
    Child c = spawn({TERMINAL_HOST, "statistics"});
    ASSERT_TRUE(c.pump(10, [&] {
        const std::size_t at = c.output.find("statistics ");
        return at != std::string::npos && c.output.find('.', at) != std::string::npos;
    })) << c.output;
    const std::size_t at = c.output.find("statistics ");
    unsigned long long presentations = 0, bytes = 0, cells = 0, writes = 0, repaints = 0;
    ASSERT_EQ(std::sscanf(c.output.c_str() + at, "statistics %llu %llu %llu %llu %llu.",
                          &presentations, &bytes, &cells, &writes, &repaints),
              5)
        << c.output.substr(at);
    EXPECT_EQ(presentations, 2u);     // the third presentation had nothing to write
    EXPECT_EQ(bytes, at);             // every byte the terminal got before the line
    EXPECT_EQ(cells, 2000u + 2u);     // the whole screen, then the two cells
    EXPECT_GE(writes, presentations); // a pty may take one in a few pieces
    EXPECT_EQ(repaints, 1u);          // the start
    // GETKEY drops keys typed before it, and nothing shows when it begins: q until it ends.
    int status = -1;
    for (int i = 0; i < 20 && status == -1; ++i) {
        c.send("q");
        status = c.wait(0.5);
    }
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Display, LargePresentationsAreSynchronizedWhenTheTerminalKnowsTheMode) {
    struct Case {
        const char* terminal;
        const char* answer; // to the query for mode 2026
        bool bracketed;
    };
    const Case cases[] = {
        {"knows it, reset", "\x1b[?2026;2$y", true},
        {"knows it, set", "\x1b[?2026;1$y", true},
        {"does not know it", "\x1b[?2026;0$y", false},
        {"cannot set it", "\x1b[?2026;4$y", false},
        {"does not answer", "", false},
    };
    const std::string begin = "\x1b[?2026h", end = "\x1b[?2026l";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.terminal);
        const std::unique_ptr<Child> run =
            readyAnsweredInTime({TERMINAL_HOST, "repaint"}, Answers::Queries,
                                [&](Child& c) { c.syncAnswer = k.answer; });
        Child& c = *run;
        c.pump(0.1);
        // The first presentation carries the query, so it goes out before any answer.
        EXPECT_EQ(c.output.find(begin), std::string::npos);
        const std::size_t before = c.output.size();
        c.send("r");
        ASSERT_TRUE(c.pump(10, [&] {
            const std::size_t shown = c.output.find("repainted", before);
            return shown != std::string::npos &&
                   (!k.bracketed || c.output.find(end, shown) != std::string::npos);
        })) << "no repaint";
        c.pump(0.1);
        const std::string frame = c.output.substr(before);
        const std::size_t opened = frame.find(begin), shown = frame.find("repainted"),
                          closed = frame.find(end);
        if (k.bracketed) {
            ASSERT_NE(opened, std::string::npos);
            EXPECT_LT(opened, shown);
            EXPECT_NE(closed, std::string::npos);
            EXPECT_GT(closed, shown);
            EXPECT_EQ(frame.find(begin, opened + 1), std::string::npos) << "more than one frame";
        } else {
            EXPECT_EQ(opened, std::string::npos);
            EXPECT_EQ(closed, std::string::npos);
        }
        c.send("q");
        const int status = c.wait(10);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

// The machine's own stops go where the host's choice sends every stop: a thrown Stopped (the host
// writes "stopped: " and the message, and ends with 42), or its stop function, after which the
// default stop (the message and status 2) follows, as it does for a host that chose nothing.
TEST(Display, TheMachinesStopsFollowTheHostsChoice) {
    const std::string none = "no terminal to show the screen on (run it in a terminal, or give "
                             "the emulated PC a key script)";
    const std::string bad = "PCTEXT_DISPLAY must be \"terminal\" or \"emulated\"";
    const std::string asked = "the terminal display was asked for, but there is no usable terminal "
                              "(/dev/tty, and a TERM that can place the cursor)";
    const struct {
        const char* display;
        const char* choice;
        int status;
        std::string error;
    } cases[] = {
        {nullptr, "--throw-on-stop", 42, "stopped: " + none + "\n"},
        {nullptr, "--stop-function", 2, "function: " + none + "\npctext: " + none + "\n"},
        {"bogus", "--throw-on-stop", 42, "stopped: " + bad + "\n"},
        {"bogus", "--stop-function", 2, "function: " + bad + "\npctext: " + bad + "\n"},
        {"bogus", nullptr, 2, "pctext: " + bad + "\n"},
        {"terminal", "--throw-on-stop", 42, "stopped: " + asked + "\n"},
        {"terminal", "--stop-function", 2, "function: " + asked + "\npctext: " + asked + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.display ? c.display : "(unset)") << " "
                                        << (c.choice ? c.choice : "(no choice)"));
        std::vector<std::string> argv = {TERMINAL_HOST};
        if (c.choice) argv.emplace_back(c.choice);
        argv.emplace_back("wait");
        const Ended e = runWithoutTerminal(argv, c.display);
        ASSERT_TRUE(WIFEXITED(e.status)) << "status " << e.status << "\n" << e.error;
        EXPECT_EQ(WEXITSTATUS(e.status), c.status);
        EXPECT_EQ(e.error, c.error);
    }
}

TEST(Display, AskingForTheTerminalWithoutOneFailsClearly) {
    const Ended e = runWithoutTerminal({TERMINAL_HOST, "wait"}, "terminal");
    ASSERT_TRUE(WIFEXITED(e.status));
    EXPECT_EQ(WEXITSTATUS(e.status), 2);
    EXPECT_NE(e.error.find("pctext: the terminal display was asked for"), std::string::npos)
        << e.error;
}

} // namespace

namespace {

// ---- Start-up queries, and what is left at exit ------------------------------------------------

// Is the process asleep in a poll that has a time-out (a wait for answers, say)?
bool inTimedPoll(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string a0, a1, a2;
    if (!(in >> number >> a0 >> a1 >> a2)) return false;
    return number == SYS_ppoll && std::strtoull(a2.c_str(), nullptr, 0) != 0;
}

struct Probe {
    const char* name;
    Answers answers;
    bool repeats; // the terminal performs the repeat sequence
};

void PrintTo(const Probe& p, std::ostream* os) {
    *os << p.name;
}

class RepeatProbe : public ::testing::TestWithParam<Probe> {};

TEST_P(RepeatProbe, TheRepeatSequenceOnlyWhereTheTerminalPerformsIt) {
    const std::unique_ptr<Child> run =
        readyAnsweredInTime({TERMINAL_HOST, "wait"}, GetParam().answers);
    Child& c = *run;
    c.pump(0.05);
    // The drawing comes after the round of queries, which the device attributes request ends.
    const std::size_t queries = c.output.find("\x1b[c");
    ASSERT_NE(queries, std::string::npos);
    const std::string drawing = c.output.substr(queries + 3);
    const bool repeated = std::regex_search(drawing, std::regex("\x1b\\[[0-9]+b"));
    EXPECT_EQ(repeated, GetParam().repeats);
    bool cursorShown = false;
    const std::vector<std::uint8_t> video = waitingScreen(cursorShown);
    Emulator e(25, 80);
    e.feed(c.output);
    const std::string wrong = pctext::terminal::test::compare(e, video.data(), 25, 80, {});
    EXPECT_TRUE(wrong.empty()) << wrong;
    c.send("q");
    EXPECT_TRUE(WIFEXITED(c.wait(10)));
}

INSTANTIATE_TEST_SUITE_P(Terminals, RepeatProbe,
                         ::testing::Values(Probe{"no_repeat", Answers::Queries, false},
                                           Probe{"no_answers", Answers::Never, false},
                                           Probe{"libvterm", Answers::Vterm, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StartUp, NoWaitAtExitWhenTheTerminalNeverAnswers) {
    Child c = spawn({TERMINAL_HOST, "wait"}, Answers::Never);
    ASSERT_TRUE(c.pump(10, [&] { return c.output.find("waiting for keys") != std::string::npos; }));
    c.send("q");
    // From q to the end the host never sleeps in a timed poll (an exit wait for answers).
    // Watched until it ends, however slow the machine (a count of rounds ran out under load
    // and took the unset status for a clean exit).
    bool waited = false;
    int status = 0;
    pid_t ended = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while ((ended = waitpid(c.pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < end) {
        waited = waited || inTimedPoll(c.pid);
        c.pump(0);
    }
    ASSERT_EQ(ended, c.pid) << "the host still runs 15 seconds after q";
    c.pid = -1;
    EXPECT_FALSE(waited) << "the host waited for answers at exit";
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct Ending {
    const char* end;   // of the pause scenario
    int signal;        // that ends it, or 0
    int code;          // its exit status where no signal
    const char* after; // text that must come after the terminal is given back
};

void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.end;
}

class ExitPath : public ::testing::TestWithParam<Ending> {};

TEST_P(ExitPath, LeavesNoTypedKeyAndNoAnswerForTheShell) {
    const Ending& e = GetParam();
    // A terminal that answers the start-up queries too late: during the pause, with keys typed
    // ahead (a masked field's characters, say).
    Child c = spawn({TERMINAL_HOST, std::string("pause-") + e.end}, Answers::Never);
    ASSERT_TRUE(c.pump(10, [&] { return c.output.find("pausing") != std::string::npos; }))
        << c.output;
    c.send("secret\x1b[?2026;2$y\x1b[?62;22c");
    const int status = c.wait(10);
    ASSERT_NE(status, -1) << "the host did not end";
    if (e.signal != 0) {
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == e.signal) || sanitized())
            << "status " << status;
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), e.code);
    }
    expectGivenBack(c);
    EXPECT_EQ(c.unread(), "") << "left in the terminal's input for the shell";
    const std::size_t givenBack = c.output.rfind("\x1b[?1049l");
    ASSERT_NE(givenBack, std::string::npos);
    EXPECT_NE(c.output.find(e.after, givenBack), std::string::npos)
        << "not on the main screen: " << e.after << "\n"
        << c.output.substr(givenBack);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ExitPath,
    ::testing::Values(Ending{"exit", 0, 0, ""}, Ending{"stop", 0, 3, "Illegal function call"},
                      Ending{"throw", SIGABRT, 0, "what():  the host failed on purpose"},
                      Ending{"signal", SIGTERM, 0, ""}, Ending{"release", 0, 0, "released"}),
    [](const auto& p) { return std::string(p.param.end); });

TEST(GiveBack, WithoutAnAlternateScreenTheTerminalIsLeftClean) {
    // vt100: no alternate screen, and padding in its strings ($<2> in sgr0).
    Child c = spawn({TERMINAL_HOST, "wait"}, Answers::Queries, "vt100");
    ASSERT_TRUE(c.pump(10, [&] { return c.output.find("waiting for keys") != std::string::npos; }))
        << c.output;
    c.send("q");
    const int status = c.wait(10);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(c.output.find("$<"), std::string::npos) << "terminfo's padding written as text";
    Emulator e(25, 80);
    e.feed(c.output);
    std::string blank;
    for (int r = 0; r < 25; ++r) blank += std::string(80, ' ') + "\n";
    EXPECT_EQ(e.text(), blank) << "the PC screen stayed on the terminal";
    EXPECT_EQ(e.cursorRow(), 24);
    EXPECT_EQ(e.cursorColumn(), 0);
}

// A host that waits for keys and one that only draws, both ignoring SIGHUP.
class TerminalGone : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalGone, AHangUpEndsAHostThatIgnoresSighup) {
    Child c =
        spawn({"/bin/sh", "-c", "trap '' HUP; exec \"$0\" \"$1\"", TERMINAL_HOST, GetParam()});
    ASSERT_TRUE(c.pump(10, [&] { return c.output.find("Name:") != std::string::npos; }))
        << c.output;
    close(c.master); // the window closed, the link dropped
    c.master = -1;
    int status = 0;
    rusage usage{};
    pid_t ended = 0;
    // A spinning host never ends; a loaded machine may take seconds to run one that does.
    for (int i = 0; i < 1500 && ended == 0; ++i) {
        ended = wait4(c.pid, &status, WNOHANG, &usage);
        if (ended == 0) usleep(10000);
    }
    ASSERT_EQ(ended, c.pid) << "the host still runs 15 seconds after the hang-up";
    c.pid = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << "status " << status;
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    EXPECT_LT(cpu, 0.5) << "the host spun";
}

INSTANTIATE_TEST_SUITE_P(Hosts, TerminalGone, ::testing::Values("wait", "animate"),
                         [](const auto& p) { return std::string(p.param); });

// The same hang-up is a stop: a host that throws on stops catches it (and ends with 42), whether
// a read or a write found the terminal gone.
TEST_P(TerminalGone, AHangUpIsAStopThatAHostCanCatch) {
    Child c = spawn({"/bin/sh", "-c", "trap '' HUP; exec \"$0\" \"$1\" \"$2\"", TERMINAL_HOST,
                     "--throw-on-stop", GetParam()});
    ASSERT_TRUE(c.pump(10, [&] { return c.output.find("Name:") != std::string::npos; }))
        << c.output;
    close(c.master);
    c.master = -1;
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 1500 && ended == 0; ++i) {
        ended = waitpid(c.pid, &status, WNOHANG);
        if (ended == 0) usleep(10000);
    }
    ASSERT_EQ(ended, c.pid) << "the host still runs 15 seconds after the hang-up";
    c.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << "status " << status;
}

} // namespace

namespace {

TEST(Size, KeysTypedWhileOnlyTheNoticeShowsWaitForTheScreen) {
    Child c = ready({TERMINAL_HOST, "wait"});
    winsize tiny{8, 30, 0, 0};
    ASSERT_EQ(ioctl(c.master, TIOCSWINSZ, &tiny), 0);
    ASSERT_TRUE(c.pump(10, [&] { return c.output.find("pctext needs") != std::string::npos; }))
        << "no notice of the size";
    c.send("q");
    c.pump(0.3);
    int status = 0;
    ASSERT_EQ(waitpid(c.pid, &status, WNOHANG), 0) << "q acted on a screen nobody could see";
    const std::size_t grown = c.output.size();
    winsize whole{25, 80, 0, 0};
    ASSERT_EQ(ioctl(c.master, TIOCSWINSZ, &whole), 0);
    status = c.wait(10);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(c.output.find("waiting for keys", grown), std::string::npos)
        << "the screen was not shown again before the key acted";
}

} // namespace

namespace {

TEST(Size, ACursorMoveAloneFollowsTheViewAt80By24) {
    Child c = spawn({TERMINAL_HOST, "cursor"}, Answers::Vterm);
    winsize small{24, 80, 0, 0};
    ASSERT_EQ(ioctl(c.master, TIOCSWINSZ, &small), 0);
    ASSERT_TRUE(c.pump(10, [&] { return c.output.find("dark grey") != std::string::npos; }));
    c.pump(0.2);
    // Row 25 holds the cursor: the view shows rows 2 to 25, and each u moves the cursor one
    // terminal row up, down to the view's top row, then the view follows.
    const int want[] = {22, 21, 0, 0}; // after 1, 2, 23 and 24 presses
    const int presses[] = {1, 1, 21, 1};
    for (std::size_t i = 0; i < std::size(want); ++i) {
        for (int k = 0; k < presses[i]; ++k) { // one at a time: GETKEY drops keys typed ahead
            c.send("u");
            c.pump(0.05);
        }
        c.pump(0.1);
        Emulator e(24, 80);
        e.feed(c.output.substr(c.output.rfind("\x1b[?1049h")));
        EXPECT_EQ(e.cursorRow(), want[i]) << "after " << i + 1 << " rounds of u";
        EXPECT_EQ(e.cursorColumn(), 0);
    }
    c.send("q");
    EXPECT_TRUE(WIFEXITED(c.wait(10)));
}

} // namespace

namespace {

// The command with the typed text still in its field, ended by SIGQUIT with cores allowed, in a
// folder of its own (the kernel writes "core" there): its wait status and the core's contents.
struct Quit {
    int status = -1;
    std::string core;
};
Quit quitWhileTyping(const std::string& command) {
    char folder[] = "/tmp/pctext-core-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    Child c =
        spawn({"/bin/sh", "-c",
               "cd " + dir + " && ulimit -c unlimited && exec " + PCTEXT_CLI + " " + command});
    EXPECT_TRUE(c.pump(10, [&] { return c.output.find("PIN") != std::string::npos; })) << c.output;
    c.pump(0.2);
    c.send("S3cr3tPW");
    c.pump(0.5);
    kill(c.pid, SIGQUIT);
    Quit q;
    q.status = c.wait(60);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        q.core.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(dir);
    return q;
}

// While a masked entry runs the process is not dumpable: a signal that dumps core writes none,
// where the same entry unmasked leaves the typed text in its core.
TEST(Secret, AMaskedEntryLeavesNoCore) {
    const Quit plain = quitWhileTyping("input PIN 0 0 --output /dev/null");
    ASSERT_TRUE(WIFSIGNALED(plain.status)) << plain.status;
    EXPECT_EQ(WTERMSIG(plain.status), SIGQUIT);
    if (!WCOREDUMP(plain.status))
        GTEST_SKIP() << "no core files here (the sanitizers, or the system, turn them off)";
    EXPECT_NE(plain.core.find("S3cr3tPW"), std::string::npos) << "the unmasked core lacks the text";
    const Quit masked = quitWhileTyping("password PIN 0 0 --output /dev/null");
    ASSERT_TRUE(WIFSIGNALED(masked.status)) << masked.status;
    EXPECT_EQ(WTERMSIG(masked.status), SIGQUIT);
    EXPECT_FALSE(WCOREDUMP(masked.status));
    EXPECT_EQ(masked.core.find("S3cr3tPW"), std::string::npos);
    EXPECT_EQ(masked.core.size(), 0u);
}

} // namespace
