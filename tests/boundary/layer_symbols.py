#!/usr/bin/env python3
"""The layers' rule at the link: what each layer's objects take from other layers' objects.

Usage: layer_symbols.py BUILD

Every symbol an object of a layer leaves undefined (nm -u) and another layer's object defines must
be defined by a layer of its own rank or below, and declared by a header of another layer that it
may include (the declarations clang's own syntax tree gives for a file that includes them all). So
neither a call upwards nor a declaration written by hand (of platform::machine(), say) gets past
it, whatever the includes are. The table is cmake/layers.cmake's (BUILD/layers.json).
"""
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layer_includes  # noqa: E402  (the same table and compile commands)

# Symbols the compiler makes for a class or a variable rather than declares: vtables, type
# information, guard variables, thread-local wrappers.
MADE = ("_ZTV", "_ZTI", "_ZTS", "_ZTT", "_ZGV", "_ZTH", "_ZTW")


def nm(obj, *options):
    out = subprocess.run(["nm", "--format=posix", *options, obj], capture_output=True, text=True,
                         check=True).stdout
    symbols = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 2:
            symbols.append((parts[0], parts[1]))
    return symbols


def demangle(symbols):
    if not symbols:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(symbols), capture_output=True, text=True,
                         check=True).stdout.splitlines()
    return dict(zip(symbols, out))


def declared(table, layer, entry, scratch):
    """The mangled names that the headers a layer may include from other layers declare."""
    headers = []
    for other in table.layers.values():
        if other is layer:
            continue
        for path, include in layer_includes.headers_of(table, other):
            if not table.fault(layer["folder"] + "/probe.cpp", path):
                headers.append(include)
    source = os.path.join(scratch, layer["name"] + ".cpp")
    with open(source, "w", encoding="utf-8") as f:
        f.write("".join(f'#include "{h}"\n' for h in headers))
    flags = [a for a in layer_includes.compile_args(entry)[1:]
             if a.startswith(("-I", "-D", "-std=", "-isystem")) or a == "-isystem"]
    # Only what is named pctext (the library's namespace and its C functions), as a series of
    # syntax trees.
    dump = subprocess.run([clang(), *flags, "-fsyntax-only", "-Xclang", "-ast-dump=json", "-Xclang",
                           "-ast-dump-filter=pctext", source],
                          cwd=entry["directory"], capture_output=True, text=True)
    if dump.returncode != 0:
        raise RuntimeError(f"layer {layer['name']}: its headers do not parse:\n{dump.stderr}")
    names, stack, text, at = set(), [], dump.stdout, 0
    decoder = json.JSONDecoder()
    while True:
        at = text.find("{", at)
        if at < 0:
            break
        tree, at = decoder.raw_decode(text, at)
        stack.append(tree)
    while stack:
        node = stack.pop()
        if "mangledName" in node:
            names.add(node["mangledName"])
        stack.extend(node.get("inner", ()))
    return names


def clang():
    found = shutil.which("clang++")
    if not found:
        raise RuntimeError("clang++ is needed for the declarations (Debian package clang)")
    return found


def main(build):
    table, entries = layer_includes.load(build)
    objects = {}  # object path -> (layer, source, entry)
    for entry in entries:
        layer = table.layers.get((layer_includes.target_of(entry) or "").removeprefix("pctext_"))
        if layer is None or not table.checked(entry):
            continue
        args = layer_includes.command_of(entry)
        obj = os.path.join(entry["directory"], args[args.index("-o") + 1])
        objects[obj] = (layer, table.relative(entry["file"], entry["directory"]), entry)
    definers = {}
    for obj, (layer, _, _) in objects.items():
        for symbol, kind in nm(obj, "--defined-only"):
            if kind.upper() in "TDBRVWGS" and kind != "U":
                definers.setdefault(symbol, set()).add(layer["name"])
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        allowed = {}
        for obj, (layer, source, entry) in sorted(objects.items(), key=lambda o: o[1][1]):
            for symbol, _ in nm(obj, "-u"):
                others = definers.get(symbol, set()) - {layer["name"]}
                if not others or layer["name"] in definers.get(symbol, set()):
                    continue
                if symbol.startswith(MADE):
                    continue
                above = [o for o in others if table.layers[o]["rank"] > layer["rank"]]
                if above:
                    faults.append((source, symbol, f"reaches up to layer {above[0]}"))
                    continue
                if layer["name"] not in allowed:
                    allowed[layer["name"]] = declared(table, layer, entry, scratch)
                if symbol not in allowed[layer["name"]]:
                    faults.append((source, symbol, f"takes from layer {sorted(others)[0]} what no "
                                                   "header it may include declares"))
    names = demangle([s for _, s, _ in faults])
    for source, symbol, why in faults:
        print(f"{source}: {names.get(symbol, symbol)}: {why}", file=sys.stderr)
    print(f"{len(objects)} objects of the library checked", file=sys.stderr)
    return 1 if faults or not objects else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
