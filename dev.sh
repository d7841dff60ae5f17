#!/usr/bin/env bash
# pctext's two set-up commands:
#   ./dev.sh demo   install the packages, build, and run the demo in this terminal
#   ./dev.sh test   install the packages, build (normal and ASan+UBSan) and run every test, check
#                   the installed package, and run each fuzz target briefly
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config python3 clang libclang-rt-dev libgtest-dev libgmock-dev
          libbenchmark-dev libpng-dev libfreetype-dev fonts-pc ncurses-base ncurses-term
          libncurses-dev libvterm-dev tmux)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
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

case "${1:-}" in
demo)
    install_packages
    cmake --preset default >/dev/null
    cmake --build build -j "$jobs" >/dev/null
    shift
    if [ -t 0 ] && [ -t 1 ]; then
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
    ;;
*)
    echo "usage: ./dev.sh demo | ./dev.sh test" >&2
    exit 2
    ;;
esac
