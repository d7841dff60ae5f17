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
  T3  20 prompts against 1 prompt: 19 extra prompts
  repaint  101 full-screen repaints (every cell changed) against 1: 100
ncurses_workloads (build it as bench/README.md says) is counted the same way when it is there.
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

WORKLOADS = {
    # name: (long args, long keys, short args, short keys, extra steps, quiet ms)
    "t1": (["t1", "50"], None, ["t1", "1"], None, 784, 15),
    "repaint": (["repaint", "101"], None, ["repaint", "1"], None, 100, 15),
    "t2": (["t2"], "perkey/t2x5.keys", ["t2"], "perkey/enter.keys", 455, 15),
    "t3": (["t3", "20"], "keys/t3.keys", ["t3", "1"], "perkey/enter.keys", 19, 700),
}


def find_shared(checkout):
    for up in (os.path.dirname(checkout), os.path.dirname(os.path.dirname(checkout))):
        if os.path.exists(os.path.join(up, "shared", "tools", "ptyrun.py")):
            return os.path.join(up, "shared")
    return None


def in_pty(shared, keys, quiet_ms, command, expect_output=False):
    cmd = [sys.executable, os.path.join(shared, "tools", "ptyrun.py"), "--quiet-ms", str(quiet_ms),
           "--max-wait-ms", "20000", "--start-wait-ms", "20000", "--exit-timeout-ms", "60000"]
    if keys:
        cmd += ["--keys-file", os.path.join(shared, "bench", keys)]
    if expect_output:
        cmd.append("--expect-output")
    cmd += ["--"] + command
    env = dict(os.environ, TERM="xterm-256color")
    for name in ("COLORTERM", "TMUX", "STY", "PCTEXT_DISPLAY"):
        env.pop(name, None)
    subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL)


def instructions(shared, program, args, keys, quiet_ms):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        # Under callgrind a key takes milliseconds: each key waits for its answer, and nothing of
        # valgrind's own reaches the terminal before the program has taken it (a key sent then
        # would meet the terminal's own line modes).
        in_pty(shared, keys, max(quiet_ms, 100), ["valgrind", "-q", "--tool=callgrind",
                                                  "--callgrind-out-file=" + out, program] + args,
               expect_output=True)
        with open(out) as f:
            for line in f:
                if line.startswith("summary:") or line.startswith("totals:"):
                    return int(line.split()[1])
    raise RuntimeError("no totals in callgrind's output")


def system_calls(shared, program, args, keys, quiet_ms):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "strace.out")
        in_pty(shared, keys, max(quiet_ms, 50), ["strace", "-f", "-c", "-o", out, program] + args,
               expect_output=True)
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
        long_args, long_keys, short_args, short_keys, extra, quiet = WORKLOADS[w]
        for name, path in programs:
            i_long = instructions(a.shared, path, long_args, long_keys, quiet)
            i_short = instructions(a.shared, path, short_args, short_keys, quiet)
            s_long = system_calls(a.shared, path, long_args, long_keys, quiet)
            s_short = system_calls(a.shared, path, short_args, short_keys, quiet)
            per = {k: (s_long.get(k, 0) - s_short.get(k, 0)) / extra
                   for k in s_long.keys() | s_short.keys()}
            total = sum(per.values())
            detail = ", ".join(f"{k} {v:.2f}" for k, v in sorted(per.items(), key=lambda kv: -kv[1])
                               if abs(v) >= 0.01)
            print(f"| {w.upper()} | {name} | {(i_long - i_short) / extra:,.0f} | {total:.2f} | "
                  f"{detail} |", flush=True)


if __name__ == "__main__":
    main()
