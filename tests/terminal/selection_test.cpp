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

    auto waitFor = [&](const std::string& text) {
        const double end = seconds() + 15;
        while (seconds() < end) {
            if (tmux.text().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    ASSERT_TRUE(waitFor(c.program.shown)) << "the dialog never showed:\n" << tmux.text();
    tmux.send("Alice{Enter}");
    ASSERT_TRUE(waitFor("status ")) << "the program did not end:\n" << tmux.text();
    EXPECT_NE(tmux.text().find("status 0 value[Alice]"), std::string::npos) << tmux.text();
}

INSTANTIATE_TEST_SUITE_P(Shells, Selection, testing::ValuesIn(cases()), caseName);

// No controlling terminal at all (a new session, everything on /dev/null or pipes): the first
// key wait stops the program with a message and status 2, not an exception.
class NoTerminal : public testing::TestWithParam<Program> {};

TEST_P(NoTerminal, StopsWithTheMessageAndStatus2) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err[1], 2);
        close(err[0]);
        unsetenv("PCTEXT_DISPLAY");
        std::vector<char*> args;
        for (const std::string& a : GetParam().argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(err[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << text;
    EXPECT_EQ(WEXITSTATUS(status), 2) << text;
    EXPECT_EQ(text, "pctext: no terminal to show the screen on (run it in a terminal, or give the "
                    "emulated PC a key script)\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, NoTerminal, testing::ValuesIn(programs),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
