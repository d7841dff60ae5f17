// The terminal device: raw mode and its restoring, signals, size.
#include "platform/terminal/terminal.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pctext::terminal {

State state;

namespace {

// Signals whose default action ends the program: give the terminal back, then let the signal do
// what it would. The real-time signals, which end it too, are installed beside them.
constexpr int endingSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT,   SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
    SIGPROF,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGSYS,  SIGTRAP, SIGPOLL,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Faults: the same, whoever handled them before (a sanitizer, a crash reporter).
constexpr int faultSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

struct sigaction previous[NSIG];

void writeRaw(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(state.fd, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return; // the terminal is gone or will not take more; nothing else can be done
        }
    }
}

void append(char* buffer, std::size_t capacity, std::size_t& length, std::string_view bytes) {
    if (length + bytes.size() > capacity) return;
    std::memcpy(buffer + length, bytes.data(), bytes.size());
    length += bytes.size();
}

// Is our process group orphaned, so that the kernel discards stop signals? It is not when the
// parent is in another group of the same session (a shell with job control). A parent in our
// own group (a script run as the job) is taken to lead to such a shell, unless the group is the
// session leader's, which nothing can stop. Async-signal-safe.
bool orphaned() {
    const pid_t parent = getppid();
    const pid_t group = getpgid(parent);
    if (group < 0) return true;
    if (group == getpgrp()) return getsid(0) == getpgrp();
    return getsid(parent) != getsid(0);
}

bool deferrable(int signal) {
    for (int s : faultSignals)
        if (s == signal) return false;
    return signal != SIGWINCH && signal < 31;
}

// A key wait sleeps in the terminal's read. A signal that must end the wait (a resize, a resume)
// sets modes in which the read returns at once, whether it has begun, is under way (the handler
// restarts it) or is about to begin: no window in which the signal could be missed, and no
// EINTR for the host's own calls (the handlers keep SA_RESTART). The wait then restores the
// modes. Async-signal-safe.
void wakeRead() {
    if (!state.inRead || state.fd < 0) return;
    tcsetattr(state.fd, TCSANOW, &state.wakeModes);
    state.readWoken = 1;
}

void onSignal(int signal) {
    const int savedErrno = errno;
    if (state.writing && deferrable(signal)) {
        state.deferred = state.deferred | 1 << signal;
        errno = savedErrno;
        return;
    }
    switch (signal) {
    case SIGWINCH:
        state.resized = 1;
        wakeUp();
        wakeRead();
        break;
    case SIGCONT:
        // The shell may have changed the modes while the program was stopped.
        if (!state.released && !state.finished) {
            takeBack();
            state.retake = 1;
            wakeUp();
            wakeRead();
        }
        break;
    case SIGTSTP: {
        // Nothing can stop an orphaned process group (the command of a tmux pane, ssh -t host
        // cmd): the stop would be dropped with the terminal already given back. Ctrl+Z then
        // does nothing and the program keeps the terminal.
        if (orphaned()) break;
        giveBack();
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        sigaction(SIGTSTP, &dfl, nullptr);
        sigset_t unblock;
        sigemptyset(&unblock);
        sigaddset(&unblock, SIGTSTP);
        sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
        raise(SIGTSTP); // stops here; SIGCONT takes the terminal again
        struct sigaction ours {};
        ours.sa_handler = onSignal;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESTART;
        sigaction(SIGTSTP, &ours, nullptr);
        break;
    }
    default:
        giveBack();
        sigaction(signal, &previous[signal], nullptr);
        raise(signal); // delivered once this handler returns, as it would have been
        break;
    }
    errno = savedErrno;
}

void install(int signal, bool overAnything) {
    struct sigaction old {};
    sigaction(signal, nullptr, &old);
    const bool defaulted = !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL;
    const bool ignored = !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN;
    // A signal the host ignores or handles itself stays the host's.
    if (ignored || (!defaulted && !overAnything)) return;
    previous[signal] = old;
    struct sigaction ours {};
    ours.sa_handler = onSignal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = SA_RESTART;
    sigaction(signal, &ours, nullptr);
}

} // namespace

bool openTerminal() {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    if (tcgetattr(fd, &state.saved) != 0) {
        ::close(fd);
        return false;
    }
    // Opened again, not to block: its reads take from the same input, so that a look at what
    // has come costs one read, and a wait one blocking read on `fd`, with no mode changes.
    const int peek = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (peek < 0) {
        ::close(fd);
        return false;
    }
    state.fd = fd;
    state.peekFd = peek;
    if (pipe2(state.wake, O_CLOEXEC | O_NONBLOCK) != 0) state.wake[0] = state.wake[1] = -1;
    return true;
}

void closeTerminal() {
    ::close(state.fd);
    ::close(state.peekFd);
    state.fd = state.peekFd = -1;
    for (int& end : state.wake) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

void applyModes() {
    termios t = state.saved;
    // Raw input, byte by byte, but the line discipline still makes SIGINT, SIGQUIT and SIGTSTP of
    // Ctrl+C, Ctrl+\ and Ctrl+Z.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    t.c_lflag |= ISIG;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    // A read waits for one byte at least (the key wait's read blocks; the other descriptor's
    // reads do not block, and a read of nothing there is the terminal's end).
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (state.ctrlCAsKey) t.c_cc[VINTR] = _POSIX_VDISABLE;
    termios wake = t;
    wake.c_cc[VMIN] = 0;
    state.wakeModes = wake;
    tcsetattr(state.fd, TCSANOW, &t);
}

void installSignals() {
    for (int s : endingSignals) install(s, false);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) install(s, false);
    for (int s : faultSignals) install(s, true);
    for (int s : {SIGTSTP, SIGCONT, SIGWINCH}) install(s, false);
}

void raiseDeferred() {
    while (state.deferred != 0) {
        const int bits = state.deferred;
        state.deferred = 0;
        for (int s = 1; s < 31; ++s)
            if (bits & 1 << s) raise(s);
    }
}

void buildEscapes() {
    const Description& d = state.description;
    state.enterLength = 0;
    append(state.enterBytes, sizeof state.enterBytes, state.enterLength, d.enterScreen);
    append(state.enterBytes, sizeof state.enterBytes, state.enterLength, d.autowrapOff);
    append(state.enterBytes, sizeof state.enterBytes, state.enterLength, d.pasteOn);

    std::string leave = d.resetAttributes;
    if (d.linuxConsole && state.sound == Sound::LinuxConsole)
        leave += "\x1b[10]\x1b[11]"; // the console's bell back to its own pitch and length
    leave += d.pasteOff;
    leave += d.autowrapOn;
    if (!d.leaveScreen.empty()) {
        leave += d.leaveScreen;
    } else {
        // No alternate screen: clear what was drawn and leave the cursor at the bottom left.
        leave += d.clearScreen;
        Escape e;
        e.add("\x1b[");
        e.number(
            static_cast<unsigned>(state.image.terminalRows > 0 ? state.image.terminalRows : 1));
        e.add(";1H");
        leave.append(e.bytes, e.size);
    }
    leave += d.showCursorFull;
    state.leaveLength = 0;
    append(state.leaveBytes, sizeof state.leaveBytes, state.leaveLength, leave);
}

void giveBack() {
    if (!state.taken || state.fd < 0) return;
    // Before the first write the terminal has only had its modes changed.
    if (!state.entering) writeRaw(state.leaveBytes, state.leaveLength);
    // TCSAFLUSH: what was typed into the program (or answered to it) and not yet read is
    // thrown away, so none of it reaches the shell or its echo.
    tcsetattr(state.fd, TCSAFLUSH, &state.saved);
    state.taken = 0;
}

void takeBack() {
    if (state.fd < 0) return;
    applyModes();
    writeRaw(state.enterBytes, state.enterLength);
    state.entering = 0;
    state.taken = 1;
}

void querySize(int& rows, int& columns) {
    winsize w{};
    if (ioctl(state.fd, TIOCGWINSZ, &w) == 0 && w.ws_row > 0 && w.ws_col > 0) {
        rows = w.ws_row;
        columns = w.ws_col;
    } else {
        rows = 24; // what a terminal that does not tell is most likely to be
        columns = 80;
    }
}

void wakeUp() {
    if (state.wake[1] >= 0) {
        const char b = 0;
        [[maybe_unused]] const ssize_t n = ::write(state.wake[1], &b, 1);
    }
}

void drainWake() {
    char buffer[64];
    while (state.wake[0] >= 0 && ::read(state.wake[0], buffer, sizeof buffer) > 0) {
    }
}

} // namespace pctext::terminal
