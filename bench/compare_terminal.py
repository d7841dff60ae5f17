#!/usr/bin/env python3
"""Runs the terminal workloads of pctext and of its peers side by side under the shared pty
harness and prints the medians for bench/README.md.

    python3 bench/compare_terminal.py [--runs 3] [--build build] [--shared DIR] [t1 t2 t3]

Every run takes each workload once with each program, one after the other, so that CPU times
compare within the same minutes of a shared machine. The programs: pctext's term_workloads, the
same linked with -static-libstdc++, the ncurses peer (build/ncurses_workloads, built as the
shared WORKLOADS.md says) and term_floor (T2 and T3 only), the least any program can do.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

STEPS = {"t1": 800, "t2": 152, "t3": 20}


def run_once(shared, program, workload):
    ptyrun = os.path.join(shared, "tools", "ptyrun.py")
    with tempfile.NamedTemporaryFile(suffix=".json") as result:
        cmd = [sys.executable, ptyrun, "--json", result.name]
        if workload != "t1":
            cmd += ["--keys-file", os.path.join(shared, "bench", "keys", workload + ".keys")]
        if workload == "t3":
            cmd += ["--quiet-ms", "700"]
        cmd += ["--", program, workload]
        env = dict(os.environ, TERM="xterm-256color")
        for name in ("COLORTERM", "TMUX", "STY", "PCTEXT_DISPLAY"):
            env.pop(name, None)
        subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL)
        with open(result.name) as f:
            return json.load(f)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--build", default="build")
    ap.add_argument("--shared", default=None,
                    help="the shared folder with tools/ptyrun.py and bench/ (default: the first "
                         "shared/ beside the checkout or one level up)")
    ap.add_argument("workloads", nargs="*", default=["t1", "t2", "t3"])
    a = ap.parse_args()
    if a.shared is None:
        checkout = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        for up in (os.path.dirname(checkout), os.path.dirname(os.path.dirname(checkout))):
            if os.path.exists(os.path.join(up, "shared", "tools", "ptyrun.py")):
                a.shared = os.path.join(up, "shared")
                break
        else:
            ap.error("no shared/tools/ptyrun.py found: give --shared")
    programs = {
        "pctext": os.path.join(a.build, "bench", "term_workloads"),
        "pctext -static-libstdc++": os.path.join(a.build, "bench", "term_workloads_static"),
        "ncurses": os.path.join(a.build, "ncurses_workloads"),
        "floor": os.path.join(a.build, "bench", "term_floor"),
    }
    for workload in a.workloads:
        names = [n for n in programs if not (n == "floor" and workload == "t1")]
        results = {n: [] for n in names}
        for _ in range(a.runs):
            for n in names:
                results[n].append(run_once(a.shared, programs[n], workload))
        ncurses_cpu = statistics.median(r["cpu_s"] for r in results["ncurses"])
        ncurses_bytes = statistics.median(r["total_bytes"] for r in results["ncurses"])
        print(f"{workload} ({STEPS[workload]} steps, medians of {a.runs})")
        for n in names:
            rs = results[n]
            total = statistics.median(r["total_bytes"] for r in rs)
            cpu = statistics.median(r["cpu_s"] for r in rs)
            latencies = [k["latency_ms"] for r in rs for k in r["per_key"] if k["latency_ms"] is not None]
            latency = (f"{statistics.median(latencies):.3f} / {max(latencies):.3f} ms"
                       if latencies else "-")
            print(f"  {n:26s} {total:9.0f} B {total / STEPS[workload]:7.1f} B/step"
                  f"  cpu {cpu:.4f} s {cpu / STEPS[workload] * 1e6:8.1f} us/step"
                  f"  x{total / ncurses_bytes:.2f} bytes x{cpu / ncurses_cpu:.2f} cpu"
                  f"  latency {latency}  (cpu runs {', '.join('%.4f' % r['cpu_s'] for r in rs)})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
