// WINDOMGR over the whole 16-bit argument range: whatever an open is given, the open and its close
// leave both video segments as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

using namespace pctext;

namespace {

using i16 = std::int16_t;

std::vector<std::uint8_t> segment(std::uint16_t s) {
    const std::uint8_t* p = platform::segmentMemory(s);
    return {p, p + 65536};
}

// Whether segment `s` holds `saved`; when not, the first offset that differs goes into `where`.
bool holds(std::uint16_t s, const std::vector<std::uint8_t>& saved, long* where = nullptr) {
    const std::uint8_t* p = platform::segmentMemory(s);
    if (std::memcmp(p, saved.data(), saved.size()) == 0) return true;
    if (where)
        for (std::size_t i = 0; i < saved.size(); ++i)
            if (p[i] != saved[i]) {
                *where = static_cast<long>(i);
                break;
            }
    return false;
}

struct Rng {
    std::mt19937 engine;
    std::uint32_t next() { return static_cast<std::uint32_t>(engine()); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    i16 any() { return static_cast<i16>(next() & 0xFFFF); }
    i16 pick(std::initializer_list<int> values) {
        return static_cast<i16>(*(values.begin() + below(static_cast<int>(values.size()))));
    }
    // A first row or column: anywhere, often where counts and the row byte turn over, most
    // often on or just beside a screen `extent` cells long.
    i16 start(int extent) {
        switch (below(5)) {
        case 0:
            return any();
        case 1:
            return pick({-32768, -32767, -257, -256, -255,  -2,    -1,    0,
                         1,      2,      24,   25,   26,    79,    80,    81,
                         255,    256,    257,  512,  32511, 32512, 32766, 32767});
        case 2:
            return static_cast<i16>(below(300) - 20);
        default:
            return static_cast<i16>(below(extent + 4) - 2);
        }
    }
    // The last row or column from the first: a span of any size, often near 0 and near 255.
    i16 end(i16 first) {
        int delta = 0;
        switch (below(5)) {
        case 0:
            return any();
        case 1:
            delta = (below(2) == 0 ? 250 : 122) + below(10);
            break;
        case 2:
            delta = below(8) - 4;
            break;
        default:
            delta = below(40);
            break;
        }
        return static_cast<i16>(first + delta);
    }
};

struct Config {
    const char* adapter;
    int columns, rows;
    std::uint32_t seed;
    int calls;
};

void PrintTo(const Config& c, std::ostream* os) {
    *os << c.adapter << " " << c.columns << "x" << c.rows << " seed " << c.seed;
}

class WindowRoundTrip : public ::testing::TestWithParam<Config> {
  protected:
    void SetUp() override { emulator::powerCycle(); }
    void TearDown() override {
        if (HasFailure()) std::cout << "Screen after the failing call:\n" << emulator::screenDump();
    }
};

TEST_P(WindowRoundTrip, OpenAndCloseLeaveTheScreenAsItWas) {
    const Config& config = GetParam();
    emulator::setAdapter(emulator::presetAdapter(config.adapter).value());
    emulator::setColumns(static_cast<std::uint8_t>(config.columns));
    emulator::setRows(static_cast<std::uint16_t>(config.rows));
    PUTTEXT("", 1, 1, 7); // detection, so that the pattern goes into the segment in use
    Rng rng{std::mt19937(config.seed)};
    // Every byte of both segments its own, off the visible screen too.
    for (const std::uint16_t s : {std::uint16_t{0xB000}, std::uint16_t{0xB800}}) {
        std::uint8_t* p = platform::segmentMemory(s);
        for (int i = 0; i < 65536; ++i) p[i] = static_cast<std::uint8_t>(rng.next());
    }
    const std::vector<std::uint8_t> mono = segment(0xB000), colour = segment(0xB800);

    int served = 0, drawn = 0; // opens that saved, and those that changed the screen
    for (int call = 0; call < config.calls; ++call) {
        const i16 window = rng.below(8) == 0 ? rng.any() : static_cast<i16>(rng.below(11));
        const i16 action = rng.below(4) == 0 ? static_cast<i16>(1 + rng.below(32767)) : i16{1};
        const i16 top = rng.start(config.rows), bottom = rng.end(top);
        const i16 left = rng.start(config.columns), right = rng.end(left);
        const i16 colourArg = rng.below(4) == 0 ? i16{-1} : rng.any();
        i16 frame = rng.below(3) == 0   ? rng.any()
                    : rng.below(2) == 0 ? static_cast<i16>(10 + rng.below(5))
                                        : static_cast<i16>(rng.below(6) - 1);
        const i16 shadow = rng.pick({0, 1, 1, -32768});
        const bool givenRectangle = rng.below(2) == 0;
        std::ostringstream at;
        at << "call " << call << ": WINDOMGR(" << window << ", " << action << ", " << top << ", "
           << left << ", " << bottom << ", " << right << ", " << colourArg << ", " << frame << ", "
           << shadow << ") closed with " << (givenRectangle ? "its rectangle" : "zeros");
        SCOPED_TRACE(at.str());

        WINDOMGR(window, action, top, left, bottom, right, colourArg, frame, shadow);
        const emulator::WindowManagerState open = emulator::windowManager();
        const int slot = window == 0 ? open.counter : window;
        if (slot >= 1 && slot <= 10 && open.slotOpen[slot]) {
            ++served;
            if (!holds(0xB000, mono) || !holds(0xB800, colour)) ++drawn;
        }
        if (givenRectangle)
            WINDOMGR(window, 0, top, left, bottom, right, 0, 0, shadow);
        else
            WINDOMGR(window, 0, 0, 0, 0, 0, 0, 0, 0);
        emulator::clearEvents();

        long where = -1;
        ASSERT_TRUE(holds(0xB000, mono, &where)) << "segment 0xB000 differs at offset " << where;
        ASSERT_TRUE(holds(0xB800, colour, &where)) << "segment 0xB800 differs at offset " << where;
        const emulator::WindowManagerState s = emulator::windowManager();
        ASSERT_EQ(s.counter, 0);
        for (int k = 1; k <= 10; ++k) ASSERT_FALSE(s.slotOpen[k]) << "slot " << k;
    }
    // The arguments are drawn so that many opens are served and draw: a property that holds only
    // because every open was refused would prove nothing.
    EXPECT_GE(served, config.calls / 5) << "opens served";
    EXPECT_GE(drawn, config.calls / 12) << "opens that changed the screen";
}

// Seeds and call counts keep the ASan build to a few seconds; the adapter with the retrace wait
// goes through the store rule cell by cell, the odd widths give a row stride that is not 2W
// (132 columns: 8) or is 0 (128 columns).
INSTANTIATE_TEST_SUITE_P(
    Screens, WindowRoundTrip,
    ::testing::Values(Config{"vga", 80, 25, 11, 20000}, Config{"cga", 80, 25, 12, 4000},
                      Config{"mda", 80, 25, 13, 8000}, Config{"vga", 40, 50, 14, 8000},
                      Config{"ega", 132, 43, 15, 8000}, Config{"vga", 128, 25, 16, 4000}),
    [](const ::testing::TestParamInfo<Config>& p) {
        return std::string(p.param.adapter) + "_" + std::to_string(p.param.columns) + "x" +
               std::to_string(p.param.rows);
    });

} // namespace
