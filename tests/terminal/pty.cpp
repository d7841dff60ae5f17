/*
 * Runs programs on a pseudo-terminal and plays the terminal's part, so that tests can type keys,
 * collect output and compare modes. After spawn, output is read and queries are answered only
 * while pump runs, so the waiting methods call it too, or a child could block on a full terminal.
 * spawnJob puts a small job-control shell in between, which reports over one pipe and takes orders
 * over another. The destructors kill what still runs, and a pid of -1 means there is nothing to
 * signal.
 */
#include "pty.hpp"

#include "vterm_screen.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

namespace ptytest {

namespace {
double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void environment(const char* term = "xterm-256color") {
    setenv("TERM", term, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("PCTEXT_DISPLAY");
    unsetenv("COLORTERM");
}

[[noreturn]] void exec(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // _exit skips the exit handlers and stdio buffers that fork copied from the test process.
    _exit(127);
}

bool sendAll(int fd, const void* bytes, std::size_t length) {
    return write(fd, bytes, length) == static_cast<ssize_t>(length);
}

// The shell: runs the job in the foreground and reports on it until it ends.
[[noreturn]] void shell(const std::vector<std::string>& argv, int events, int commands) {
    signal(SIGTTOU, SIG_IGN); // it takes the terminal back while in the background
    const pid_t job = fork();
    if (job == 0) {
        // In the foreground before it runs, whichever of the two gets there first.
        setpgid(0, 0);
        tcsetpgrp(0, getpid());
        // Only after tcsetpgrp, which raises SIGTTOU when called from a background group; left
        // ignored, the signal would stay ignored in the program across execv.
        signal(SIGTTOU, SIG_DFL);
        close(events);
        close(commands);
        exec(argv);
    }
    setpgid(job, job);
    tcsetpgrp(0, job);
    sendAll(events, &job, sizeof job);
    for (;;) {
        int status = 0;
        if (waitpid(job, &status, WUNTRACED) != job) _exit(1);
        tcsetpgrp(0, getpgrp());
        if (WIFSTOPPED(status)) {
            sendAll(events, "S", 1);
            char c = 0;
            if (read(commands, &c, 1) != 1) _exit(1);
            // The terminal is handed over before SIGCONT, so the job is already in the foreground
            // when it runs again and can set modes without being stopped by SIGTTOU.
            tcsetpgrp(0, job);
            kill(-job, SIGCONT);
            continue;
        }
        sendAll(events, "E", 1);
        sendAll(events, &status, sizeof status);
        _exit(0);
    }
}

} // namespace

Child spawn(const std::vector<std::string>& argv, Answers answers, const char* term) {
    Child c;
    c.answers = answers;
    if (answers == Answers::Vterm)
        c.vterm = std::make_shared<pctext::terminal::test::Emulator>(25, 80);
    winsize size{25, 80, 0, 0};
    int slave = -1;
    if (openpty(&c.master, &slave, nullptr, nullptr, &size) != 0) return c;
    tcgetattr(slave, &c.before);
    c.pid = fork();
    if (c.pid == 0) {
        close(c.master);
        login_tty(slave);
        environment(term);
        exec(argv);
    }
    // The kept copy closes on exec, so programs spawned later do not inherit it.
    c.slave = fcntl(slave, F_DUPFD_CLOEXEC, 0);
    close(slave);
    return c;
}

Job spawnJob(const std::vector<std::string>& argv) {
    Job j;
    int events[2], commands[2];
    if (pipe(events) != 0 || pipe(commands) != 0) return j;
    winsize size{25, 80, 0, 0};
    int slave = -1;
    if (openpty(&j.shell.master, &slave, nullptr, nullptr, &size) != 0) return j;
    tcgetattr(slave, &j.shell.before);
    j.shell.pid = fork();
    if (j.shell.pid == 0) {
        close(j.shell.master);
        close(events[0]);
        close(commands[1]);
        login_tty(slave);
        environment();
        shell(argv, events[1], commands[0]);
    }
    close(slave);
    close(events[1]);
    close(commands[0]);
    j.events = events[0];
    j.commands = commands[1];
    pid_t pid = -1;
    if (read(j.events, &pid, sizeof pid) == sizeof pid) j.pid = pid;
    return j;
}

// Looks at the event pipe between pumps of 10 ms, since a job blocked on a full terminal would
// never stop or end. After 'E' the raw wait status follows, and pid becomes -1 so that the
// destructor cannot kill a group that has reused the number. A closed pipe gives 0, just as a
// time-out does.
char Job::next(double limit, int* status) {
    char word = 0;
    const double end = seconds() + limit;
    while (word == 0 && seconds() < end) {
        pollfd p{events, POLLIN, 0};
        if (poll(&p, 1, 0) > 0) {
            if (read(events, &word, 1) != 1) return 0;
            if (word == 'E') {
                int s = 0;
                if (read(events, &s, sizeof s) == sizeof s && status) *status = s;
                pid = -1;
            }
        }
        shell.pump(0.01);
    }
    return word;
}

void Job::continueInForeground() {
    sendAll(commands, "c", 1);
}

Job::~Job() {
    if (pid > 0) {
        kill(-pid, SIGKILL);
        kill(-pid, SIGCONT);
    }
    if (events >= 0) close(events);
    if (commands >= 0) close(commands);
}

// The condition is tested before each read, so output already collected can satisfy it at once.
// Without a condition, running out of time gives false, and a terminal that can no longer be read
// gives true.
bool Child::pump(double limit, const std::function<bool()>& until) {
    const double end = seconds() + limit;
    for (;;) {
        if (until && until()) return true;
        const double left = end - seconds();
        if (left <= 0) return false;
        pollfd p{master, POLLIN, 0};
        // Rounded up: with 0.4 ms left the cast gives 0, and the added 1 keeps poll from spinning
        // until the deadline.
        if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return until ? until() : true;
        // Where this read's bytes begin. The search for the query starts 10 bytes earlier, since
        // its 9 bytes may be split between two reads, such as 4 and then 5.
        const std::size_t from = output.size();
        output.append(buffer, static_cast<std::size_t>(n));
        // The start-up round of queries ends with the device attributes request.
        auto noteLateness = [&] {
            if (answered) return;
            answered = true;
            const std::size_t round = output.find("\x1b[c");
            // The 3 is the length of the request: with it at offset 40, an output of 43 bytes is
            // in time and one of 44 is late.
            answeredLate = round != std::string::npos && output.size() > round + 3;
        };
        if (answers == Answers::Vterm) {
            vterm->feed(std::string_view(buffer, static_cast<std::size_t>(n)));
            const std::string reply = vterm->answers();
            if (!reply.empty()) {
                noteLateness();
                send(reply);
            }
        } else if (answers == Answers::Queries &&
                   output.find("\x1b[?2026$p", from > 10 ? from - 10 : 0) != std::string::npos) {
            // By default as a terminal that knows synchronized output; the device attributes
            // always.
            noteLateness();
            send(syncAnswer + "\x1b[?62;22c");
        }
    }
}

void Child::send(const std::string& bytes) {
    [[maybe_unused]] const ssize_t n = write(master, bytes.data(), bytes.size());
}

// The modes stay changed afterwards, so compare them with before ahead of this call. TCSANOW
// matters: a flushing change would discard the very input being looked for.
std::string Child::unread() const {
    // Out of line mode, so that an unfinished line can be read too.
    termios t{};
    tcgetattr(slave, &t);
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(slave, TCSANOW, &t);
    std::string left;
    char buffer[256];
    for (ssize_t n; (n = read(slave, buffer, sizeof buffer)) > 0;)
        left.append(buffer, static_cast<std::size_t>(n));
    return left;
}

termios Child::modes() const {
    termios t{};
    tcgetattr(master, &t);
    return t;
}

// Gives -1 when time runs out. A child that ended is reaped here, so pid is cleared, and a last
// pump collects what it wrote just before.
int Child::wait(double limit, bool stopped) {
    const double end = seconds() + limit;
    int status = 0;
    while (seconds() < end) {
        const pid_t r = waitpid(pid, &status, WNOHANG | (stopped ? WUNTRACED : 0));
        if (r == pid) {
            if (!stopped) pid = -1;
            pump(0.05);
            return status;
        }
        pump(0.01);
    }
    return -1;
}

Child::~Child() {
    // kill with -1 would signal every process the user may signal, so a failed fork or a child
    // already reaped must not get past this test.
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
}

Ended runWithoutTerminal(const std::vector<std::string>& argv, const char* display) {
    Ended e;
    int err[2];
    if (pipe(err) != 0) return e;
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err[1], 2);
        close(err[0]);
        if (display)
            setenv("PCTEXT_DISPLAY", display, 1);
        else
            unsetenv("PCTEXT_DISPLAY");
        exec(argv);
    }
    // The read loop ends only when every write end is closed, this one included. Reading comes
    // before waitpid because a child blocked on a full pipe would never end.
    close(err[1]);
    char buffer[512];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
        e.error.append(buffer, static_cast<std::size_t>(n));
    close(err[0]);
    waitpid(pid, &e.status, 0);
    return e;
}

// The child drawn and waiting for keys, after start-up answers that came in time: a run whose
// answers came late is made again (up to five runs), since the child rightly went on without
// them. `configure` sets the answers before the child can ask.
std::unique_ptr<Child> readyAnsweredInTime(const std::vector<std::string>& args, Answers answers,
                                           const std::function<void(Child&)>& configure) {
    std::unique_ptr<Child> c;
    for (int run = 0; run < 5 && (!c || c->answeredLate); ++run) {
        c = std::make_unique<Child>(spawn(args, answers));
        if (configure) configure(*c);
        EXPECT_TRUE(
            c->pump(10, [&] { return c->output.find("waiting for keys") != std::string::npos; }))
            << "the host never drew its window: " << c->output;
    }
    EXPECT_FALSE(c->answeredLate) << "five runs, and the answers came late in each";
    return c;
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cflag == b.c_cflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

} // namespace ptytest
