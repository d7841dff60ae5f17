#!/usr/bin/env python3
"""User instructions and bytes written per key of the pctext command's menu, in a terminal: exact
counts (callgrind), for builds side by side (a baseline and a change, on the same machine).

    python3 bench/widget_counts.py [--shared DIR] [--keys N] [--runs R] NAME=BUILD [NAME=BUILD ...]

Each build's tools/pctext/pctext runs `pctext menu` under the shared pty harness (80 x 25,
TERM=xterm-256color), inside valgrind's callgrind, twice: with N keys (Down and Up in turn, each
moving the bar) and an Enter, and with the Enter alone; the figure per key is (long - short) / N, so that start-up and exit drop out.
Two screens: "cp437", a menu of English items (every character in the code page), and "plane",
the same menu with Japanese items (every letter kept beside the cells, two cells wide). Bytes per
key are what the terminal got (ptyrun's count, outside valgrind). With R runs (paired: each
build in turn) the median and the range are given: a key may come in one read or two, so counts
in a terminal vary a little from run to run.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

MENUS = {
    "cp437": ["a", "Apple", "b", "Banana", "c", "Cherry", "d", "Date", "e", "Elderberry", "f",
              "Fig", "g", "Grape", "h", "Honeydew"],
    "plane": ["a", "りんご", "b", "バナナ", "c", "さくらんぼ", "d", "なつめ", "e", "にわとこ", "f",
              "いちじく", "g", "ぶどう", "h", "メロン"],
}


def find_shared(checkout):
    for up in (os.path.dirname(checkout), os.path.dirname(os.path.dirname(checkout))):
        if os.path.exists(os.path.join(up, "shared", "tools", "ptyrun.py")):
            return os.path.join(up, "shared")
    return None


def in_pty(shared, keys, command, quiet_ms=100):
    with tempfile.TemporaryDirectory() as tmp:
        result = os.path.join(tmp, "result.json")
        cmd = [sys.executable, os.path.join(shared, "tools", "ptyrun.py"), "--quiet-ms",
               str(quiet_ms), "--max-wait-ms", "20000", "--start-wait-ms", "20000",
               "--exit-timeout-ms", "60000", "--keys", keys, "--json", result, "--expect-output",
               "--"] + command
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
        for name in ("COLORTERM", "TMUX", "STY", "PCTEXT_DISPLAY", "LC_ALL", "LC_CTYPE"):
            env.pop(name, None)
        subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL)
        with open(result) as f:
            return json.load(f)


def menu(pctext, screen):
    return [pctext, "menu", "Pick one", "0", "0", "0"] + MENUS[screen]


def instructions(shared, command, keys):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        in_pty(shared, keys, ["valgrind", "-q", "--tool=callgrind",
                              "--callgrind-out-file=" + out] + command)
        with open(out) as f:
            for line in f:
                if line.startswith("summary:") or line.startswith("totals:"):
                    return int(line.split()[1])
    raise RuntimeError("no totals in callgrind's output")


def written(result):
    for key in ("total_bytes", "bytes", "output_bytes"):
        if key in result:
            return result[key]
    return sum(k.get("bytes", 0) for k in result.get("keys", []))


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p = argparse.ArgumentParser()
    p.add_argument("--shared", default=find_shared(here))
    p.add_argument("--keys", type=int, default=50, help="an even number")
    p.add_argument("--runs", type=int, default=1)
    p.add_argument("builds", nargs="+", help="NAME=BUILD: a build folder")
    a = p.parse_args()
    long_keys = ";".join(["Down", "Up"] * (a.keys // 2) + ["Enter"])
    print("| screen | build | user instructions per key (median, range) | bytes per key |")
    print("|---|---|---:|---:|")
    for screen in MENUS:
        figures = {entry: ([], []) for entry in a.builds}
        for _ in range(a.runs):
            for entry in a.builds:
                build = entry.split("=", 1)[1]
                command = menu(os.path.join(build, "tools", "pctext", "pctext"), screen)
                i_long = instructions(a.shared, command, long_keys)
                i_short = instructions(a.shared, command, "Enter")
                b_long = written(in_pty(a.shared, long_keys, command, 15))
                b_short = written(in_pty(a.shared, "Enter", command, 15))
                figures[entry][0].append((i_long - i_short) / a.keys)
                figures[entry][1].append((b_long - b_short) / a.keys)
        for entry in a.builds:
            per, written_per = (sorted(v) for v in figures[entry])
            print(f"| {screen} | {entry.split('=', 1)[0]} | {per[len(per) // 2]:,.0f} "
                  f"({per[0]:,.0f}-{per[-1]:,.0f}) | {written_per[len(written_per) // 2]:,.1f} |",
                  flush=True)


if __name__ == "__main__":
    main()
