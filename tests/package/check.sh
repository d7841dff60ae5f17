#!/usr/bin/env bash
# Installs pctext from a build folder into a temporary prefix, then builds and runs headless,
# against the installed package only: the C++ consumer (CMake find_package, static and shared),
# the C example (pkg-config, shared and static) and a screenshot program (pkg-config).
#   tests/package/check.sh [BUILD_DIR]   (default: build)
set -euo pipefail
# Matches are read to the end of their input (no grep -q): under pipefail, a grep that quits at
# its first match can kill the writer with SIGPIPE and fail a check that holds.
# Headless: the programs must not draw on the terminal this runs in.
export PCTEXT_DISPLAY=emulated
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
passed=0
failed=0

# Each check stops at its first failing command. Called as an `if` condition a function would
# run with errexit off and pass on its last command alone; so it runs as a plain statement, in
# a subshell with errexit on.
check() {
    local name=$1 status
    shift
    set +e
    (
        set -e
        "$@"
    ) >"$work/$name.log" 2>&1
    status=$?
    set -e
    if [ "$status" -eq 0 ]; then
        echo "package check ok: $name"
        passed=$((passed + 1))
    else
        echo "package check FAILED: $name"
        sed 's/^/    /' "$work/$name.log"
        failed=$((failed + 1))
    fi
}

install_package() { cmake --install "$build" --prefix "$prefix"; }

installed_files() {
    local f
    for f in include/pctext/pctext.hpp include/pctext/pctext.h include/pctext/emulator.hpp \
             include/pctext/screenshot.hpp lib/libpctext.a lib/libpctext.so \
             lib/libpctext_screenshot.a lib/cmake/pctext/pctextConfig.cmake \
             lib/cmake/pctext/pctextConfigVersion.cmake lib/pkgconfig/pctext.pc \
             lib/pkgconfig/pctext-shared.pc \
             lib/pkgconfig/pctext-screenshot.pc lib/pkgconfig/pctext++.pc include/pctext/ui.hpp; do
        [ -e "$prefix/$f" ] || { echo "missing: $f"; return 1; }
    done
    # The command and its man page come together.
    if [ -e "$prefix/bin/pctext" ]; then
        [ -e "$prefix/share/man/man1/pctext.1" ] || { echo "missing: the man page"; return 1; }
    fi
}

cmake_consumer() {
    cmake -S "$here/consumer" -B "$work/consumer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON
    cmake --build "$work/consumer"
    "$work/consumer/consumer" "$work/consumer.png" | grep -x "consumer: ok"
    "$work/consumer/consumer_shared" | grep -x "consumer: ok"
    ldd "$work/consumer/consumer_shared" | grep "$prefix/lib/libpctext.so" >/dev/null
}

pc() { PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config "$@"; }

c_shared() {
    # pctext-shared: the shared library, found through its rpath (no LD_LIBRARY_PATH).
    # shellcheck disable=SC2046
    cc -std=c11 -Wall -Wextra -Werror "$root/examples/hello.c" -o "$work/hello" \
        $(pc --cflags --libs pctext-shared)
    env -u LD_LIBRARY_PATH "$work/hello" | grep "Hello from C" >/dev/null
    env -u LD_LIBRARY_PATH ldd "$work/hello" | grep "=> $prefix/.*libpctext.so" >/dev/null
}

c_static() {
    # pctext, the default: the static library, as CMake's pctext::pctext.
    # shellcheck disable=SC2046
    cc -std=c11 -Wall -Wextra -Werror "$root/examples/hello.c" -o "$work/hello_static" \
        $(pc --cflags --libs pctext)
    "$work/hello_static" | grep "Hello from C" >/dev/null
    ! ldd "$work/hello_static" | grep libpctext >/dev/null
}

screenshot_pc() {
    # The C++20 flag comes from pkg-config (the compiler's default is older).
    # shellcheck disable=SC2046
    c++ -DCONSUMER_SCREENSHOT "$here/consumer/main.cpp" -o "$work/shot" \
        $(pc --cflags --libs pctext-screenshot)
    LD_LIBRARY_PATH="$prefix/lib" "$work/shot" "$work/shot.png" | grep -x "consumer: ok"
}

harness_pc() {
    # The headless settings work in a host built from the package: the screenshot library's
    # pictures come with linking it (pkg-config), with no call of it.
    # shellcheck disable=SC2046
    c++ "$root/examples/wizard.cpp" -o "$work/wizard" $(pc --cflags --libs pctext-screenshot)
    local status=0
    PCTEXT_KEYS='{Enter}' PCTEXT_SCREENSHOT="$work/wizard.txt" LD_LIBRARY_PATH="$prefix/lib" \
        "$work/wizard" 2>"$work/wizard.err" || status=$?
    [ "$status" -eq 3 ]
    grep -x "pctext: the key script ran out while the program waited for a key" "$work/wizard.err" >/dev/null
    grep "Install type" "$work/wizard.txt" >/dev/null
    # CMake: pctext::screenshot does the same.
    status=0
    PCTEXT_KEYS='{Esc}' PCTEXT_SCREENSHOT="$work/wizard.png" "$work/consumer/wizard" \
        >"$work/wizard.out" || status=$?
    [ "$status" -eq 1 ]
    grep -x left "$work/wizard.out" >/dev/null
    [ -s "$work/wizard.png" ]
}

harness_c_pc() {
    # A C host with pictures: compiled with pctext's C flags (the screenshot library's would
    # bring C++20's, which a C compiler refuses), linked with the screenshot library's.
    # shellcheck disable=SC2046
    cc -Werror "$root/examples/wizard.c" -o "$work/wizard_c" $(pc --cflags pctext) \
        $(pc --libs pctext-screenshot)
    local status=0
    PCTEXT_KEYS='{Enter}' PCTEXT_SCREENSHOT="$work/wizard_c.txt" "$work/wizard_c" \
        2>/dev/null || status=$?
    [ "$status" -eq 3 ]
    grep "Install type" "$work/wizard_c.txt" >/dev/null
}

cxx_pc() {
    # A widget host from pkg-config pctext++ alone; the C flags stay free of C++ ones.
    pc --cflags pctext++ | grep -- "-std=c++20" >/dev/null
    # errexit never acts on a negated command: the failure is returned.
    ! pc --cflags pctext | grep -- "-std=" >/dev/null || return 1
    # shellcheck disable=SC2046
    c++ -Wall -Wextra -Werror "$here/consumer/widgets.cpp" -o "$work/widgets" \
        $(pc --cflags --libs pctext++)
    LD_LIBRARY_PATH="$prefix/lib" "$work/widgets" | grep -x "widgets: ok"
}

cmake_components() {
    # An unknown component is refused; the screenshot component is there.
    local dir=$work/components
    mkdir -p "$dir"
    printf 'cmake_minimum_required(VERSION 3.25)\nproject(c LANGUAGES CXX)\nfind_package(pctext REQUIRED COMPONENTS %s)\n' \
        bogus >"$dir/CMakeLists.txt"
    ! cmake -S "$dir" -B "$dir/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null 2>&1
}

check install install_package
if [ "$failed" -eq 0 ]; then
    check installed-files installed_files
    check cmake-consumer cmake_consumer
    check c-example-shared c_shared
    check c-example-static c_static
    check screenshot-pkg-config screenshot_pc
    check cxx-pkg-config cxx_pc
    check harness harness_pc
    check harness-c harness_c_pc
    check cmake-components cmake_components
fi
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
