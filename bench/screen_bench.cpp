// The screen primitives on the emulated PC without retrace wait (VGA), each beside a plain loop
// that stores the same words into an array of as many cells: the memory limit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"

namespace {

using namespace pctext;
using i16 = std::int16_t;

// Time per cell beside the cells per second. The arrays are 64-byte aligned (like the video
// segments) so that the figures do not move with where the allocator puts them.
void perCell(benchmark::State& state, std::int64_t cells) {
    state.SetItemsProcessed(state.iterations() * cells);
    state.counters["per_cell"] = benchmark::Counter(static_cast<double>(cells),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void freshVga() {
    emulator::powerCycle();
    emulator::setAdapter(*emulator::presetAdapter("vga"));
    PUTTEXT("", 1, 1, 7); // detection, outside the timed loop
}

std::string text80() {
    std::string s;
    for (int i = 0; i < 80; ++i) s += static_cast<char>('!' + i % 90);
    return s;
}

// ---- PUTTEXT, 80 characters
// ----------------------------------------------------------------------

void PUTTEXT_80(benchmark::State& state) {
    freshVga();
    const std::string text = text80();
    const i16 row = 12, column = 1, colour = 0x1E;
    for (auto _ : state) {
        PUTTEXT(text, row, column, colour);
        benchmark::ClobberMemory();
    }
    perCell(state, 80);
}
BENCHMARK(PUTTEXT_80);

void Loop_PUTTEXT_80(benchmark::State& state) {
    const std::string text = text80();
    alignas(64) static std::uint16_t cells[80];
    const std::uint16_t attribute = 0x1E00;
    for (auto _ : state) {
        const char* bytes = text.data();
        benchmark::DoNotOptimize(bytes);
        for (std::size_t i = 0; i < 80; ++i)
            cells[i] = static_cast<std::uint16_t>(attribute | static_cast<std::uint8_t>(bytes[i]));
        benchmark::DoNotOptimize(cells);
        benchmark::ClobberMemory();
    }
    perCell(state, 80);
}
BENCHMARK(Loop_PUTTEXT_80);

// ---- FILLRECT, the whole screen
// --------------------------------------------------------------------

void FILLRECT_screen(benchmark::State& state) {
    freshVga();
    const i16 top = 1, left = 1, bottom = 25, right = 80, colour = 0x1F;
    for (auto _ : state) {
        FILLRECT(top, left, bottom, right, colour);
        benchmark::ClobberMemory();
    }
    perCell(state, 2000);
}
BENCHMARK(FILLRECT_screen);

void Loop_FILLRECT_screen(benchmark::State& state) {
    alignas(64) static std::uint16_t cells[2000];
    std::size_t count = 2000;
    std::uint16_t blank = 0x1F20;
    for (auto _ : state) {
        benchmark::DoNotOptimize(blank);
        benchmark::DoNotOptimize(count);
        for (std::size_t i = 0; i < count; ++i) cells[i] = blank;
        benchmark::DoNotOptimize(cells);
        benchmark::ClobberMemory();
    }
    perCell(state, 2000);
}
BENCHMARK(Loop_FILLRECT_screen);

// ---- DRAWBOX, a 20 x 60 frame
// ------------------------------------------------------------------------

constexpr std::int64_t frameCells = 2 * 60 + 2 * 18;

void DRAWBOX_20x60(benchmark::State& state) {
    freshVga();
    const i16 top = 3, left = 10, bottom = 22, right = 69, style = 2, colour = 0x1F;
    for (auto _ : state) {
        DRAWBOX(top, left, bottom, right, style, colour);
        benchmark::ClobberMemory();
    }
    perCell(state, frameCells);
}
BENCHMARK(DRAWBOX_20x60);

void Loop_DRAWBOX_20x60(benchmark::State& state) {
    alignas(64) static std::uint16_t cells[frameCells];
    std::uint16_t set[6] = {0x1FCD, 0x1FBA, 0x1FC9, 0x1FBB, 0x1FC8, 0x1FBC};
    for (auto _ : state) {
        benchmark::DoNotOptimize(set);
        std::size_t n = 0;
        cells[n++] = set[2];
        for (int i = 0; i < 58; ++i) cells[n++] = set[0];
        cells[n++] = set[3];
        for (int r = 0; r < 18; ++r) {
            cells[n++] = set[1];
            cells[n++] = set[1];
        }
        cells[n++] = set[4];
        for (int i = 0; i < 58; ++i) cells[n++] = set[0];
        cells[n++] = set[5];
        benchmark::DoNotOptimize(cells);
        benchmark::ClobberMemory();
    }
    perCell(state, frameCells);
}
BENCHMARK(Loop_DRAWBOX_20x60);

// ---- SAVERECT and RESTRECT, the whole screen
// --------------------------------------------------------

void SAVERECT_screen(benchmark::State& state) {
    freshVga();
    alignas(64) static i16 buffer[2000];
    const i16 top = 1, left = 1, bottom = 25, right = 80;
    for (auto _ : state) {
        SAVERECT(top, left, bottom, right, buffer);
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
    }
    perCell(state, 2000);
}
BENCHMARK(SAVERECT_screen);

void RESTRECT_screen(benchmark::State& state) {
    freshVga();
    alignas(64) static i16 buffer[2000];
    std::fill(std::begin(buffer), std::end(buffer), i16{0x1E41});
    const i16 top = 1, left = 1, bottom = 25, right = 80;
    for (auto _ : state) {
        RESTRECT(top, left, bottom, right, buffer);
        benchmark::ClobberMemory();
    }
    perCell(state, 2000);
}
BENCHMARK(RESTRECT_screen);

// Both directions move 2000 words from one array into another.
void Loop_copy_screen(benchmark::State& state) {
    alignas(64) static std::uint16_t from[2000], to[2000];
    std::fill(std::begin(from), std::end(from), std::uint16_t{0x1E41});
    std::size_t count = 2000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(from);
        benchmark::DoNotOptimize(count);
        for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
    perCell(state, 2000);
}
BENCHMARK(Loop_copy_screen);

} // namespace

BENCHMARK_MAIN();
