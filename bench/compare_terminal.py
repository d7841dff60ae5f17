#!/usr/bin/env python3
"""Paired rounds of the terminal workloads: pctext, the ncurses peer and the floor program, each
under the shared pty harness, with each program's own CPU time read inside the pty by
rusage_of (so that neither the harness's fork and exec nor its own work counts).

    python3 bench/compare_terminal.py [--rounds 5] [--build build] [--shared DIR] [--json OUT]
                                      [t1 t2 t3]

CPU per step leaves start-up and exit out: each workload runs long and short, and the figure is
the difference divided by the extra steps.
  T1  50 rounds against 1 round: 784 extra presented steps
  T2  the field keys five times over (perkey/t2x5.keys, 456 keys) against a lone Enter: 455
  T3  20 prompts against 1 prompt: 19 extra prompts
Bytes come from the workloads as WORKLOADS.md defines them (T2 with keys/t2.keys); latency (key
sent to the last byte of its answer) from the long runs, every key of every round pooled; peak
RSS from the long runs. Within a round the programs take turns, in an order that rotates from
round to round; ratios are taken round by round (pctext / ncurses of the same round) and given
as median and range.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

PROGRAMS = ("pctext", "ncurses", "floor")


def find_shared(checkout):
    for up in (os.path.dirname(checkout), os.path.dirname(os.path.dirname(checkout))):
        if os.path.exists(os.path.join(up, "shared", "tools", "ptyrun.py")):
            return os.path.join(up, "shared")
    return None


class Runner:
    def __init__(self, shared, build):
        self.shared = shared
        self.build = build
        self.ptyrun = os.path.join(shared, "tools", "ptyrun.py")
        self.rusage = os.path.join(build, "bench", "rusage_of")
        self.programs = {
            "pctext": os.path.join(build, "bench", "term_workloads"),
            "ncurses": os.path.join(build, "ncurses_workloads"),
            "floor": os.path.join(build, "bench", "term_floor"),
        }

    def keys(self, name):
        if name in ("t2x5", "enter"):
            return os.path.join(self.shared, "bench", "perkey", name + ".keys")
        return os.path.join(self.shared, "bench", "keys", name + ".keys")

    def run(self, program, args, keys=None, quiet_ms=None):
        """One run in the pty: the harness's JSON with the program's own rusage under "own"."""
        with tempfile.TemporaryDirectory() as tmp:
            harness, own = os.path.join(tmp, "h.json"), os.path.join(tmp, "r.json")
            cmd = [sys.executable, self.ptyrun, "--json", harness]
            if keys:
                cmd += ["--keys-file", self.keys(keys)]
            if quiet_ms:
                cmd += ["--quiet-ms", str(quiet_ms)]
            cmd += ["--", self.rusage, own, self.programs[program]] + args
            env = dict(os.environ, TERM="xterm-256color")
            for name in ("COLORTERM", "TMUX", "STY", "PCTEXT_DISPLAY"):
                env.pop(name, None)
            subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL)
            with open(harness) as f:
                result = json.load(f)
            with open(own) as f:
                result["own"] = json.load(f)
            if result["own"]["status"] != 0:
                raise RuntimeError(f"{program} {' '.join(args)} exited {result['own']['status']}")
            return result


# workload: (long args, long keys, short args, short keys, extra steps, steps of the long run,
#            bytes run args, bytes run keys, steps of the bytes run, quiet ms)
WORKLOADS = {
    "t1": (["t1", "50"], None, ["t1", "1"], None, 784, 800, ["t1"], None, 800, None),
    "t2": (["t2"], "t2x5", ["t2"], "enter", 455, 456, ["t2"], "t2", 152, None),
    "t3": (["t3", "20"], "t3", ["t3", "1"], "enter", 19, 20, ["t3"], "t3", 20, 700),
}


def latencies(result):
    return [k["latency_ms"] for k in result["per_key"] if k.get("latency_ms") is not None]


def percentile(values, p):
    s = sorted(values)
    if not s:
        return float("nan")
    i = min(len(s) - 1, max(0, round(p / 100 * (len(s) - 1))))
    return s[i]


def spread(values, fmt):
    return f"{fmt(statistics.median(values))} [{fmt(min(values))}-{fmt(max(values))}]"


def measure(runner, workload, rounds):
    long_args, long_keys, short_args, short_keys, extra, _, bytes_args, bytes_keys, _, quiet = \
        WORKLOADS[workload]
    rows = {p: {"per_step_us": [], "latency": [], "rss_kb": [], "bytes": None} for p in PROGRAMS}
    for r in range(rounds):
        order = PROGRAMS[r % len(PROGRAMS):] + PROGRAMS[:r % len(PROGRAMS)]
        for p in order:
            if r == 0:
                rows[p]["bytes"] = runner.run(p, bytes_args, bytes_keys, quiet)["total_bytes"]
            long = runner.run(p, long_args, long_keys, quiet)
            short = runner.run(p, short_args, short_keys, quiet)
            rows[p]["per_step_us"].append((long["own"]["cpu"] - short["own"]["cpu"]) / extra * 1e6)
            rows[p]["latency"] += latencies(long)
            rows[p]["rss_kb"].append(long["own"]["maxrss_kb"])
        print(f"  {workload} round {r + 1}: " + ", ".join(
            f"{p} {rows[p]['per_step_us'][-1]:.1f} us" for p in PROGRAMS), file=sys.stderr)
    return rows


def table(workload, rows):
    steps = WORKLOADS[workload][8]
    nc = rows["ncurses"]
    out = [f"{workload}: CPU per step without start-up, rounds = {len(nc['per_step_us'])}",
           "| program | bytes | bytes per step | CPU per step (µs), median [range] | x ncurses CPU, "
           "median [range] | latency median / p90 (ms) | peak RSS (KiB) |",
           "|---|---:|---:|---:|---:|---:|---:|"]
    for p in PROGRAMS:
        row = rows[p]
        ratios = [a / b for a, b in zip(row["per_step_us"], nc["per_step_us"])]
        lat = (f"{statistics.median(row['latency']):.3f} / {percentile(row['latency'], 90):.3f}"
               if row["latency"] else "-")
        out.append(f"| {p} | {row['bytes']} | {row['bytes'] / steps:.1f} | "
                   f"{spread(row['per_step_us'], lambda v: f'{v:.1f}')} | "
                   f"{spread(ratios, lambda v: f'{v:.2f}')} | {lat} | "
                   f"{statistics.median(row['rss_kb']):.0f} |")
    return "\n".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--build", default="build")
    ap.add_argument("--shared", default=None, help="the shared folder with tools/ptyrun.py and "
                    "bench/ (default: the first shared/ beside the checkout or one level up)")
    ap.add_argument("--json", help="also write every figure of every round here")
    ap.add_argument("--program", action="append", default=[], metavar="NAME=PATH",
                    help="one more program in the rounds (another build of term_workloads, say)")
    ap.add_argument("workloads", nargs="*", default=["t1", "t2", "t3"])
    a = ap.parse_args()
    checkout = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    shared = a.shared or find_shared(checkout)
    if shared is None:
        ap.error("no shared/tools/ptyrun.py found: give --shared")
    runner = Runner(shared, a.build)
    global PROGRAMS
    for extra in a.program:
        name, _, path = extra.partition("=")
        runner.programs[name] = path
        PROGRAMS = PROGRAMS + (name,)
    for name, path in runner.programs.items():
        if not os.path.exists(path):
            ap.error(f"{name}: {path} is missing (bench/README.md says how to build it)")
    everything = {}
    for w in a.workloads:
        everything[w] = measure(runner, w, a.rounds)
        print(table(w, everything[w]))
        print()
    if a.json:
        with open(a.json, "w") as f:
            json.dump(everything, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
