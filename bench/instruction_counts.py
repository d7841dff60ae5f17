#!/usr/bin/env python3
"""User instructions and system calls per step of the terminal workloads: exact counts, which stay
the same on a loaded machine (CPU times do not), so that they can be compared across days.

    python3 bench/instruction_counts.py [--build build] [--shared DIR] [--program NAME=PATH ...]
                                        [t1 t2 t3 repaint]

Each workload runs long and short under the shared pty harness, inside valgrind's callgrind
(instructions executed in user space: the program, the C++ runtime and libc, the dynamic loader)
and inside strace -f -c (system calls), and the figure per step is (long - short) / extra steps,
so that start-up and exit drop out:
  T1  50 rounds of the windows against 1 round: 784 extra presented steps
  T2  the field keys five times over (perkey/t2x5.keys, 456 keys) against a lone Enter: 455
  T2kept, T2wide  the same keys on a screen of characters kept beside the cells (Japanese and
      Russian rows), into T2's field, or into the widgets' line editor holding Japanese text
  T3  20 prompts against 1 prompt: 19 extra prompts
  repaint  101 full-screen repaints (every cell changed) against 1: 100
ncurses_workloads (build it as bench/README.md says) is counted the same way when it is there.
"""
import argparse
import os
import re
import signal
import sys
import tempfile
import time

WORKLOADS = {
    # name: (long args, long keys, short args, short keys, extra steps)
    "t1": (["t1", "50"], None, ["t1", "1"], None, 784),
    "repaint": (["repaint", "101"], None, ["repaint", "1"], None, 100),
    "t2": (["t2"], "perkey/t2x5.keys", ["t2"], "perkey/enter.keys", 455),
    "t2kept": (["t2kept"], "perkey/t2x5.keys", ["t2kept"], "perkey/enter.keys", 455),
    "t2wide": (["t2wide"], "perkey/t2x5.keys", ["t2wide"], "perkey/enter.keys", 455),
    "t3": (["t3", "20"], "keys/t3.keys", ["t3", "1"], "perkey/enter.keys", 19),
}


def find_shared(checkout):
    for up in (os.path.dirname(checkout), os.path.dirname(os.path.dirname(checkout))):
        if os.path.exists(os.path.join(up, "shared", "tools", "ptyrun.py")):
            return os.path.join(up, "shared")
    return None


# System call numbers by machine: read, and the polls a key wait may sleep in instead (an older
# build waited in ppoll with no time limit before its read).
CALLS = {"x86_64": {"read": 0, "poll": 7, "ppoll": 271},
         "aarch64": {"read": 63, "ppoll": 73}}.get(os.uname().machine, {"read": 0})


def descendants(pid):
    """pid and every process below it (valgrind runs in the harness's child; strace forks)."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    stat = f.read()
            except OSError:
                continue
            parents.setdefault(int(stat[stat.rindex(")") + 2:].split()[1]), []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo += parents.get(p, [])
    return found


def reads_done(pid):
    """The read system calls that the processes at and below pid have finished."""
    total = 0
    for p in descendants(pid):
        try:
            with open(f"/proc/{p}/io") as f:
                total += int(re.search(r"^syscr: (\d+)", f.read(), re.M).group(1))
        except (OSError, AttributeError):
            pass
    return total


def is_terminal(pid, fd):
    try:
        target = os.readlink(f"/proc/{pid}/fd/{fd}")
    except OSError:
        return False
    return target.startswith("/dev/pts/") or target == "/dev/tty"


def polled_terminal(pid, address, count):
    """Does the pollfd array at address (count entries) of process pid hold the terminal?"""
    try:
        with open(f"/proc/{pid}/mem", "rb") as f:
            f.seek(address)
            fds = f.read(8 * count)
    except (OSError, ValueError):
        return False
    return any(is_terminal(pid, int.from_bytes(fds[i:i + 4], "little", signed=True))
               for i in range(0, len(fds), 8))


def waits_in_terminal_read(pid):
    """Is some task at or below pid asleep waiting for the terminal: in a read of it, or in a poll
    of it with no time limit? That is where each program waits for its next key; before it gets
    there (start-up, a tone's timed wait before a prompt's, a key still being answered), a key
    sent could be taken in the terminal's line mode, dropped by a wait that empties the keyboard
    first, or read together with the next one."""
    for p in descendants(pid):
        try:
            tasks = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for t in tasks:
            try:
                with open(f"/proc/{p}/task/{t}/syscall") as f:
                    fields = f.read().split()
                if len(fields) < 4 or not fields[0].isdigit():
                    continue
                call, args = int(fields[0]), [int(a, 16) for a in fields[1:4]]
            except (OSError, ValueError):
                continue
            if call == CALLS["read"] and is_terminal(p, args[0]):
                return True
            if call == CALLS.get("poll") and args[2] & 0xFFFFFFFF == 0xFFFFFFFF and \
                    polled_terminal(p, args[0], args[1]):
                return True
            if call == CALLS.get("ppoll") and args[2] == 0 and polled_terminal(p, args[0], args[1]):
                return True
    return False


def in_pty(shared, keys, command, hang_guard_s=300):
    """Runs command in the shared harness's 80 x 25 pseudo-terminal (its answers to the start-up
    queries, its key names and cursor-key forms) and sends each key only once the program sleeps
    in a read of the terminal and has finished a read since the key before: one key per read, at
    any load."""
    sys.path.insert(0, os.path.join(shared, "tools"))
    import ptyrun  # noqa: E402 - the shared harness, found at run time

    items = []
    if keys:
        with open(os.path.join(shared, "bench", keys), encoding="utf-8") as f:
            items = ptyrun.parse_keys(f.read())
    saved = dict(os.environ)
    os.environ["TERM"] = "xterm-256color"
    for name in ("COLORTERM", "TMUX", "STY", "PCTEXT_DISPLAY"):
        os.environ.pop(name, None)
    try:
        run = ptyrun.Run(command, 80, 25, None, ptyrun.XtermAnswers(80, 25))
    finally:
        os.environ.clear()
        os.environ.update(saved)

    def wait_until(ready, what):
        deadline = time.perf_counter() + hang_guard_s
        while True:
            # What the program wrote before it waits is read first: the harness answers its
            # queries and follows its cursor-key mode from it.
            while run.pump(0):
                pass
            if ready():
                return
            if run.eof or time.perf_counter() > deadline:
                os.kill(run.pid, signal.SIGKILL)
                run.reap(5)
                raise RuntimeError(f"{' '.join(command)}: {what}")
            run.pump(0.001)

    done = -1
    for kind, value, label in items:
        if kind == "wait":
            run.settle(time.perf_counter(), value, value)
            continue
        wait_until(lambda: reads_done(run.pid) > done and waits_in_terminal_read(run.pid),
                   f"never waited for the key {label}")
        done = reads_done(run.pid)
        os.write(run.master, ptyrun.key_bytes(label, value, run.app_cursor))
    run.reap(hang_guard_s)
    status = os.waitstatus_to_exitcode(run.status)
    if status != 0:
        raise RuntimeError(f"{' '.join(command)} exited {status}")


def instructions(shared, program, args, keys):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        in_pty(shared, keys, ["valgrind", "-q", "--tool=callgrind",
                              "--callgrind-out-file=" + out, program] + args)
        with open(out) as f:
            for line in f:
                if line.startswith("summary:") or line.startswith("totals:"):
                    return int(line.split()[1])
    raise RuntimeError("no totals in callgrind's output")


def system_calls(shared, program, args, keys):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "strace.out")
        in_pty(shared, keys, ["strace", "-f", "-c", "-o", out, program] + args)
        calls = {}
        with open(out) as f:
            for line in f:
                m = re.match(r"\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?(\w+)$", line)
                if m and m.group(2) != "total":
                    calls[m.group(2)] = int(m.group(1))
        return calls


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p = argparse.ArgumentParser()
    p.add_argument("--build", default=os.path.join(here, "build"))
    p.add_argument("--shared", default=find_shared(here))
    p.add_argument("--program", action="append", default=[],
                   help="NAME=PATH: another build's term_workloads (or a peer) to count")
    p.add_argument("workloads", nargs="*", default=["t1", "t2", "t3"])
    a = p.parse_args()
    programs = [("pctext", os.path.join(a.build, "bench", "term_workloads"))]
    ncurses = os.path.join(a.build, "ncurses_workloads")
    if os.path.exists(ncurses):
        programs.append(("ncurses", ncurses))
    for entry in a.program:
        name, path = entry.split("=", 1)
        programs.append((name, path))
    print("| workload | program | user instructions per step | system calls per step | of which |")
    print("|---|---|---:|---:|---|")
    for w in a.workloads:
        long_args, long_keys, short_args, short_keys, extra = WORKLOADS[w]
        for name, path in programs:
            if w == "repaint" and name == "ncurses":
                continue  # the peer has no such workload
            i_long = instructions(a.shared, path, long_args, long_keys)
            i_short = instructions(a.shared, path, short_args, short_keys)
            s_long = system_calls(a.shared, path, long_args, long_keys)
            s_short = system_calls(a.shared, path, short_args, short_keys)
            per = {k: (s_long.get(k, 0) - s_short.get(k, 0)) / extra
                   for k in s_long.keys() | s_short.keys()}
            total = sum(per.values())
            detail = ", ".join(f"{k} {v:.2f}" for k, v in sorted(per.items(), key=lambda kv: -kv[1])
                               if abs(v) >= 0.01)
            print(f"| {w.upper()} | {name} | {(i_long - i_short) / extra:,.0f} | {total:.2f} | "
                  f"{detail} |", flush=True)


if __name__ == "__main__":
    main()
