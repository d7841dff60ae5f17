#!/usr/bin/env python3
"""GNU Unifont's glyphs for the web pages, in blocks that a page fetches only when its screen
shows a character of one (a character kept beside a cell):

    unifont_blocks.py UNIFONT.HEX OUTDIR

writes OUTDIR/XXXX.hex for each block of 256 characters that has glyphs (XXXX: the character
code divided by 256, four lower-case hex digits), each holding the lines of unifont.hex for its
characters unchanged, and OUTDIR/README with the font's licence. A block already written the same
is left alone, so that a rebuild touches nothing.
"""
import os
import sys

LICENCE = """These files hold glyphs of GNU Unifont, cut from the Debian package unifont's
unifont.hex into blocks of 256 characters, which the page fetches when its screen shows one of
them. GNU Unifont is free software: you can redistribute it and/or modify it under the terms of the
GNU General Public License as published by the Free Software Foundation, either version 2 of the
License, or (at your option) any later version (see /usr/share/doc/unifont/copyright).
"""


def write(path, text):
    try:
        with open(path, encoding="ascii") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path + ".tmp", "w", encoding="ascii") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, out = sys.argv[1], sys.argv[2]
    blocks = {}
    with open(source, encoding="ascii") as f:
        for line in f:
            code, _, bits = line.strip().partition(":")
            if not 4 <= len(code) <= 6 or len(bits) not in (32, 64):
                continue
            blocks.setdefault(int(code, 16) >> 8, []).append(code + ":" + bits + "\n")
    os.makedirs(out, exist_ok=True)
    for block, lines in blocks.items():
        write(os.path.join(out, "%04x.hex" % block), "".join(lines))
    write(os.path.join(out, "README"), LICENCE)


if __name__ == "__main__":
    main()
