// A child process in an 80 x 25 pseudo-terminal, answering the terminal queries as a terminal
// would, for the tests of giving the terminal back.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace ptytest {

struct Child {
    pid_t pid = -1;
    int master = -1;
    std::string output;
    termios before{}; // the terminal's modes before the child ran
    // What the terminal answers to the query for synchronized output (DECRQM 2026): by default
    // that it knows the mode and has it reset; empty for a terminal that does not answer it.
    std::string syncAnswer = "\x1b[?2026;2$y";

    Child() = default;
    Child(Child&& o) noexcept
        : pid(o.pid), master(o.master), output(std::move(o.output)), before(o.before),
          syncAnswer(std::move(o.syncAnswer)) {
        o.pid = -1;
        o.master = -1;
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Reads what the child writes for up to `seconds`, or until `until` holds.
    bool pump(double seconds, const std::function<bool()>& until = {});
    void send(const std::string& bytes);
    termios modes() const;
    // Waits for the child to end (or stop, with `stopped`); the wait status.
    int wait(double seconds, bool stopped = false);
    ~Child();
};

// Starts `argv` with TERM=xterm-256color and a UTF-8 locale.
Child spawn(const std::vector<std::string>& argv);

// `argv` as a job of a shell with job control in miniature: the shell leads the session of the
// pseudo-terminal and runs the program in a process group of its own in the foreground, so that
// Ctrl+Z really stops it. The shell tells when the job stops or ends, and continues it in the
// foreground (as fg does) when asked.
struct Job {
    Child shell;    // its output is the terminal's
    pid_t pid = -1; // the program
    int events = -1, commands = -1;

    Job() = default;
    Job(Job&& o) noexcept
        : shell(std::move(o.shell)), pid(o.pid), events(o.events), commands(o.commands) {
        o.pid = -1;
        o.events = o.commands = -1;
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Waits for the shell's next word on the job, reading the terminal meanwhile: 'S' stopped,
    // 'E' ended (with `status` its wait status); 0 when none came in time.
    char next(double seconds, int* status = nullptr);
    void continueInForeground();
    ~Job();
};
Job spawnJob(const std::vector<std::string>& argv);

bool sameModes(const termios& a, const termios& b);

} // namespace ptytest
