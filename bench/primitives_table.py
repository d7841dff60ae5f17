#!/usr/bin/env python3
"""Runs screen_bench and turns its pairs of calls into the table of bench/README.md: for each
primitive the fixed cost of a call and the cost per cell, beside the plain loop of the same stores.

    python3 bench/primitives_table.py [--bench build/bench/screen_bench] [--repetitions 9]
                                      [--cpu 5] [--json OUT]

Each benchmark runs --repetitions times, the repetitions of all benchmarks interleaved at random
(Google Benchmark's --benchmark_enable_random_interleaving), so that repetition i of a primitive
and of its loop ran in the same stretch of time; every figure is computed repetition by
repetition and given as the median and the range over the repetitions.
  per cell    (time of the large call - time of the small call) / (their difference in cells)
  fixed       time of the small call (1 cell or 3 x 3) - that many cells at the per-cell cost
  over loop   the primitive's small call - the loop's small call: what a call costs beyond the
              stores themselves
"""
import argparse
import json
import statistics
import subprocess
import sys

# primitive: (large benchmark, small benchmark)
PAIRS = [
    ("PUTTEXT", "PUTTEXT_80", "PUTTEXT_1"),
    ("FILLRECT", "FILLRECT_screen", "FILLRECT_3x3"),
    ("FILLRECT 20 x 60", "FILLRECT_20x60", "FILLRECT_3x3"),
    ("PAINTRCT", "PAINTRCT_20x60", "PAINTRCT_3x3"),
    ("DRAWBOX", "DRAWBOX_20x60", "DRAWBOX_3x3"),
    ("SAVERECT", "SAVERECT_screen", "SAVERECT_3x3"),
    ("SAVERECT 20 x 60", "SAVERECT_20x60", "SAVERECT_3x3"),
    ("RESTRECT", "RESTRECT_screen", "RESTRECT_3x3"),
    ("RESTRECT 20 x 60", "RESTRECT_20x60", "RESTRECT_3x3"),
]


def run(bench, repetitions, cpu):
    cmd = [bench, f"--benchmark_repetitions={repetitions}",
           "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"]
    if cpu is not None:
        cmd = ["taskset", "-c", str(cpu)] + cmd
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    times, cells = {}, {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name = b["run_name"]
        times.setdefault(name, []).append(b["real_time"])  # ns per call, one per repetition
        cells[name] = b["cells"]
    return times, cells


def spread(values, digits=2):
    return (f"{statistics.median(values):.{digits}f} "
            f"[{min(values):.{digits}f}-{max(values):.{digits}f}]")


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bench", default="build/bench/screen_bench")
    ap.add_argument("--repetitions", type=int, default=9)
    ap.add_argument("--cpu", type=int, default=5, help="core to pin to (taskset); -1: none")
    ap.add_argument("--json", help="also write the raw times here")
    a = ap.parse_args()
    times, cells = run(a.bench, a.repetitions, None if a.cpu < 0 else a.cpu)
    if a.json:
        with open(a.json, "w") as f:
            json.dump({"times_ns": times, "cells": cells}, f, indent=1)
    print("| primitive | per cell (ns) | loop per cell (ns) | x loop per cell | fixed (ns) "
          "| small call (ns) | loop small call (ns) | over loop (ns) |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    for label, large, small in PAIRS:
        n = len(times[large])
        extra = cells[large] - cells[small]
        per, loop_per, ratio, fixed, over = [], [], [], [], []
        for i in range(n):
            p = (times[large][i] - times[small][i]) / extra
            l = (times["Loop_" + large][i] - times["Loop_" + small][i]) / extra
            per.append(p)
            loop_per.append(l)
            ratio.append(p / l if l > 0 else float("inf"))
            fixed.append(times[small][i] - cells[small] * p)
            over.append(times[small][i] - times["Loop_" + small][i])
        print(f"| {label} | {spread(per, 3)} | {spread(loop_per, 3)} | {spread(ratio)} | "
              f"{spread(fixed, 1)} | {spread(times[small], 1)} | "
              f"{spread(times['Loop_' + small], 1)} | {spread(over, 1)} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
