#!/usr/bin/env python3
"""hostile_input.py - what endless or hostile input costs the pctext command.

    python3 bench/hostile_input.py --pctext build/tools/pctext/pctext [--before OLD/pctext]
                                   [--repetitions 5]

Three workloads, each run with the command given and, with --before, with an older build of it
(paired: the two alternate, run by run):

  gauge     instructions per input line (callgrind, exact) of a headless gauge fed 5,000 lines
            that each change the percentage, and 5,000 lines that repeat it;
  textbox   wall time and peak memory of a headless textbox of one line without blanks
            (1.25, 2.5 and 5 MB) at 0 0 and at 3 x 3, and of a 10 MB ordinary text;
  typeahead the refused keys behind a full field: `input --max 3` in a pseudo-terminal gets
            "abc", 40 more characters and Enter in one write; the tones (terminal bells) that
            follow and the time from the write to the last of them.

Every time is the median of the repetitions with its range.
"""
import argparse
import os
import pty
import re
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def median_range(values):
    return "%.3g [%.3g-%.3g]" % (statistics.median(values), min(values), max(values))


def instructions(cmd, stdin_path):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "cg.out")
        with open(stdin_path, "rb") as f:
            subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + cmd,
                           stdin=f, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           check=False)
        with open(out) as f:
            for line in f:
                if line.startswith("summary:") or line.startswith("totals:"):
                    return int(line.split()[1])
    raise RuntimeError("no callgrind summary")


def timed(cmd):
    """Wall seconds and peak resident KiB of one run."""
    start = time.perf_counter()
    p = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    return time.perf_counter() - start, usage.ru_maxrss


def gauge(binaries, folder):
    changing = os.path.join(folder, "changing.txt")
    same = os.path.join(folder, "same.txt")
    with open(changing, "w") as f:
        f.writelines("%d\n" % (i % 101) for i in range(5000))
    with open(same, "w") as f:
        f.writelines("50\n" for _ in range(5000))
    empty = os.path.join(folder, "empty.txt")
    open(empty, "w").close()
    print("\n## gauge: instructions per input line (callgrind)\n")
    print("| build | lines that change | lines that repeat |")
    print("|---|---:|---:|")
    for name, binary in binaries:
        cmd = [binary, "gauge", "--headless", "T", "0", "0", "0"]
        base = instructions(cmd, empty)
        row = [(instructions(cmd, path) - base) / 5000 for path in (changing, same)]
        print("| %s | %.0f | %.0f |" % (name, row[0], row[1]))


def textbox(binaries, folder, repetitions):
    files = []
    for mb in (1.25, 2.5, 5):
        path = os.path.join(folder, "line%s.txt" % mb)
        with open(path, "wb") as f:
            f.write(b"x" * int(mb * 1000000))
        files.append(("one line of %s MB" % mb, path))
    ordinary = os.path.join(folder, "text.txt")
    with open(ordinary, "wb") as f:
        f.write(b"a line of forty bytes, as text has them.\n" * 250000)
    print("\n## textbox: wall seconds and peak MiB, median [range] of %d\n" % repetitions)
    print("| input | size | " + " | ".join("%s s | %s MiB" % (n, n) for n, _ in binaries) + " |")
    print("|---|---|" + "---:|---:|" * len(binaries))
    cases = [(label, path, ("0", "0")) for label, path in files]
    cases += [(label, path, ("3", "3")) for label, path in files[:2]] # 5 MB at 3 x 3: minutes before
    cases.append(("10 MB of text", ordinary, ("0", "0")))
    for label, path, size in cases:
        results = {n: ([], []) for n, _ in binaries}
        for _ in range(repetitions):
            for name, binary in binaries:
                seconds, kib = timed([binary, "textbox", "--headless", "--keys", "{Enter}", path,
                                      size[0], size[1]])
                results[name][0].append(seconds)
                results[name][1].append(kib / 1024)
        cells = []
        for name, _ in binaries:
            cells += [median_range(results[name][0]), median_range(results[name][1])]
        print("| %s | %s x %s | %s |" % (label, size[0], size[1], " | ".join(cells)))


def typeahead(binaries, repetitions):
    print("\n## typeahead: 40 refused keys and Enter behind a full field (--max 3), in a pty\n")
    print("| build | tones | seconds to the last tone | the first Enter |")
    print("|---|---:|---:|---|")
    for name, binary in binaries:
        bells, spans, ended = [], [], []
        for _ in range(repetitions):
            pid, fd = pty.fork()
            if pid == 0:
                os.environ["TERM"] = "xterm-256color"
                os.environ.pop("PCTEXT_DISPLAY", None)
                os.execv(binary, [binary, "input", "--max", "3", "--output", "/dev/null"])
            out = b""
            start = None
            last = None
            deadline = time.time() + 60
            done = False
            while time.time() < deadline and not done:
                r, _, _ = select.select([fd], [], [], 0.05)
                if r:
                    try:
                        chunk = os.read(fd, 65536)
                    except OSError:
                        break
                    if not chunk:
                        break
                    out += chunk
                    if start is not None and b"\a" in chunk:
                        last = time.perf_counter()
                    if start is None and b"\x1b[?25h" in out or (start is None and len(out) > 2000):
                        time.sleep(0.3)
                        start = time.perf_counter()
                        os.write(fd, b"abc" + b"x" * 40 + b"\r")
                w = os.waitpid(pid, os.WNOHANG)
                if w[0] == pid:
                    ended.append("ended it")
                    done = True
                elif start is not None and last is not None and time.perf_counter() - last > 2:
                    ended.append("was lost")
                    os.kill(pid, signal.SIGTERM)
                    os.waitpid(pid, 0)
                    done = True
            os.close(fd)
            bells.append(out.count(b"\a"))
            spans.append((last or start) - start)
        print("| %s | %s | %s | %s |" % (name, median_range(bells), median_range(spans),
                                        ", ".join(sorted(set(ended)))))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pctext", required=True)
    parser.add_argument("--before")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--only", choices=["gauge", "textbox", "typeahead"])
    a = parser.parse_args()
    binaries = [("after", a.pctext)]
    if a.before:
        binaries.insert(0, ("before", a.before))
    with tempfile.TemporaryDirectory() as folder:
        if a.only in (None, "gauge"):
            gauge(binaries, folder)
        if a.only in (None, "textbox"):
            textbox(binaries, folder, a.repetitions)
        if a.only in (None, "typeahead"):
            typeahead(binaries, a.repetitions)


if __name__ == "__main__":
    main()
