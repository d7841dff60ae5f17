// What the stores note for the next presentation: the rows and columns each primitive stored
// into, and the runs that cursor placements end. A store left unnoted would never reach the
// terminal, since a presentation compares only the rows noted.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pctext/console.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace {

using namespace pctext;
using i16 = std::int16_t;

struct Noted {
    int row, first, last; // 1-based, inclusive
    friend bool operator==(const Noted&, const Noted&) = default;
};

std::vector<Noted> noted() {
    const platform::Damage& d = platform::video.damage;
    std::vector<Noted> out;
    for (int r = 0; r < platform::Damage::rowLimit; ++r) {
        const auto i = static_cast<std::size_t>(r);
        if (d.first[i] <= d.last[i]) out.push_back({r + 1, d.first[i] + 1, d.last[i] + 1});
    }
    return out;
}

std::string show(const std::vector<Noted>& v) {
    std::string s;
    for (const Noted& n : v)
        s += " row " + std::to_string(n.row) + ": " + std::to_string(n.first) + "-" +
             std::to_string(n.last);
    return s;
}

class Damage : public ::testing::Test {
  protected:
    void SetUp() override {
        emulator::powerCycle();
        PUTTEXT("", 1, 1, 0x07);        // the adapter detected
        platform::video.damage.clear(); // as a presentation leaves it
    }
};

TEST_F(Damage, EveryPrimitiveNotesTheCellsItStores) {
    std::vector<i16> buffer(2000, 0x1E41);
    const struct {
        const char* name;
        std::function<void()> call;
        std::vector<Noted> want;
    } cases[] = {
        {"PUTTEXT", [] { PUTTEXT("abc", 5, 10, 0x07); }, {{5, 10, 12}}},
        {"PUTTEXT keeping the attribute", [] { PUTTEXT("ab", 1, 79, 0xFF); }, {{1, 79, 80}}},
        {"PUTTEXT on into the next rows",
         [] { PUTTEXT(std::string(120, 'x'), 3, 70, 0x07); },
         {{3, 70, 80}, {4, 1, 80}, {5, 1, 29}}},
        {"PUTTEXT of nothing", [] { PUTTEXT("", 5, 10, 0x07); }, {}},
        {"FILLRECT", [] { FILLRECT(2, 3, 4, 6, 0x1F); }, {{2, 3, 6}, {3, 3, 6}, {4, 3, 6}}},
        {"FILLRECT past the last row",
         [] { FILLRECT(24, 1, 30, 80, 0x1F); },
         {{24, 1, 80}, {25, 1, 80}}},
        {"PAINTRCT", [] { PAINTRCT(10, 1, 10, 80, 0x70); }, {{10, 1, 80}}},
        {"DRAWBOX", [] { DRAWBOX(5, 5, 7, 20, 1, 0x1F); }, {{5, 5, 20}, {6, 5, 20}, {7, 5, 20}}},
        {"DRAWBOX too small to draw", [] { DRAWBOX(5, 5, 6, 20, 1, 0x1F); }, {}},
        {"RESTRECT", [&] { RESTRECT(20, 70, 21, 75, buffer); }, {{20, 70, 75}, {21, 70, 75}}},
        {"SAVERECT only reads", [&] { SAVERECT(1, 1, 25, 80, buffer); }, {}},
        {"a word stored by the emulator",
         [] { emulator::pokeWord(0xB800, 2 * (80 * 6 + 3), 0x1F41); },
         {{7, 4, 4}}},
        {"a word at an odd offset reaches the next cell",
         [] { emulator::pokeWord(0xB800, 2 * (80 * 6 + 3) + 1, 0x1F41); },
         {{7, 4, 5}}},
        {"a cursor placement stores nothing", [] { console::locate(3, 3, 1); }, {}},
        // A character kept beside cells changes what they show, whatever video memory holds.
        {"a character kept beside a cell",
         [] { platform::keepBeside(2 * (80 * 2 + 9), U'\u0416', platform::Beside::Narrow); },
         {{3, 10, 10}}},
        {"a wide one beside a run of cells",
         [] {
             const platform::Beside wide[] = {{U'\u65E5', platform::Beside::Left},
                                              {U'\u65E5', platform::Beside::Right}};
             platform::keepBesideRun(2 * (80 * 3 + 19), wide, 2);
         },
         {{4, 20, 21}}},
        {"forgetting them",
         [] {
             platform::keepBeside(2 * (80 * 5 + 4), U'\u0416', platform::Beside::Narrow);
             platform::video.damage.clear();
             platform::forgetBeside(2 * (80 * 4 + 2), 4, 3); // rows 5-7, columns 3-6
         },
         {{6, 3, 6}}},
        {"forgetting where nothing is kept", [] { platform::forgetBeside(2 * 80 * 9, 80, 3); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::video.damage.clear();
        c.call();
        EXPECT_FALSE(platform::video.damage.all);
        const std::vector<Noted> got = noted();
        EXPECT_EQ(got, c.want) << "noted:" << show(got) << "\nwanted:" << show(c.want);
    }
}

// Rows past those the record holds (a screen of 100 rows): everything is due.
TEST_F(Damage, StoresBeyondTheRowsHeldMakeEverythingDue) {
    emulator::setRows(100);
    platform::video.damage.clear();
    PUTTEXT("x", 1, 1, 0x07);
    EXPECT_FALSE(platform::video.damage.all);
    EXPECT_EQ(noted(), (std::vector<Noted>{{1, 1, 1}}));
    PUTTEXT("x", 70, 1, 0x07);
    EXPECT_TRUE(platform::video.damage.all);
}

// Cursor placements end runs of drawing, which a smaller terminal's view follows in turn.
TEST_F(Damage, CursorPlacementsEndRunsOfDrawing) {
    PUTTEXT("first", 2, 10, 0x07);
    FILLRECT(4, 1, 5, 80, 0x1F);
    console::locate(1, 1, 0);
    console::locate(1, 2, 0); // a run of nothing adds none
    PUTTEXT("second", 24, 3, 0x07);
    const platform::Damage& d = platform::video.damage;
    ASSERT_EQ(d.runCount, 1);
    EXPECT_EQ(
        (std::array<int, 4>{d.runs[0].top, d.runs[0].bottom, d.runs[0].left, d.runs[0].right}),
        (std::array<int, 4>{1, 4, 0, 79}));
    EXPECT_EQ((std::array<int, 4>{d.run.top, d.run.bottom, d.run.left, d.run.right}),
              (std::array<int, 4>{23, 23, 2, 7}));
}

} // namespace
