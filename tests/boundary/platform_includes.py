#!/usr/bin/env python3
"""The platform boundary: outside src/platform/, no file includes a header of it but platform.hpp.

Usage: platform_includes.py ROOT     check the tree at ROOT (exit 1 and a list when it is broken)
       platform_includes.py --self-test

Every include of a checked file is resolved the way the build resolves it (the including file's
folder, then src/, include/ and tests/), so a relative path or angle brackets do not get past it.
White-box tests and fuzz targets of a backend's internals are the named exceptions below; any other
file that needs more than platform.hpp means the platform interface lacks something.
"""
import os
import re
import sys
import tempfile

CHECKED = ("src", "include", "tools", "examples", "bench", "tests", "fuzz")
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inl")
INCLUDE_DIRS = ("src", "include", "tests")
PLATFORM = "src/platform"
INTERFACE = "src/platform/platform.hpp"

# Files that test or fuzz a backend's internals, and may include them.
EXCEPTIONS = (
    "fuzz/decode_fuzz.cpp",
    "tests/terminal/decode_test.cpp",
    "tests/terminal/render_test.cpp",
    "tests/terminal/terminfo_test.cpp",
    "tests/terminal/tmux_test.cpp",
    "tests/terminal/vterm_screen.hpp",
)

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def checked_files(root):
    for top in CHECKED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            rel_folder = os.path.relpath(folder, root).replace(os.sep, "/")
            if rel_folder == PLATFORM or rel_folder.startswith(PLATFORM + "/"):
                dirs[:] = []
                continue
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield rel_folder + "/" + name


def resolve(root, including, target):
    """The tree-relative path an include names, or None for a header from outside the tree."""
    bases = [os.path.dirname(including)] + list(INCLUDE_DIRS)
    for base in bases:
        rel = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, rel)):
            return rel
    return None


def violations(root, exceptions=EXCEPTIONS):
    found = []
    for rel in checked_files(root):
        if rel in exceptions:
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                header = resolve(root, rel, m.group(1))
                if header and header.startswith(PLATFORM + "/") and header != INTERFACE:
                    found.append((rel, number, header))
    return found


def check(root):
    found = violations(root)
    for rel, number, header in found:
        print(f"{rel}:{number}: includes {header}; outside {PLATFORM}/ only "
              f"{os.path.basename(INTERFACE)} may be included (give the platform interface what "
              f"is missing)", file=sys.stderr)
    for rel in EXCEPTIONS:
        if not os.path.isfile(os.path.join(root, rel)):
            print(f"note: the exception {rel} names no file any more", file=sys.stderr)
    return 1 if found else 0


def self_test():
    """Runs the check on a small tree whose faults are known."""
    files = {
        "src/platform/platform.hpp": "",
        "src/platform/machine.hpp": '#include "platform/platform.hpp"\n',
        "src/platform/terminal/terminal.hpp": '#include "platform/machine.hpp"\n',
        "src/platform/terminal/decode.hpp": "",
        "src/platform/emulated/control.cpp": '#include "platform/machine.hpp"\n',
        "src/screen/fine.cpp": '#include "platform/platform.hpp"\n#include <vector>\n',
        "src/screen/quoted.cpp": '#include <cstdint>\n#include "platform/machine.hpp"\n',
        "src/console/commented.cpp": '// #include "platform/machine.hpp"\n',
        "tools/cmd/relative.cpp": '#include "../../src/platform/terminal/terminal.hpp"\n',
        "examples/angled.cpp": "#  include <platform/machine.hpp>\n",
        "include/pctext/public.hpp": '#include "../../src/platform/machine.hpp"\n',
        "bench/fine.cpp": '#include "platform/platform.hpp"\n',
        "fuzz/decode_fuzz.cpp": '#include "platform/terminal/decode.hpp"\n',
        "fuzz/other_fuzz.cpp": '#include "platform/terminal/decode.hpp"\n',
        "tests/terminal/decode_test.cpp": '#include "platform/terminal/decode.hpp"\n',
        "tests/terminal/new_test.cpp": '#include "platform/terminal/terminal.hpp"\n',
        "tests/screen/fixture.hpp": '#include "platform/platform.hpp"\n#include "screen/x.hpp"\n',
    }
    expected = [
        ("examples/angled.cpp", 1, "src/platform/machine.hpp"),
        ("fuzz/other_fuzz.cpp", 1, "src/platform/terminal/decode.hpp"),
        ("include/pctext/public.hpp", 1, "src/platform/machine.hpp"),
        ("src/screen/quoted.cpp", 2, "src/platform/machine.hpp"),
        ("tests/terminal/new_test.cpp", 1, "src/platform/terminal/terminal.hpp"),
        ("tools/cmd/relative.cpp", 1, "src/platform/terminal/terminal.hpp"),
    ]
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        got = sorted(violations(root, ("fuzz/decode_fuzz.cpp", "tests/terminal/decode_test.cpp")))
    if got != expected:
        print("self-test: expected", expected, file=sys.stderr)
        print("self-test: found   ", got, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        sys.exit(self_test())
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(check(sys.argv[1]))
