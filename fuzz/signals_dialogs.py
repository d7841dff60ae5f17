#!/usr/bin/env python3
"""signals_dialogs.py - every dialog of the pctext command ended by every signal that ends a
program, in a pseudo-terminal: the command must end as the signal ends it, with the terminal
given back (its modes as before, the main screen, the cursor shown). SIGPIPE, which the command
ignores, must leave the dialog running (SIGTERM then ends it).

    python3 fuzz/signals_dialogs.py build/tools/pctext/pctext [--rounds N]

Prints one line per failure and a summary: runs, signals x dialogs, failures.
"""
import os
import select
import signal
import sys
import termios
import time
import tty

DIALOGS = {
    "msgbox": ["msgbox", "Hello", "0", "0"],
    "yesno": ["yesno", "Go on?", "0", "0"],
    "input": ["input", "Name", "0", "0"],
    "password": ["password", "PIN", "0", "0", "--output", "/dev/null"],
    "menu": ["menu", "Pick", "0", "0", "0", "a", "A", "b", "B"],
    "checklist": ["checklist", "Pick", "0", "0", "0", "a", "A", "on", "b", "B", "off"],
    "radiolist": ["radiolist", "Pick", "0", "0", "0", "a", "A", "on", "b", "B", "off"],
    "textbox": ["textbox", "/etc/passwd", "0", "0"],
    "form": ["form", "Who", "0", "0", "0", "Name", "", "City", ""],
    "message": ["message", "Hello"],
}
SIGNALS = [signal.SIGHUP, signal.SIGINT, signal.SIGTERM, signal.SIGQUIT, signal.SIGPIPE,
           signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF,
           signal.SIGXCPU, signal.SIGXFSZ, signal.SIGSYS, signal.SIGTRAP, signal.SIGRTMIN,
           signal.SIGRTMAX]


def run(binary, args, sig):
    master, slave = os.openpty()
    before = termios.tcgetattr(slave)
    pid = os.fork()
    if pid == 0:
        os.setsid()
        os.close(master)
        import fcntl
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        for fd in (0, 1, 2):
            os.dup2(slave, fd)
        os.environ["TERM"] = "xterm-256color"
        os.environ["LC_ALL"] = "C.UTF-8"
        os.environ.pop("PCTEXT_DISPLAY", None)
        # Python ignores these two; a program started from a shell has them at their default.
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        os.execv(binary, [binary] + args)
    out = b""
    quiet_since = time.time()
    deadline = time.time() + 20
    # Drawn: output has come and then stopped for 0.3 s.
    while time.time() < deadline:
        r, _, _ = select.select([master], [], [], 0.05)
        if r:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            out += chunk
            quiet_since = time.time()
            # Answer the start-up queries as a terminal would (device attributes).
            if b"\x1b[c" in chunk:
                os.write(master, b"\x1b[?62;22c")
        elif out and time.time() - quiet_since > 0.3:
            break
    os.kill(pid, sig)
    problems = []
    if sig == signal.SIGPIPE:
        # The command ignores SIGPIPE (a result into a gone reader fails as a write instead):
        # the dialog goes on, and SIGTERM ends it.
        time.sleep(0.3)
        status = None
        w, st = os.waitpid(pid, os.WNOHANG)
        if w == pid:
            problems.append("SIGPIPE ended it")
            status = st
        else:
            sig = signal.SIGTERM
            os.kill(pid, sig)
    else:
        status = None
    end = time.time() + 20
    while status is None and time.time() < end:
        r, _, _ = select.select([master], [], [], 0.05)
        if r:
            try:
                out += os.read(master, 65536)
            except OSError:
                pass
        w, st = os.waitpid(pid, os.WNOHANG)
        if w == pid:
            status = st
            break
    if status is None:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        problems.append("did not end")
    elif "SIGPIPE ended it" in problems:
        pass
    elif not os.WIFSIGNALED(status) or os.WTERMSIG(status) != sig:
        problems.append("ended with status %r" % status)
    if termios.tcgetattr(slave) != before:
        problems.append("terminal modes not restored")
    if out.rfind(b"\x1b[?1049h") > out.rfind(b"\x1b[?1049l"):
        problems.append("left on the alternate screen")
    if out.rfind(b"\x1b[?25l") > out.rfind(b"\x1b[?25h"):
        problems.append("cursor left hidden")
    os.close(master)
    os.close(slave)
    return problems


def main():
    binary = sys.argv[1]
    rounds = int(sys.argv[sys.argv.index("--rounds") + 1]) if "--rounds" in sys.argv else 1
    runs = failures = 0
    for _ in range(rounds):
        for name, args in DIALOGS.items():
            for sig in SIGNALS:
                problems = run(binary, args, sig)
                runs += 1
                if problems:
                    failures += 1
                    print("%s under %s: %s" % (name, signal.Signals(sig).name, "; ".join(problems)))
    print("%d runs: %d signals x %d dialogs x %d rounds, %d failures" %
          (runs, len(SIGNALS), len(DIALOGS), rounds, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
