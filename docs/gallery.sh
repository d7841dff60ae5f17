#!/usr/bin/env bash
# Makes the README's pictures with the pctext command, headless: a PNG of each dialog in
# docs/gallery/ and the animated demo in docs/demo.gif.
#   docs/gallery.sh [path/to/pctext]     (default: build/tools/pctext/pctext)
set -euo pipefail
cd "$(dirname "$0")/.."
P=${1:-build/tools/pctext/pctext}
out=docs/gallery
mkdir -p "$out"
shot() { # NAME KEYS COMMAND...: the screen as last seen when the keys have run out
    local name=$1 keys=$2
    shift 2
    "$P" "$@" --headless --keys "$keys" --screenshot "$out/$name.png" >/dev/null 2>&1 || true
}
shot msgbox '' msgbox 'Backup finished.\nAll 1,204 files are copied.' 0 0 --title Backup
shot yesno '' yesno 'Delete the old backups?\nThey cannot be brought back.' 0 0 --title Confirm \
    --defaultno
shot infobox '' infobox 'Copying files ...' 0 0
shot input 'Ada Lovelace' input 'Your name?' 0 40 --title Customer
shot password '1234' password 'PIN (four digits):' 0 40 --max 4 --allowed 0123456789
shot menu '{Down}' menu 'Pick a colour for the desktop:' 0 0 4 b Blue c Cyan g Green \
    r Red y Yellow --title Desktop
shot checklist '{Down} ' checklist 'Install:' 0 0 0 gcc 'C compiler' on gdb Debugger off \
    make 'Build tool' on --title Packages
shot radiolist '{Down}{Down} ' radiolist 'Screen:' 0 0 0 mda Monochrome off cga CGA on \
    vga VGA off --title Adapter
if "$P" --help | grep '^  gauge ' >/dev/null; then
    printf '0\n30\nXXX\n60\nCopying data.bin\nXXX\n' |
        "$P" gauge 'Copying files ...' 0 0 0 --title Backup --headless \
            --screenshot "$out/gauge.png" >/dev/null 2>&1 || true
fi
if "$P" --help | grep '^  textbox ' >/dev/null; then
    shot textbox '{PgDn}' textbox docs/pctext.1 0 0 --title pctext.1
fi
if "$P" --help | grep '^  form ' >/dev/null; then
    shot form 'Ada Lovelace{Tab}5551815{Tab}' form Customer 0 0 0 Name '' Phone '' City London
fi
shot message '' message 'Backup finished.' --colour white-on-red
"$P" demo --headless --record docs/demo.gif >/dev/null
echo "made: $(ls "$out" | tr '\n' ' ') and docs/demo.gif"
