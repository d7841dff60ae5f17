// Where the screen shows: the controlling terminal, whatever a shell does with standard input,
// output and error, and a clean stop where there is no terminal at all.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "pty.hpp"
#include "tmux.hpp"

using namespace tmuxtest;

namespace {

struct Program {
    const char* name;
    std::vector<std::string> argv; // a dialog that asks for a name and prints it
    const char* shown;             // text of its window
};

const Program programs[] = {
    {"command", {PCTEXT_CLI, "input", "--title", "Your name", "--max", "30"}, "Your name"},
    {"host", {TERMINAL_HOST, "input"}, "Your name:"},
};

void PrintTo(const Program& p, std::ostream* os) {
    *os << p.name;
}

struct Redirection {
    const char* name;
    const char* shell; // sets v to what the program printed; "$@" is the program
};

const Redirection redirections[] = {
    {"substitution", "v=$(\"$@\")"},
    {"stdout_to_file", "\"$@\" >\"$T/out\" && v=$(cat \"$T/out\")"},
    {"stdin_from_pipe", "v=$(echo piped | \"$@\")"},
    {"stderr_to_file", "v=$(\"$@\" 2>\"$T/err\") && test ! -s \"$T/err\""},
};

struct Case {
    Program program;
    Redirection redirection;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.program.name << " " << c.redirection.name;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.program.name) + "_" + info.param.redirection.name;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Program& p : programs)
        for (const Redirection& r : redirections) all.push_back({p, r});
    return all;
}

class Selection : public testing::TestWithParam<Case> {};

TEST_P(Selection, TheDialogShowsOnTheTerminalAndTheShellGetsTheText) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    const Case& c = GetParam();
    Tmux tmux;
    // A folder of each case's own: ctest runs the cases side by side.
    const std::string dir = testing::TempDir() + "pctext-selection-" + c.program.name + "-" +
                            c.redirection.name + "-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST, true);
    std::vector<std::string> command = {"/usr/bin/env",
                                        "-u",
                                        "PCTEXT_DISPLAY",
                                        "LC_ALL=C.UTF-8",
                                        "T=" + dir,
                                        "/bin/sh",
                                        "-c",
                                        std::string(c.redirection.shell) +
                                            "; echo \"status $? value[$v]\"; exec cat",
                                        "sh"};
    command.insert(command.end(), c.program.argv.begin(), c.program.argv.end());
    ASSERT_TRUE(tmux.start(command));

    ASSERT_TRUE(tmux.waitForText(c.program.shown)) << "the dialog never showed:\n" << tmux.text();
    tmux.send("Alice{Enter}");
    ASSERT_TRUE(tmux.waitForText("status ")) << "the program did not end:\n" << tmux.text();
    EXPECT_NE(tmux.text().find("status 0 value[Alice]"), std::string::npos) << tmux.text();
}

INSTANTIATE_TEST_SUITE_P(Shells, Selection, testing::ValuesIn(cases()), caseName);

// No controlling terminal at all (a new session, everything on /dev/null or pipes): the first
// key wait stops the program with a message and status 2, not an exception.
class NoTerminal : public testing::TestWithParam<Program> {};

TEST_P(NoTerminal, StopsWithTheMessageAndStatus2) {
    const ptytest::Ended e = ptytest::runWithoutTerminal(GetParam().argv, nullptr);
    ASSERT_TRUE(WIFEXITED(e.status)) << "status " << e.status << "\n" << e.error;
    EXPECT_EQ(WEXITSTATUS(e.status), 2) << e.error;
    EXPECT_EQ(e.error, "pctext: no terminal to show the screen on (run it in a terminal, or give "
                       "the emulated PC a key script)\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, NoTerminal, testing::ValuesIn(programs),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
