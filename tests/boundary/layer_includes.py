#!/usr/bin/env python3
"""The layers' include rule, checked on what the compiler itself reads.

Usage: layer_includes.py deps BUILD    every file of BUILD/compile_commands.json, run through its
                                       own compiler call with -H (the headers it reads, as a
                                       tree): they obey the table BUILD/layers.json (exit 1 and a
                                       list if not)
       layer_includes.py probe BUILD   each layer, compiled with its own flags, fails to build an
                                       include of any header above it or inside a lower layer, and
                                       builds one of every other layer's header it may use

The rule (cmake/layers.cmake): a translation unit of a layer (a source under the layer's folder)
reads the public headers of its own and lower ranks, the headers of its own folder, and those that
lower layers offer upwards; nothing else of the source tree. Programs using the library (tools,
tests, examples, bench, fuzz) may read every public and internal header but the platform's own: of
src/platform/ only what it offers, save the white-box tests and fuzz targets named below. Every path
is resolved to the file itself first, so a relative path, a link or another include folder does not
get past the check; nor does a tool's file compiled into a layer.
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import tempfile

HOSTS = ("tools", "tests", "examples", "bench", "fuzz")

# Files that test or fuzz a backend's internals, and may use them (a header: for every file that
# reads the internals through it).
EXCEPTIONS = (
    "fuzz/decode_fuzz.cpp",
    "tests/terminal/decode_test.cpp",
    "tests/terminal/kept_render_test.cpp",
    "tests/terminal/render_test.cpp",
    "tests/terminal/terminfo_test.cpp",
    "tests/terminal/tmux_test.cpp",
    "tests/terminal/vterm_screen.hpp",
)


class Table:
    def __init__(self, build):
        with open(os.path.join(build, "layers.json"), encoding="utf-8") as f:
            data = json.load(f)
        self.root = os.path.realpath(data["source"])
        self.layers = {l["name"]: l for l in data["layers"]}
        self.public = {h: l for l in data["layers"] for h in l["public"]}
        self.offered = {h for l in data["layers"] for h in l["offers"]}

    def relative(self, path, directory="."):
        """The tree-relative path of the file itself, or None for one outside the tree."""
        real = os.path.realpath(os.path.join(directory, path))
        if not real.startswith(self.root + os.sep):
            return None
        return os.path.relpath(real, self.root).replace(os.sep, "/")

    def checked(self, entry):
        """Whether an entry compiles a file of the library or of a program (not a generated one)."""
        unit = self.relative(entry["file"], entry["directory"])
        return unit is not None and unit.split("/")[0] in ("src",) + HOSTS

    def layer_of(self, rel):
        """The layer whose folder holds a file, or None."""
        for layer in self.layers.values():
            if rel.startswith(layer["folder"] + "/"):
                return layer
        return None

    def fault(self, unit, header, through=()):
        """Why `unit` (a tree-relative source) may not read `header`, reached through the headers
        `through`; None when it may."""
        if not unit.startswith("src/"):
            return self.host_fault(unit, header, through)
        owner = self.layer_of(unit)
        if owner is None:
            return "it lies in no layer's folder (cmake/layers.cmake)"
        if header.startswith("include/"):
            if header not in self.public:
                return f"{header} is a public header of no layer: only programs may read it"
            to = self.public[header]
            if to["rank"] > owner["rank"]:
                return f"{header} belongs to layer {to['name']}, above {owner['name']}"
            return None
        to = self.layer_of(header)
        if to is None:
            return f"{header} is no header of the library"
        if to is owner:
            return None
        if to["rank"] > owner["rank"]:
            return f"{header} is inside layer {to['name']}, above {owner['name']}"
        if to["rank"] == owner["rank"] or header not in self.offered:
            offers = ", ".join(to["offers"]) or "nothing"
            return f"{header} is internal to layer {to['name']} (it offers {offers})"
        return None

    def host_fault(self, unit, header, through):
        if unit in EXCEPTIONS or any(h in EXCEPTIONS for h in through):
            return None
        platform = self.layers["platform"]
        if header.startswith(platform["folder"] + "/") and header not in platform["offers"]:
            return (f"{header} is internal to the platform; outside it only "
                    f"{', '.join(platform['offers'])} (give the platform interface what is missing)")
        return None


def command_of(entry):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if os.path.basename(args[0]) in ("ccache", "sccache"):
        args = args[1:]
    return args


def compile_args(entry):
    """The entry's compiler call without its source, its output and its dependency-file options."""
    source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    out, skip = [], False
    for a in command_of(entry):
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        if not a.startswith("-") and os.path.realpath(os.path.join(entry["directory"], a)) == source:
            continue
        out.append(a)
    return out


def target_of(entry):
    """The CMake target an entry compiles for (its object file's folder), or None."""
    args = command_of(entry)
    for i, a in enumerate(args[:-1]):
        if a == "-o":
            for part in args[i + 1].replace(os.sep, "/").split("/"):
                if part.endswith(".dir"):
                    return part[: -len(".dir")]
    return None


def parse_tree(text):
    """The include tree that -H prints: (depth, path) for each header as the compiler enters it."""
    tree = []
    for line in text.splitlines():
        dots = len(line) - len(line.lstrip("."))
        if dots and line[dots:dots + 1] == " ":
            tree.append((dots, line[dots + 1:]))
    return tree


def include_tree(entry):
    """Every header the compiler reads for the entry, with the chain of headers that led to it
    (its own -H output; a header that guards against a second reading shows at its first)."""
    source = os.path.join(entry["directory"], entry["file"])
    result = subprocess.run(compile_args(entry) + ["-E", "-H", "-o", os.devnull, source],
                            cwd=entry["directory"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        errors = [l for l in result.stderr.splitlines() if not l.startswith(".")]
        return None, "\n".join(errors)
    chain, out = [], []
    for depth, path in parse_tree(result.stderr):
        del chain[depth - 1:]
        out.append((path, list(chain)))
        chain.append(path)
    return out, None


def load(build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        return Table(build), json.load(f)


def check_deps(build):
    table, entries = load(build)
    checked = [e for e in entries if table.checked(e)]
    faults = set()
    for entry in checked:
        unit = table.relative(entry["file"], entry["directory"])
        layer = table.layers.get((target_of(entry) or "").removeprefix("pctext_"))
        if layer and not unit.startswith(layer["folder"] + "/"):
            faults.add(f"{unit}: compiled into layer {layer['name']} from outside {layer['folder']}/")
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for entry, (tree, error) in pool.map(lambda e: (e, include_tree(e)), checked):
            unit = table.relative(entry["file"], entry["directory"])
            if error is not None:
                faults.add(f"{unit}: does not build:\n{error}")
                continue
            for path, chain in tree:
                header = table.relative(path, entry["directory"])
                if header is None:
                    continue
                through = [table.relative(c, entry["directory"]) or c for c in chain]
                why = table.fault(unit, header, through)
                if why:
                    via = f" (through {', '.join(through)})" if through else ""
                    faults.add(f"{unit}: {why}{via}")
    for f in sorted(faults):
        print(f, file=sys.stderr)
    for rel in EXCEPTIONS:
        if not os.path.isfile(os.path.join(table.root, rel)):
            print(f"note: the exception {rel} names no file any more", file=sys.stderr)
    print(f"{len(checked)} translation units checked", file=sys.stderr)
    return 1 if faults else 0


def headers_of(table, layer):
    """Every header of a layer, (tree path, the name an include gives it)."""
    out = [(h, h[len("include/"):]) for h in layer["public"]]
    folder = os.path.join(table.root, layer["folder"])
    for dirpath, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".hpp", ".h")):
                rel = os.path.relpath(os.path.join(dirpath, name), table.root).replace(os.sep, "/")
                out.append((rel, rel[len("src/"):]))
    return out


def try_compile(entry, scratch, name, text):
    source = os.path.join(scratch, name)
    with open(source, "w", encoding="utf-8") as f:
        f.write(text)
    result = subprocess.run(compile_args(entry) + ["-fsyntax-only", source],
                            cwd=entry["directory"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    return result.returncode, result.stderr


def check_probe(build):
    table, entries = load(build)
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        for name, layer in table.layers.items():
            entry = next((e for e in entries if target_of(e) == "pctext_" + name), None)
            if entry is None:
                faults.append(f"layer {name}: no compile command (is it built?)")
                continue
            probe = layer["folder"] + "/probe.cpp"
            allowed, refused = [], []
            for other in table.layers.values():
                for path, include in headers_of(table, other):
                    if table.fault(probe, path):
                        refused.append(include)
                    elif other is not layer:
                        allowed.append(include)
            text = "".join(f'#include "{h}"\n' for h in allowed)
            code, err = try_compile(entry, scratch, f"{name}_allowed.cpp", text)
            if code != 0:
                faults.append(f"layer {name}: the headers it may use do not build:\n{err}")
            for i, include in enumerate(refused):
                code, err = try_compile(entry, scratch, f"{name}_{i}.cpp", f'#include "{include}"\n')
                if code == 0:
                    faults.append(f"layer {name}: an include of {include} builds")
                elif "No such file or directory" not in err or include not in err:
                    faults.append(f"layer {name}: an include of {include} fails otherwise:\n{err}")
            print(f"layer {name}: {len(allowed)} headers build, {len(refused)} refused",
                  file=sys.stderr)
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("deps", "probe"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(check_deps(sys.argv[2]) if sys.argv[1] == "deps" else check_probe(sys.argv[2]))
