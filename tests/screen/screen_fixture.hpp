// Shared helpers of the screen tests: a fixture that power-cycles the emulated PC, snapshots of
// the video segments, and a cell-by-cell comparison that shows the screen when it fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace screentest {

using namespace pctext;
using i16 = std::int16_t;

// Both 64 KiB video segments as they stand.
struct Segments {
    std::vector<std::uint8_t> mono;
    std::vector<std::uint8_t> colour;

    static Segments take() {
        const std::uint8_t* m = platform::segmentMemory(0xB000);
        const std::uint8_t* c = platform::segmentMemory(0xB800);
        return {{m, m + 65536}, {c, c + 65536}};
    }
    const std::vector<std::uint8_t>& of(std::uint16_t segment) const {
        return segment == 0xB000 ? mono : colour;
    }
};

inline emulator::Adapter preset(const char* name) {
    const auto adapter = emulator::presetAdapter(name);
    EXPECT_TRUE(adapter.has_value()) << "no preset " << name;
    return adapter.value_or(emulator::Adapter{});
}

// The byte offset of a visible cell, counted the plain way.
inline std::uint16_t offsetOf(int row, int column) {
    return static_cast<std::uint16_t>(((row - 1) * emulator::columns() + (column - 1)) * 2);
}

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { emulator::powerCycle(); }
    void TearDown() override {
        if (HasFailure()) std::cout << "screen after the failing test:\n" << emulator::screenDump();
    }

    static void usePreset(const char* name) { emulator::setAdapter(preset(name)); }
    // Runs the adapter detection through a call that stores nothing.
    static void detect() { PUTTEXT("", 1, 1, 7); }

    // Gives every visible cell its own character and attribute, so that a test sees any cell
    // that moved or changed. Runs detection first, so the pattern lands in the segment in use.
    static void fillPattern() {
        detect();
        for (int r = 1; r <= emulator::rows(); ++r)
            for (int c = 1; c <= emulator::columns(); ++c) poke(r, c, patternCell(r, c));
    }
    static std::uint16_t patternCell(int row, int column) {
        const auto ch = static_cast<std::uint8_t>(0x21 + (row * 7 + column) % 90);
        const auto attr = static_cast<std::uint8_t>((row * 13 + column * 5) % 254);
        return static_cast<std::uint16_t>(attr << 8 | ch);
    }
    static void poke(int row, int column, std::uint16_t word) {
        emulator::pokeWord(emulator::displaySegment(), offsetOf(row, column), word);
    }

    // Every visible cell against `expected(row, column, cellBefore)`; lists the first mismatches.
    static void expectCells(const Segments& before,
                            const std::function<std::uint16_t(int, int, std::uint16_t)>& expected) {
        const std::vector<std::uint8_t>& old = before.of(emulator::displaySegment());
        std::ostringstream wrong;
        int mismatches = 0;
        for (int r = 1; r <= emulator::rows(); ++r) {
            for (int c = 1; c <= emulator::columns(); ++c) {
                const std::uint16_t o = offsetOf(r, c);
                const auto was = static_cast<std::uint16_t>(old[o] | old[o + 1u] << 8);
                const std::uint16_t want = expected(r, c, was);
                const std::uint16_t got = emulator::cell(r, c);
                if (got != want && ++mismatches <= 8)
                    wrong << "  (" << r << "," << c << "): got 0x" << std::hex << got << " want 0x"
                          << want << std::dec << "\n";
            }
        }
        EXPECT_EQ(mismatches, 0) << wrong.str();
    }
    // Nothing at all changed in either segment.
    static void expectUnchanged(const Segments& before) {
        const Segments now = Segments::take();
        EXPECT_TRUE(now.mono == before.mono) << "segment 0xB000 changed";
        EXPECT_TRUE(now.colour == before.colour) << "segment 0xB800 changed";
    }
};

// A screen of distinct cells, taken as `before` so that a test can tell every cell it changed.
class PatternTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        fillPattern();
        before = Segments::take();
    }
    Segments before;
};

// One call of each cell-addressing primitive on a small rectangle near the top left.
struct PrimitiveCall {
    const char* name;
    std::function<void()> run;
};
inline std::vector<PrimitiveCall> primitiveCalls() {
    static std::vector<i16> buffer(6);
    return {
        {"PUTTEXT", [] { PUTTEXT("abc", 2, 3, 0x1E); }},
        {"PUTTEXT keep", [] { PUTTEXT("abc", 2, 3, -1); }},
        {"FILLRECT", [] { FILLRECT(2, 3, 3, 5, 0x17); }},
        {"FILLRECT keep", [] { FILLRECT(2, 3, 3, 5, 255); }},
        {"PAINTRCT", [] { PAINTRCT(2, 3, 3, 5, 8); }},
        {"DRAWBOX", [] { DRAWBOX(1, 1, 4, 6, 2, 0x1F); }},
        {"DRAWBOX keep", [] { DRAWBOX(1, 1, 4, 6, 2, -1); }},
        {"SAVERECT", [] { SAVERECT(2, 3, 3, 5, std::span<i16>(buffer)); }},
        {"RESTRECT", [] { RESTRECT(2, 3, 3, 5, std::span<const i16>(buffer)); }},
    };
}

} // namespace screentest
