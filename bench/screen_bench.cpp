// The screen primitives on the emulated PC without retrace wait (VGA), each beside a plain loop
// that makes the same stores into the same layout: a 64 KiB segment of 2-byte cells, 80 columns,
// rows 160 bytes apart. The loops are what a compiler makes of the obvious code at the build's
// own optimisation level (at -O3 it vectorises them), with every size and position given at run
// time, as the primitives get them.
//
// Every primitive is timed twice: on a large rectangle (or text) and on a tiny one (one cell, or
// 3 x 3). bench/primitives_table.py turns the pairs into a fixed cost per call and a cost per cell
// (bench/README.md).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"

namespace {

using namespace pctext;
using i16 = std::int16_t;

// A rectangle of the screen, 1-based and inclusive as the primitives take it.
struct Rect {
    i16 top, left, bottom, right;
    // Both edges are inclusive, hence the + 1 on each side: windowRect gives 20 * 60 = 1200 and
    // tinyRect 3 * 3 = 9. The height is widened first, so the product is computed in 64 bits.
    std::int64_t cells() const { return std::int64_t{bottom - top + 1} * (right - left + 1); }
};
// Full-width rows leave no gap between them, so the 2000 cells are contiguous in memory, unlike
// windowRect, where 20 cells are skipped after each row.
constexpr Rect screenRect{1, 1, 25, 80};
constexpr Rect windowRect{3, 10, 22, 69}; // 20 x 60: rows apart in memory
constexpr Rect tinyRect{12, 40, 14, 42};  // 3 x 3

// Cells on the border alone. The sides count h - 2 rows because the corners already belong to the
// top and bottom edges: 20 x 60 gives 120 + 36 = 156, and 3 x 3 gives 8. Needs a height of at
// least 2.
std::int64_t frameCells(const Rect& r) {
    const std::int64_t w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    return 2 * w + 2 * (h - 2);
}

// Call it after the timed loop, when the iteration count is final. Items are the cells of all
// iterations together, which yields a rate, while the counter keeps the size of a single call.
void perCell(benchmark::State& state, std::int64_t cells) {
    state.SetItemsProcessed(state.iterations() * cells);
    state.counters["cells"] = static_cast<double>(cells);
}

// Each primitive's run starts here, so no state of the emulated PC carries over from an earlier
// benchmark. The plain loops don't need it, as they write to loopSegment.
void freshVga() {
    emulator::powerCycle();
    emulator::setAdapter(*emulator::presetAdapter("vga"));
    PUTTEXT("", 1, 1, 7); // detection, outside the timed loop
}

// Cycles through 90 printable characters from '!' to 'z', so a text of 80 has no repeats and no
// blanks.
std::string text(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('!' + i % 90);
    return s;
}

// The plain loops' screen: one 64 KiB segment, like video memory.
alignas(64) std::uint16_t loopSegment[32768];
// Counted in 16-bit cells, so one step down is 80 elements or 160 bytes. Code that walks the
// segment through a byte pointer has to double it.
constexpr std::size_t loopColumns = 80;

// Keeps the compiler from knowing a value (so it cannot specialise a loop on a constant).
template <typename T> T opaque(T v) {
    // The parameter is taken by value, so an array argument decays to a pointer and it is the
    // pointer that gets hidden, as with set and buffer below.
    benchmark::DoNotOptimize(v);
    return v;
}

// Turns the 1-based corner into a 0-based index: row 3, column 10 is 2 * 80 + 9 = 169. Only top
// and left are read, so a caller with just a position may leave the other two at 0.
std::uint16_t* loopCell(const Rect& r) {
    return loopSegment + (static_cast<std::size_t>(r.top) - 1) * loopColumns +
           (static_cast<std::size_t>(r.left) - 1);
}

// ---- PUTTEXT
// -------------------------------------------------------------------------------------

void PUTTEXT_run(benchmark::State& state, std::size_t n) {
    freshVga();
    const std::string s = text(n);
    // Starting in column 1, the 80-character text ends exactly at the right edge of the row.
    const i16 row = 12, column = 1, colour = 0x1E;
    for (auto _ : state) {
        PUTTEXT(s, row, column, colour);
        // Makes the compiler treat memory as observed here. Every iteration stores the same values
        // in the same cells, so without this the stores could be merged or dropped.
        benchmark::ClobberMemory();
    }
    perCell(state, static_cast<std::int64_t>(n));
}
// The string is built once outside the timing, but its pointer, length, colour and position pass
// through opaque in every iteration, so none of that work can be hoisted out of the loop.
void Loop_PUTTEXT_run(benchmark::State& state, std::size_t length) {
    const std::string s = text(length);
    for (auto _ : state) {
        // Read as unsigned bytes, so that a character from 0x80 up would not sign-extend over the
        // colour half of the cell.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(opaque(s.data()));
        const std::size_t n = opaque(s.size());
        // Shifted once, ahead of the loop: 0x1E becomes 0x1E00, and or-ing in 'A' (0x41) makes the
        // cell 0x1E41.
        const auto high = static_cast<std::uint16_t>(opaque(std::uint8_t{0x1E}) << 8);
        std::uint16_t* p = loopCell(Rect{opaque(i16{12}), opaque(i16{1}), 0, 0});
        for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint16_t>(high | bytes[i]);
        benchmark::ClobberMemory();
    }
    perCell(state, static_cast<std::int64_t>(length));
}
// BENCHMARK registers a function that takes only the state, so thin wrappers like this one fix the
// size, and their names are what the report shows.
void PUTTEXT_80(benchmark::State& s) {
    PUTTEXT_run(s, 80);
}
void PUTTEXT_1(benchmark::State& s) {
    PUTTEXT_run(s, 1);
}
void Loop_PUTTEXT_80(benchmark::State& s) {
    Loop_PUTTEXT_run(s, 80);
}
void Loop_PUTTEXT_1(benchmark::State& s) {
    Loop_PUTTEXT_run(s, 1);
}
// Registered in primitive and loop pairs, so that the two figures to compare stand next to each
// other in the report.
BENCHMARK(PUTTEXT_80);
BENCHMARK(Loop_PUTTEXT_80);
BENCHMARK(PUTTEXT_1);
BENCHMARK(Loop_PUTTEXT_1);

// ---- FILLRECT and PAINTRCT
// -----------------------------------------------------------------------

void FILLRECT_run(benchmark::State& state, const Rect& r) {
    freshVga();
    const i16 colour = 0x1F;
    for (auto _ : state) {
        FILLRECT(r.top, r.left, r.bottom, r.right, colour);
        benchmark::ClobberMemory();
    }
    perCell(state, r.cells());
}
void Loop_FILLRECT_run(benchmark::State& state, const Rect& rect) {
    for (auto _ : state) {
        const Rect r = opaque(rect);
        // The shift binds tighter than the or, so this is 0x1F00 | 0x20 = 0x1F20, a space in
        // colour 0x1F.
        const auto blank = static_cast<std::uint16_t>(opaque(std::uint8_t{0x1F}) << 8 | ' ');
        std::uint16_t* row = loopCell(r);
        const std::size_t rows = static_cast<std::size_t>(r.bottom - r.top + 1);
        const std::size_t columns = static_cast<std::size_t>(r.right - r.left + 1);
        // row advances by the screen width and not by the rectangle's, which keeps x = 0 on the
        // left edge in every row.
        for (std::size_t y = 0; y < rows; ++y, row += loopColumns)
            for (std::size_t x = 0; x < columns; ++x) row[x] = blank;
        benchmark::ClobberMemory();
    }
    perCell(state, rect.cells());
}
void PAINTRCT_run(benchmark::State& state, const Rect& r) {
    freshVga();
    const i16 attribute = 0x4E;
    for (auto _ : state) {
        PAINTRCT(r.top, r.left, r.bottom, r.right, attribute);
        benchmark::ClobberMemory();
    }
    perCell(state, r.cells());
}
void Loop_PAINTRCT_run(benchmark::State& state, const Rect& rect) {
    for (auto _ : state) {
        const Rect r = opaque(rect);
        const std::uint8_t attribute = opaque(std::uint8_t{0x4E});
        // Viewed as bytes because only the attribute may change. On a little-endian machine it is
        // the high half of the cell, at odd offset 2 * x + 1, and the character at 2 * x stays as
        // it was.
        auto* row = reinterpret_cast<std::uint8_t*>(loopCell(r));
        const std::size_t rows = static_cast<std::size_t>(r.bottom - r.top + 1);
        const std::size_t columns = static_cast<std::size_t>(r.right - r.left + 1);
        for (std::size_t y = 0; y < rows; ++y, row += 2 * loopColumns)
            for (std::size_t x = 0; x < columns; ++x) row[2 * x + 1] = attribute;
        benchmark::ClobberMemory();
    }
    perCell(state, rect.cells());
}
void FILLRECT_screen(benchmark::State& s) {
    FILLRECT_run(s, screenRect);
}
void FILLRECT_20x60(benchmark::State& s) {
    FILLRECT_run(s, windowRect);
}
void FILLRECT_3x3(benchmark::State& s) {
    FILLRECT_run(s, tinyRect);
}
void Loop_FILLRECT_screen(benchmark::State& s) {
    Loop_FILLRECT_run(s, screenRect);
}
void Loop_FILLRECT_20x60(benchmark::State& s) {
    Loop_FILLRECT_run(s, windowRect);
}
void Loop_FILLRECT_3x3(benchmark::State& s) {
    Loop_FILLRECT_run(s, tinyRect);
}
void PAINTRCT_20x60(benchmark::State& s) {
    PAINTRCT_run(s, windowRect);
}
void PAINTRCT_3x3(benchmark::State& s) {
    PAINTRCT_run(s, tinyRect);
}
void Loop_PAINTRCT_20x60(benchmark::State& s) {
    Loop_PAINTRCT_run(s, windowRect);
}
void Loop_PAINTRCT_3x3(benchmark::State& s) {
    Loop_PAINTRCT_run(s, tinyRect);
}
BENCHMARK(FILLRECT_screen);
BENCHMARK(Loop_FILLRECT_screen);
BENCHMARK(FILLRECT_20x60);
BENCHMARK(Loop_FILLRECT_20x60);
BENCHMARK(FILLRECT_3x3);
BENCHMARK(Loop_FILLRECT_3x3);
BENCHMARK(PAINTRCT_20x60);
BENCHMARK(Loop_PAINTRCT_20x60);
BENCHMARK(PAINTRCT_3x3);
BENCHMARK(Loop_PAINTRCT_3x3);

// ---- DRAWBOX
// -------------------------------------------------------------------------------------

void DRAWBOX_run(benchmark::State& state, const Rect& r) {
    freshVga();
    const i16 style = 2, colour = 0x1F;
    for (auto _ : state) {
        DRAWBOX(r.top, r.left, r.bottom, r.right, style, colour);
        benchmark::ClobberMemory();
    }
    // Divides by the border's cells, 156 for the window, and not by the 1200 of its area.
    perCell(state, frameCells(r));
}
void Loop_DRAWBOX_run(benchmark::State& state, const Rect& rect) {
    // Order as used below: horizontal edge, vertical edge, then the top left, top right, bottom
    // left and bottom right corners.
    const std::uint8_t set[6] = {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC};
    for (auto _ : state) {
        const Rect r = opaque(rect);
        const auto high = static_cast<std::uint16_t>(opaque(std::uint8_t{0x1F}) << 8);
        const std::uint8_t* s = opaque(set);
        const std::size_t width = static_cast<std::size_t>(r.right - r.left + 1);
        const std::size_t height = static_cast<std::size_t>(r.bottom - r.top + 1);
        std::uint16_t* top = loopCell(r);
        // Start of the last row, height - 1 rows down: for 3 x 3 that is 160 cells after top.
        std::uint16_t* bottom = top + (height - 1) * loopColumns;
        top[0] = high | s[2];
        // Writing x + 1 < width avoids an unsigned width - 1. It covers what lies between the
        // corners: 1 to 58 for a width of 60, just 1 for a width of 3.
        for (std::size_t x = 1; x + 1 < width; ++x) top[x] = high | s[0];
        top[width - 1] = high | s[3];
        // Stops on equality with bottom, so the box must be at least two rows high; with one row p
        // would start beyond bottom and never meet it.
        for (std::uint16_t* p = top + loopColumns; p != bottom; p += loopColumns)
            p[0] = p[width - 1] = high | s[1];
        bottom[0] = high | s[4];
        for (std::size_t x = 1; x + 1 < width; ++x) bottom[x] = high | s[0];
        bottom[width - 1] = high | s[5];
        benchmark::ClobberMemory();
    }
    perCell(state, frameCells(rect));
}
void DRAWBOX_20x60(benchmark::State& s) {
    DRAWBOX_run(s, windowRect);
}
void DRAWBOX_3x3(benchmark::State& s) {
    DRAWBOX_run(s, tinyRect);
}
void Loop_DRAWBOX_20x60(benchmark::State& s) {
    Loop_DRAWBOX_run(s, windowRect);
}
void Loop_DRAWBOX_3x3(benchmark::State& s) {
    Loop_DRAWBOX_run(s, tinyRect);
}
BENCHMARK(DRAWBOX_20x60);
BENCHMARK(Loop_DRAWBOX_20x60);
BENCHMARK(DRAWBOX_3x3);
BENCHMARK(Loop_DRAWBOX_3x3);

// ---- SAVERECT and RESTRECT
// -----------------------------------------------------------------------

alignas(64) i16 buffer[2000];

void SAVERECT_run(benchmark::State& state, const Rect& r) {
    freshVga();
    // The span covers exactly the rectangle's cells. The largest, the full screen, takes all 2000
    // elements of buffer, so a bigger rectangle needs a bigger buffer.
    const std::span<i16> b(buffer, static_cast<std::size_t>(r.cells()));
    for (auto _ : state) {
        SAVERECT(r.top, r.left, r.bottom, r.right, b);
        benchmark::ClobberMemory();
    }
    perCell(state, r.cells());
}
void Loop_SAVERECT_run(benchmark::State& state, const Rect& rect) {
    for (auto _ : state) {
        const Rect r = opaque(rect);
        i16* to = opaque(buffer);
        const std::uint16_t* row = loopCell(r);
        const std::size_t rows = static_cast<std::size_t>(r.bottom - r.top + 1);
        const std::size_t columns = static_cast<std::size_t>(r.right - r.left + 1);
        // The two pointers move at different strides: the screen by 80 cells, the buffer by the
        // rectangle's width, so the saved rows lie packed without gaps.
        for (std::size_t y = 0; y < rows; ++y, row += loopColumns, to += columns)
            for (std::size_t x = 0; x < columns; ++x) to[x] = static_cast<i16>(row[x]);
        benchmark::ClobberMemory();
    }
    perCell(state, rect.cells());
}
void RESTRECT_run(benchmark::State& state, const Rect& r) {
    freshVga();
    // buffer is shared with the save benchmarks. Filling it here makes the restored data the same
    // whichever of them ran before, and the same as in the plain loop.
    std::fill(std::begin(buffer), std::end(buffer), i16{0x1E41});
    const std::span<const i16> b(buffer, static_cast<std::size_t>(r.cells()));
    for (auto _ : state) {
        RESTRECT(r.top, r.left, r.bottom, r.right, b);
        benchmark::ClobberMemory();
    }
    perCell(state, r.cells());
}
void Loop_RESTRECT_run(benchmark::State& state, const Rect& rect) {
    std::fill(std::begin(buffer), std::end(buffer), i16{0x1E41});
    for (auto _ : state) {
        const Rect r = opaque(rect);
        const i16* from = opaque(buffer);
        std::uint16_t* row = loopCell(r);
        const std::size_t rows = static_cast<std::size_t>(r.bottom - r.top + 1);
        const std::size_t columns = static_cast<std::size_t>(r.right - r.left + 1);
        // The reverse of the save loop: packed rows are read one after another and spread out to
        // rows 80 cells apart.
        for (std::size_t y = 0; y < rows; ++y, row += loopColumns, from += columns)
            for (std::size_t x = 0; x < columns; ++x) row[x] = static_cast<std::uint16_t>(from[x]);
        benchmark::ClobberMemory();
    }
    perCell(state, rect.cells());
}
void SAVERECT_screen(benchmark::State& s) {
    SAVERECT_run(s, screenRect);
}
void SAVERECT_20x60(benchmark::State& s) {
    SAVERECT_run(s, windowRect);
}
void SAVERECT_3x3(benchmark::State& s) {
    SAVERECT_run(s, tinyRect);
}
void Loop_SAVERECT_screen(benchmark::State& s) {
    Loop_SAVERECT_run(s, screenRect);
}
void Loop_SAVERECT_20x60(benchmark::State& s) {
    Loop_SAVERECT_run(s, windowRect);
}
void Loop_SAVERECT_3x3(benchmark::State& s) {
    Loop_SAVERECT_run(s, tinyRect);
}
void RESTRECT_screen(benchmark::State& s) {
    RESTRECT_run(s, screenRect);
}
void RESTRECT_20x60(benchmark::State& s) {
    RESTRECT_run(s, windowRect);
}
void RESTRECT_3x3(benchmark::State& s) {
    RESTRECT_run(s, tinyRect);
}
void Loop_RESTRECT_screen(benchmark::State& s) {
    Loop_RESTRECT_run(s, screenRect);
}
void Loop_RESTRECT_20x60(benchmark::State& s) {
    Loop_RESTRECT_run(s, windowRect);
}
void Loop_RESTRECT_3x3(benchmark::State& s) {
    Loop_RESTRECT_run(s, tinyRect);
}
BENCHMARK(SAVERECT_screen);
BENCHMARK(Loop_SAVERECT_screen);
BENCHMARK(SAVERECT_20x60);
BENCHMARK(Loop_SAVERECT_20x60);
BENCHMARK(SAVERECT_3x3);
BENCHMARK(Loop_SAVERECT_3x3);
BENCHMARK(RESTRECT_screen);
BENCHMARK(Loop_RESTRECT_screen);
BENCHMARK(RESTRECT_20x60);
BENCHMARK(Loop_RESTRECT_20x60);
BENCHMARK(RESTRECT_3x3);
BENCHMARK(Loop_RESTRECT_3x3);

} // namespace

// Supplies main, which parses the benchmark library's command-line flags and runs what the
// BENCHMARK lines registered during static initialisation.
BENCHMARK_MAIN();
