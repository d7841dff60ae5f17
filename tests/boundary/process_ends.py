#!/usr/bin/env python3
"""No library code ends the process but the default stop: of the library's objects (every layer's,
found through BUILD/compile_commands.json), only the named ones call exit, _exit, _Exit or
quick_exit; the symbols come from nm, so a call through any spelling or header counts.

Usage: process_ends.py BUILD
"""
import json
import os
import shlex
import subprocess
import sys

ENDS = {"exit", "_exit", "_Exit", "quick_exit"}

# The default stop (platform.hpp: stop), and the headless run's picture written at exit, where a
# second exit() would be undefined.
ALLOWED = {
    "src/platform/stop.cpp": {"exit", "_exit"},
    "src/platform/harness.cpp": {"_Exit"},
}


def main(build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    with open(os.path.join(build, "layers.json"), encoding="utf-8") as f:
        table = json.load(f)
    root = os.path.realpath(table["source"])
    targets = {"pctext_" + layer["name"] + ".dir" for layer in table["layers"]}
    faults, objects = [], 0
    for entry in entries:
        args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        out = args[args.index("-o") + 1] if "-o" in args else None
        if out is None or not targets & set(out.replace(os.sep, "/").split("/")):
            continue
        source = os.path.relpath(os.path.realpath(os.path.join(entry["directory"], entry["file"])),
                                 root).replace(os.sep, "/")
        obj = os.path.join(entry["directory"], out)
        if not os.path.isfile(obj):
            faults.append(f"{source}: no object {obj} (is the library built?)")
            continue
        objects += 1
        nm = subprocess.run(["nm", "-u", "--format=posix", obj], capture_output=True, text=True,
                            check=True)
        used = {line.split()[0].split("@")[0] for line in nm.stdout.splitlines() if line.strip()}
        for symbol in sorted((used & ENDS) - ALLOWED.get(source, set())):
            faults.append(f"{source}: calls {symbol}; end the program through the stop "
                          f"(platform.hpp: stop) instead")
    for f in faults:
        print(f, file=sys.stderr)
    print(f"{objects} objects of the library checked", file=sys.stderr)
    return 1 if faults or objects == 0 else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
