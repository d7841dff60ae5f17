#!/usr/bin/env bash
# pctext's set-up commands:
#   ./dev.sh demo   install the packages, build, and run the demo in this terminal
#   ./dev.sh test   install the packages, build (normal and ASan+UBSan) and run every test, check
#                   the installed package, run each fuzz target briefly, and test the web pages
#                   in a real browser
#   ./dev.sh web [--no-serve]   build the demo page into build-web/site/ and serve it on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config python3 clang libclang-rt-dev libgtest-dev libgmock-dev
          libbenchmark-dev libpng-dev libfreetype-dev fonts-pc unifont ncurses-base ncurses-term
          libncurses-dev libvterm-dev tmux libgif-dev gdb debconf tzdata unicode-data)
# gdb: the test that looks for a delivered password in a core taken at the program's exit.
# debconf and tzdata: the test of tzdata's questions through the command as whiptail (minimal
# images lack tzdata); unicode-data: tools/unicode_widths.py, which makes the width table.
# The web build and its browser tests: Debian's emscripten and chromium, and npm for the test
# driver (playwright-core, which drives the Debian browser and downloads none).
packages+=(emscripten chromium)
command -v npm >/dev/null 2>&1 || packages+=(npm)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        # Compared whole, not piped to grep -q, which under pipefail could end dpkg-query by SIGPIPE.
        [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    else
        echo "pctext needs these Debian packages: ${missing[*]}" >&2
        echo "install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

jobs=$(nproc 2>/dev/null || echo 2)

# The pages: the Emscripten build (its glyph atlas is shipped made; a ctest checks it is current).
build_web() {
    export NODE_PATH=/usr/share/nodejs # Debian's emscripten finds Debian's acorn only so
    # -U: a build folder made when the atlas was made here takes the shipped one again.
    cmake --preset web -U PCTEXT_GLYPH_ATLAS >/dev/null
    cmake --build build-web -j "$jobs"
    mkdir -p build-web/site/docs
    cp README.md build-web/site/
    cp docs/*.png docs/demo.gif build-web/site/docs/
    cp -r docs/gallery build-web/site/docs/
}

case "${1:-}" in
demo)
    install_packages
    # The first build takes minutes: its progress shows (the command alone, not the tests).
    [ -x build/tools/pctext/pctext ] || echo "dev.sh: building build/tools/pctext/pctext ..." >&2
    cmake --preset default >/dev/null
    cmake --build build -j "$jobs" --target pctext_cli
    shift
    # The demo shows on the controlling terminal, wherever standard input and output go.
    if (: </dev/tty) 2>/dev/null; then
        exec build/tools/pctext/pctext demo "$@"
    fi
    # No terminal: a short tour on the emulated PC, its last screen printed as text.
    exec build/tools/pctext/pctext demo --headless "$@"
    ;;
test)
    install_packages
    # The tests run headless even in a terminal: nothing of theirs draws on it.
    export PCTEXT_DISPLAY=emulated
    cmake --preset default
    cmake --build build -j "$jobs"
    ctest --preset default
    cmake --preset asan
    cmake --build build-asan -j "$jobs"
    ctest --preset asan
    tests/package/check.sh build
    # The fuzz targets, built with clang, each run briefly as a smoke test.
    cmake --preset fuzz
    cmake --build build-fuzz -j "$jobs"
    for target in build-fuzz/fuzz/*_fuzz; do
        "$target" -max_total_time=15 -print_final_stats=0 2>&1 | tail -n 1
    done
    # The pages in a real browser: headless Chromium driven by playwright-core from npm.
    if command -v em++ >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1 &&
        command -v npm >/dev/null 2>&1; then
        build_web
        npm ci --prefix tests/web --no-audit --no-fund --loglevel=error >/dev/null
        node --test tests/web/
    else
        echo "browser tests skipped: they need Debian's emscripten and chromium, and npm" \
             "(./dev.sh test installs them when run as root)"
    fi
    ;;
web)
    install_packages
    build_web
    [ "${2:-}" = "--no-serve" ] && exit 0
    port=${PCTEXT_WEB_PORT:-8000}
    exec python3 -c "import functools as f, http.server as s; s.SimpleHTTPRequestHandler.extensions_map['.wasm'] = 'application/wasm'; s.test(f.partial(s.SimpleHTTPRequestHandler, directory='build-web/site'), port=$port, bind='127.0.0.1')"
    ;;
*)
    echo "usage: ./dev.sh demo | ./dev.sh test | ./dev.sh web [--no-serve]" >&2
    exit 2
    ;;
esac
