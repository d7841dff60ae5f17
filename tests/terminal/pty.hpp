// A child process in an 80 x 25 pseudo-terminal, answering the terminal queries as a terminal
// would, for the tests of giving the terminal back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace pctext::terminal::test {
class Emulator;
}

namespace ptytest {

// Whether this build runs under AddressSanitizer, which takes over crashes and keeps memory of
// its own.
inline bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// How the terminal answers the start-up queries.
enum class Answers : std::uint8_t {
    Queries, // at once, as a terminal with synchronized output but no repeat sequence
    Vterm,   // as libvterm does, which performs the repeat sequence
    Never,   // not at all (a serial line, a harness)
};

struct Child {
    pid_t pid = -1;
    int master = -1;
    int slave = -1; // kept open, to read what is left in the terminal's input after the child
    std::string output;
    termios before{}; // the terminal's modes before the child ran
    Answers answers = Answers::Queries;
    std::shared_ptr<pctext::terminal::test::Emulator> vterm; // with Answers::Vterm
    // With Answers::Queries, the answer to the query for synchronized output (DECRQM 2026): by
    // default that the terminal knows the mode and has it reset; empty for no answer to it.
    std::string syncAnswer = "\x1b[?2026;2$y";
    // The first answers went out only after the child had gone on from its start-up queries
    // (its output already held more than them): it waited its time and rightly gave up on
    // them, so such a run tells nothing about what the answers choose. A loaded machine can
    // keep this side from answering in time.
    bool answeredLate = false;
    bool answered = false;

    Child() = default;
    Child(Child&& o) noexcept
        : pid(o.pid), master(o.master), slave(o.slave), output(std::move(o.output)),
          before(o.before), answers(o.answers), vterm(std::move(o.vterm)),
          syncAnswer(std::move(o.syncAnswer)), answeredLate(o.answeredLate), answered(o.answered) {
        o.pid = -1;
        o.master = -1;
        o.slave = -1;
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Reads what the child writes for up to `seconds`, or until `until` holds.
    bool pump(double seconds, const std::function<bool()>& until = {});
    void send(const std::string& bytes);
    termios modes() const;
    // What the terminal's input still holds that nobody has read (after the child ended). It
    // takes the terminal out of line mode to read it.
    std::string unread() const;
    // Waits for the child to end (or stop, with `stopped`); the wait status.
    int wait(double seconds, bool stopped = false);
    ~Child();
};

// Starts `argv` with TERM=xterm-256color (or `term`) and a UTF-8 locale.
Child spawn(const std::vector<std::string>& argv, Answers answers = Answers::Queries,
            const char* term = "xterm-256color");

// The child drawn and waiting for keys, after start-up answers that came in time: a run whose
// answers came late is made again (up to five runs), since the child rightly went on without
// them. `configure` sets the answers before the child can ask.
std::unique_ptr<Child> readyAnsweredInTime(const std::vector<std::string>& args, Answers answers,
                                           const std::function<void(Child&)>& configure = {});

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

// Runs `argv` with no terminal at all: a new session, standard input and output on /dev/null,
// PCTEXT_DISPLAY set to `display` (unset when null). Its wait status and standard error.
struct Ended {
    int status = -1;
    std::string error;
};
Ended runWithoutTerminal(const std::vector<std::string>& argv, const char* display);

} // namespace ptytest
