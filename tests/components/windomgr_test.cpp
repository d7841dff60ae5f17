// WINDOMGR: slots, the automatic stack, the window face and the round trip of open and close.
#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

using namespace pctext;

namespace {

// Drives WINDOMGR on an emulated 80 by 25 colour screen and checks the cells it draws, the slot
// table and counter it keeps, and the storage it holds. Each test starts from a fresh machine with
// a known pattern, whose dump and cells the fixture keeps for comparison. Tests open windows with
// action 1 or only draw them with -1, close them with action 0, and then expect the earlier screen
// back. Overlapping windows are closed in reverse order, since each close puts back what was there
// before its own open. An error stop surfaces as a Stopped exception, so a test can catch it and
// go on.
struct Stopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Rect {
    std::int16_t top, left, bottom, right;
};

// A screen where every cell differs from its neighbours, so that a cell put back in the wrong
// place shows.
void patternScreen() {
    // The pattern depends on row and column alone, so running it again after a power cycle gives
    // the same screen and the cells saved in SetUp stay valid for comparison.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            // Characters run from 33 to 232 and never include the blank, so a cleared cell can't
            // pass for an untouched one. Cell (1,1) gets 33 + 10 = 43.
            const auto character = static_cast<std::uint16_t>(33 + (r * 7 + c * 3) % 200);
            const auto attribute = static_cast<std::uint16_t>(1 + (r * 5 + c) % 126);
            // Two bytes a cell, character low and attribute high: (1,1) lies at offset 0 and
            // (25,80) at (24 * 80 + 79) * 2 = 3998.
            emulator::pokeWord(0xB800, static_cast<std::uint16_t>(((r - 1) * 80 + c - 1) * 2),
                               static_cast<std::uint16_t>(attribute << 8 | character));
        }
}

// The cast keeps the low byte of the cell word and so drops the attribute.
std::uint8_t charAt(int r, int c) {
    return static_cast<std::uint8_t>(emulator::cell(r, c));
}
std::uint8_t attrAt(int r, int c) {
    return static_cast<std::uint8_t>(emulator::cell(r, c) >> 8);
}

class WindomgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The power cycle comes first because it wipes the machine; the pattern must be on the
        // screen before the two snapshots are taken.
        emulator::powerCycle();
        previous = setStopHandler([](const char* m) { throw Stopped(m); });
        patternScreen();
        original = emulator::screenDump();
        originalCells = cells();
    }
    void TearDown() override {
        // The handler goes back even after a failed test, so the throwing one doesn't outlive the
        // fixture.
        setStopHandler(previous);
        if (HasFailure()) std::cout << "Screen at the end of the test:\n" << emulator::screenDump();
    }

    // Cells are pushed row by row, which is the order originalCell relies on for its index: (2,1)
    // is element 80.
    static std::vector<std::uint16_t> cells() {
        std::vector<std::uint16_t> out;
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) out.push_back(emulator::cell(r, c));
        return out;
    }
    std::uint16_t originalCell(int r, int c) const {
        return originalCells[static_cast<std::size_t>((r - 1) * 80 + c - 1)];
    }

    // WINDOMGR writes the lowered style back into its frame argument. Here that lands in this
    // function's own copy, so a test that checks the written value has to call WINDOMGR directly.
    static void open(std::int16_t slot, Rect w, std::int16_t colour, std::int16_t frame,
                     std::int16_t shadow) {
        WINDOMGR(slot, 1, w.top, w.left, w.bottom, w.right, colour, frame, shadow);
    }
    // The zero rectangle makes the close use the one stored in the slot's table row, with the
    // shadow already counted in.
    static void close(std::int16_t slot) { WINDOMGR(slot, 0, 0, 0, 0, 0, 0, 0, 0); }

    std::string original;
    std::vector<std::uint16_t> originalCells;

  private:
    StopHandler previous = nullptr;
};

} // namespace

TEST_F(WindomgrTest, FirstCallOfAnyKindCreatesTheTable) {
    EXPECT_FALSE(emulator::windowManager().initialised);
    // Although the open is refused for its slot number, it still has to create the table and leave
    // every field zero.
    WINDOMGR(99, 1, 2, 2, 5, 10, 0x1F, 1, 0); // refused: slot 99
    emulator::WindowManagerState s = emulator::windowManager();
    EXPECT_TRUE(s.initialised);
    EXPECT_EQ(emulator::screenDump(), original);
    for (const auto& row : s.table)
        for (const std::int16_t field : row) EXPECT_EQ(field, 0);
    // Eleven rows of five fields at two bytes each, 110 bytes; a save buffer would add to this.
    EXPECT_EQ(emulator::arrayStorageInUse(), 2u * 11 * 5);
}

TEST_F(WindomgrTest, DrawOnlyWithSlot99DrawsAndTouchesNoState) {
    std::int16_t frame = 12;
    // Action -1 draws without saving, so a slot number that an open would refuse does no harm
    // here. Style 12 is lowered to 2, whose corner is 0xC9.
    WINDOMGR(99, -1, 3, 10, 7, 30, 0x1E, frame, 1);
    EXPECT_EQ(frame, 2);
    EXPECT_EQ(charAt(3, 10), 0xC9) << emulator::screenDump();
    EXPECT_EQ(attrAt(3, 10), 0x1E);
    EXPECT_EQ(attrAt(8, 32), 8); // the shadow's corner
    const emulator::WindowManagerState s = emulator::windowManager();
    EXPECT_TRUE(s.initialised);
    EXPECT_EQ(s.counter, 0);
    for (int k = 0; k <= 10; ++k) EXPECT_FALSE(s.slotOpen[k]) << k;
    for (const auto& row : s.table)
        for (const std::int16_t field : row) EXPECT_EQ(field, 0);
    WINDOMGR(0, -1, 3, 10, 7, 30, 0x1E, 0, 0); // an automatic draw-only moves no counter
    EXPECT_EQ(emulator::windowManager().counter, 0);
}

TEST_F(WindomgrTest, ShadowedOpenStoresTheGrownRectangleAndSavesItsCells) {
    open(3, {5, 20, 10, 40}, 0x1F, 1, 1);
    const emulator::WindowManagerState s = emulator::windowManager();
    // Fields 1 to 4 hold top, left, bottom and right. The shadow adds one row and two columns, so
    // bottom 10 becomes 11 and right 40 becomes 42, while top and left stay.
    EXPECT_EQ(s.table[3][1], 5);
    EXPECT_EQ(s.table[3][2], 20);
    EXPECT_EQ(s.table[3][3], 11);
    EXPECT_EQ(s.table[3][4], 42);
    ASSERT_TRUE(s.slotOpen[3]);
    // Rows 5 to 11 by columns 20 to 42 are 7 * 23 = 161 cells; the buffer has one element more,
    // which stays zero.
    ASSERT_EQ(s.buffer[3].size(), 162u);
    for (int i = 0; i < 161; ++i)
        ASSERT_EQ(static_cast<std::uint16_t>(s.buffer[3][static_cast<std::size_t>(i)]),
                  originalCell(5 + i / 23, 20 + i % 23))
            << i;
    EXPECT_EQ(s.buffer[3][161], 0);

    // The visible shadow keeps its characters in attribute 8; the rest of the grown rectangle
    // outside the window is left alone.
    for (int r = 6; r <= 10; ++r)
        for (int c = 41; c <= 42; ++c) {
            EXPECT_EQ(attrAt(r, c), 8) << r << ',' << c;
            EXPECT_EQ(charAt(r, c), originalCell(r, c) & 0xFF) << r << ',' << c;
        }
    for (int c = 22; c <= 42; ++c) EXPECT_EQ(attrAt(11, c), 8) << c;
    // The shadow is the window moved one row down and two columns right, so these corners of the
    // saved rectangle are covered by neither. They are saved all the same.
    for (const auto& [r, c] : {std::pair{11, 20}, {11, 21}, {5, 41}, {5, 42}})
        EXPECT_EQ(emulator::cell(r, c), originalCell(r, c)) << r << ',' << c;
    // The window: frame on its border, blanks inside, all in its colour (over the shadow).
    EXPECT_EQ(emulator::cell(5, 20), 0x1F00 | 0xDA);
    EXPECT_EQ(emulator::cell(10, 40), 0x1F00 | 0xD9);
    EXPECT_EQ(emulator::cell(6, 22), 0x1F00 | ' ');

    close(3);
    EXPECT_EQ(emulator::screenDump(), original);
    EXPECT_FALSE(emulator::windowManager().slotOpen[3]);
    EXPECT_EQ(emulator::windowManager().table[3][3], 11); // a close keeps the row
}

TEST_F(WindomgrTest, FrameStyleLoweringAndWhatIsDrawn) {
    struct Case {
        std::int16_t action, frame;
        std::int16_t writtenBack;
        int corner; // character at the top-left corner afterwards, -1: the screen's own
        bool cleared;
    };
    // Styles 10 to 14 are lowered by ten and written back, while 9 and 15 stay and serve as the
    // border character themselves. Style 0 clears without a border, and -1 draws nothing. The last
    // two rows are closes, which leave even 12 and 10 unchanged.
    const Case cases[] = {
        {1, 12, 2, 0xC9, true},  {1, 10, 0, ' ', true},   {1, 11, 1, 0xDA, true},
        {1, 13, 3, 0xD5, true},  {1, 14, 4, 0xD6, true},  {1, 15, 15, 15, true},
        {1, 0, 0, ' ', true},    {1, 4, 4, 0xD6, true},   {1, -1, -1, -1, false},
        {1, 9, 9, 9, true},      {-1, 12, 2, 0xC9, true}, {-1, 10, 0, ' ', true},
        {-1, -1, -1, -1, false}, {0, 12, 12, -1, false},  {0, 10, 10, -1, false},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh machine, as slot 1 would otherwise still be open from the case
        // before.
        emulator::powerCycle();
        patternScreen();
        std::int16_t frame = c.frame;
        WINDOMGR(1, c.action, 4, 4, 8, 12, 0x2E, frame, 1);
        const std::string at = std::to_string(c.action) + "/" + std::to_string(c.frame);
        EXPECT_EQ(frame, c.writtenBack) << at;
        EXPECT_EQ(charAt(4, 4), c.corner < 0 ? (originalCell(4, 4) & 0xFF) : c.corner) << at;
        EXPECT_EQ(emulator::cell(6, 8), c.cleared ? 0x2E20 : originalCell(6, 8)) << at;
        // The shadow shows only when something is drawn.
        EXPECT_EQ(attrAt(9, 14), c.cleared ? 8 : (originalCell(9, 14) >> 8)) << at;
    }
}

TEST_F(WindomgrTest, NegativeFrameStyleSavesOnly) {
    open(2, {3, 3, 9, 30}, 0x70, -1, 1);
    EXPECT_EQ(emulator::screenDump(), original);
    EXPECT_TRUE(emulator::windowManager().slotOpen[2]);
    // The shadow counts in the save although nothing is drawn: rows 3 to 10 by columns 3 to 32, 8
    // * 30 cells and the spare element.
    EXPECT_EQ(emulator::windowManager().buffer[2].size(), 8u * 30 + 1);
    close(2);
    EXPECT_EQ(emulator::screenDump(), original);
}

TEST_F(WindomgrTest, KeepAttributeColourLeavesTheWindowsAttributes) {
    open(1, {10, 10, 14, 30}, 255, 2, 1);
    // Colour 255 keeps the attributes it finds. Column 11 lies left of the shadow, which starts at
    // column 12, so the pattern's own attribute is still there.
    EXPECT_EQ(emulator::cell(12, 11), (originalCell(12, 11) & 0xFF00) | ' ');
    // Under the window the shadow was painted first, so its attribute stays there too.
    EXPECT_EQ(emulator::cell(12, 15), 0x0820);
    EXPECT_EQ(emulator::cell(10, 10), (originalCell(10, 10) & 0xFF00) | 0xC9);
    EXPECT_EQ(attrAt(12, 31), 8);
    close(1);
    EXPECT_EQ(emulator::screenDump(), original);
}

TEST_F(WindomgrTest, ConstantFrameStyleDrawsTheLoweredStyle) {
    // A literal has nowhere to take the written-back style, yet 13 must still be drawn as 3, with
    // the corners 0xD5 and 0xBE.
    WINDOMGR(1, 1, 2, 2, 6, 20, 0x1F, 13, 0);
    EXPECT_EQ(charAt(2, 2), 0xD5);
    EXPECT_EQ(charAt(6, 20), 0xBE);
    WINDOMGR(1, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(emulator::screenDump(), original);
}

TEST_F(WindomgrTest, AutomaticWindowsStackAndCloseLastFirst) {
    std::vector<std::string> before;
    for (std::int16_t i = 0; i < 3; ++i) {
        // The dump is taken before the open, so before[i] is the screen that closing window i + 1
        // must bring back. The windows overlap, and a restore in the wrong order would show.
        before.push_back(emulator::screenDump());
        open(0,
             {static_cast<std::int16_t>(2 + 3 * i), static_cast<std::int16_t>(5 + 6 * i),
              static_cast<std::int16_t>(10 + 3 * i), static_cast<std::int16_t>(40 + 6 * i)},
             static_cast<std::int16_t>(0x17 + 0x10 * i), static_cast<std::int16_t>(1 + i), 1);
        EXPECT_EQ(emulator::windowManager().counter, i + 1);
        EXPECT_TRUE(emulator::windowManager().slotOpen[i + 1]);
    }
    for (int i = 2; i >= 0; --i) {
        close(0);
        const emulator::WindowManagerState s = emulator::windowManager();
        EXPECT_EQ(s.counter, i);
        EXPECT_FALSE(s.slotOpen[i + 1]);
        for (int k = 1; k <= i; ++k) EXPECT_TRUE(s.slotOpen[k]) << k;
        EXPECT_EQ(emulator::screenDump(), before[static_cast<std::size_t>(i)]) << i;
    }
    close(0); // a fourth close at counter 0 does nothing
    EXPECT_EQ(emulator::windowManager().counter, 0);
    EXPECT_EQ(emulator::screenDump(), original);
}

TEST_F(WindomgrTest, RefusedAutomaticOpensNeverWrapTheCounter) {
    // The first ten opens fill slots 1 to 10; later ones are refused but still count, until the
    // counter stays at 32767, the largest 16-bit signed value. The last 7233 calls no longer move
    // it.
    for (int i = 0; i < 40000; ++i) WINDOMGR(0, 1, 2, 2, 4, 10, 0x1F, 0, 0);
    EXPECT_EQ(emulator::windowManager().counter, 32767);
    // The paired closes bring it down again, the last ten restoring slots 10 to 1.
    for (int i = 0; i < 32767; ++i) WINDOMGR(0, 0, 0, 0, 0, 0, 0, 0, 0);
    const emulator::WindowManagerState s = emulator::windowManager();
    EXPECT_EQ(s.counter, 0);
    for (int k = 1; k <= 10; ++k) EXPECT_FALSE(s.slotOpen[k]) << k;
    EXPECT_EQ(emulator::screenDump(), original);
}

TEST_F(WindomgrTest, ElevenAutomaticOpensAndClosesStayInStep) {
    std::vector<std::string> before;
    for (std::int16_t i = 0; i < 11; ++i) {
        before.push_back(emulator::screenDump());
        open(0,
             {static_cast<std::int16_t>(1 + i), static_cast<std::int16_t>(1 + 3 * i),
              static_cast<std::int16_t>(10 + i), static_cast<std::int16_t>(30 + 3 * i)},
             static_cast<std::int16_t>(0x10 * (i % 8) + 0x0F), static_cast<std::int16_t>(1 + i % 4),
             1);
    }
    emulator::WindowManagerState s = emulator::windowManager();
    EXPECT_EQ(s.counter, 11);
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(s.slotOpen[k]) << k;
    EXPECT_EQ(s.table[10][1], 10); // slot 10 keeps the tenth window
    // before[10] was taken after ten windows were up and just before the eleventh open, so
    // equality shows that the refused one drew nothing.
    EXPECT_EQ(emulator::screenDump(), before[10]) << "the eleventh open drew";

    close(0); // pairs with the refused open
    s = emulator::windowManager();
    // The counter drops from 11 to 10 without touching slot 10. If this close restored something,
    // every later one would be a window ahead of its open.
    EXPECT_EQ(s.counter, 10);
    EXPECT_TRUE(s.slotOpen[10]);
    EXPECT_EQ(emulator::screenDump(), before[10]);
    for (int k = 10; k >= 1; --k) {
        close(0);
        EXPECT_EQ(emulator::windowManager().counter, k - 1);
        EXPECT_EQ(emulator::screenDump(), before[static_cast<std::size_t>(k - 1)]) << k;
    }
    EXPECT_EQ(emulator::screenDump(), original);

    // A message panel on the bottom row afterwards.
    WINDOMGR(0, 1, 25, 1, 25, 80, 0x4F, 0, 0);
    EXPECT_EQ(emulator::windowManager().counter, 1);
    EXPECT_EQ(emulator::cell(25, 40), 0x4F20);
    WINDOMGR(0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(emulator::windowManager().counter, 0);
    EXPECT_EQ(emulator::screenDump(), original);
}

TEST_F(WindomgrTest, ReopeningANamedSlotGivesBackTheFirstWindow) {
    open(4, {5, 5, 15, 50}, 0x1F, 2, 1);
    const std::string firstWindow = emulator::screenDump();
    // The second open saves the screen with the first window on it and replaces what slot 4 held.
    // One close therefore leads back to the first window, and the screen beneath that can't be
    // recovered from the slot.
    open(4, {8, 20, 20, 70}, 0x4E, 1, 1);
    close(4);
    EXPECT_EQ(emulator::screenDump(), firstWindow);
    close(4); // no longer open: nothing comes back
    EXPECT_EQ(emulator::screenDump(), firstWindow);
    EXPECT_EQ(emulator::windowManager().table[4][3], 21);
}

TEST_F(WindomgrTest, CloseOfASlotNeverOpenedRestoresNothing) {
    FILLRECT(1, 1, 25, 80, 0x07); // the table's zeros must not reach row 0 or column 0
    const std::string cleared = emulator::screenDump();
    close(7);
    // An explicit rectangle makes no difference: with no save in slot 7 there is nothing to put
    // back.
    WINDOMGR(7, 0, 2, 2, 5, 5, 0, 0, 0);
    EXPECT_EQ(emulator::screenDump(), cleared);
    EXPECT_EQ(emulator::windowManager().counter, 0);
}

TEST_F(WindomgrTest, CloseWithZerosUsesTheStoredRectangleAndExplicitOneToo) {
    open(0, {12, 30, 18, 60}, 0x3F, 3, 1);
    WINDOMGR(0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(emulator::screenDump(), original);

    // Here the close passes the window's own rectangle, not the grown one, so it has to repeat the
    // shadow as well to reach row 19 and column 62.
    open(5, {12, 30, 18, 60}, 0x3F, 3, 1);
    WINDOMGR(5, 0, 12, 30, 18, 60, 0, 0, 1); // the open's rectangle and shadow
    EXPECT_EQ(emulator::screenDump(), original);
}

TEST_F(WindomgrTest, LargerCloseRectangleRestoresOnlyTheSavedCells) {
    open(1, {2, 2, 3, 4}, 0x1F, 0, 0); // 6 cells
    FILLRECT(1, 1, 25, 80, 0x70);
    const std::string filled = emulator::screenDump();
    WINDOMGR(1, 0, 10, 10, 12, 14, 0, 0, 0); // 15 cells
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            // Position of the cell within the close rectangle, counted at its width of 5. Outside
            // the rectangle the number means nothing, for example 4 at (11,9), so the row and
            // column bounds are tested as well.
            const int i = (r - 10) * 5 + (c - 10);
            const bool restored = r >= 10 && r <= 12 && c >= 10 && c <= 14 && i < 6;
            const std::uint16_t expected =
                restored ? originalCell(2 + i / 3, 2 + i % 3) : std::uint16_t{0x7020};
            ASSERT_EQ(emulator::cell(r, c), expected) << r << ',' << c << '\n' << filled;
        }
}

TEST_F(WindomgrTest, CascadedWindowsInEveryStyleRoundTrip) {
    for (std::int16_t style = 1; style <= 4; ++style) {
        const auto i = static_cast<std::int16_t>(style - 1);
        open(style,
             {static_cast<std::int16_t>(2 + 4 * i), static_cast<std::int16_t>(4 + 10 * i),
              static_cast<std::int16_t>(10 + 4 * i), static_cast<std::int16_t>(36 + 10 * i)},
             static_cast<std::int16_t>(0x1F + 0x10 * i), static_cast<std::int16_t>(style + 10), 1);
    }
    // Neighbouring windows overlap, so they have to close from the last opened to the first.
    for (std::int16_t style = 4; style >= 1; --style) close(style);
    EXPECT_EQ(emulator::screenDump(), original);
    // Only the table's 110 bytes remain, so each close has released its save buffer.
    EXPECT_EQ(emulator::arrayStorageInUse(), 2u * 11 * 5);
}

TEST_F(WindomgrTest, WindowsReachingPastTheScreenStillRoundTrip) {
    // With its shadow the full-screen window is 82 columns wide, so columns 81 and 82 of one row
    // are columns 1 and 2 of the next. Those cells are saved twice and must still come back right.
    const Rect cases[] = {
        {20, 70, 25, 80}, // the shadow lies below the last row and past the last column
        {3, 75, 8, 90},   // the right part continues on the next rows
        {22, 10, 30, 40}, // rows below the screen
        {1, 1, 25, 80},   // the whole screen with its shadow
    };
    for (const Rect& w : cases) {
        for (const std::int16_t shadow : {std::int16_t{0}, std::int16_t{1}}) {
            open(6, w, 0x5F, 2, shadow);
            close(6);
            EXPECT_EQ(emulator::screenDump(), original) << w.top << ',' << w.left << ',' << w.bottom
                                                        << ',' << w.right << " shadow " << shadow;
        }
    }
}

TEST_F(WindomgrTest, OpensWhoseSaveCouldNotGiveTheScreenBackAreRefused) {
    struct Case {
        Rect w;
        std::int16_t shadow;
        bool served;
        std::size_t elements; // of the save buffer when served
    };
    // After growth for the shadow, up to 255 rows and 255 columns are served. The element count is
    // rows times columns plus one: {255, 5, 260, 20} with a shadow covers rows 255 to 261 and
    // columns 5 to 22, so 7 * 18 + 1.
    const Case cases[] = {
        {{1, 1, 255, 3}, 0, true, 255 * 3 + 1}, // 255 rows
        {{1, 1, 256, 3}, 0, false, 0},          // 256 rows
        {{1, 1, 254, 3}, 1, true, 255 * 5 + 1}, // 255 rows with the shadow row
        {{1, 1, 255, 3}, 1, false, 0},          // 256 with it
        {{2, 1, 3, 255}, 0, true, 2 * 255 + 1}, // 255 columns
        {{2, 1, 3, 256}, 0, false, 0},          // 256 columns
        {{2, 1, 3, 253}, 1, true, 3 * 255 + 1}, // 255 with the shadow columns
        {{2, 1, 3, 254}, 1, false, 0},          // 256 with them
        {{0, 5, 4, 20}, 0, true, 5 * 16 + 1},   // top row 0 without a shadow
        {{0, 5, 4, 20}, 1, false, 0},           // ... with one: its first row would be row 1
        {{256, 5, 260, 20}, 1, false, 0},       // the same a row byte further on
        {{255, 5, 260, 20}, 1, true, 7 * 18 + 1},
        {{5, 10, 4, 20}, 1, true, 1 * 13 + 1}, // no window rows, its shadow row only
        {{5, 10, 6, 8}, 1, false, 0},          // right column 2 left of the left one
        {{5, 10, 3, 20}, 0, false, 0},         // bottom above top
        {{-32768, 1, 32767, 3}, 1, false, 0},  // a span that 16 bits wrap to 1
    };
    for (const Case& c : cases) {
        const std::string at = std::to_string(c.w.top) + "," + std::to_string(c.w.left) + "," +
                               std::to_string(c.w.bottom) + "," + std::to_string(c.w.right) +
                               " shadow " + std::to_string(c.shadow);
        emulator::powerCycle();
        patternScreen();
        std::int16_t frame = 12;
        WINDOMGR(2, 1, c.w.top, c.w.left, c.w.bottom, c.w.right, 0x1F, frame, c.shadow);
        emulator::WindowManagerState s = emulator::windowManager();
        EXPECT_EQ(s.slotOpen[2], c.served) << at;
        EXPECT_EQ(s.buffer[2].size(), c.elements) << at;
        EXPECT_EQ(s.table[2][1], c.served ? c.w.top : 0) << at;
        EXPECT_EQ(s.table[2][2], c.served ? c.w.left : 0) << at;
        // A refused open leaves the style at 12, so the refusal takes effect before any lowering
        // is written back.
        EXPECT_EQ(frame, c.served ? 2 : 12) << at;
        if (!c.served) {
            EXPECT_EQ(emulator::screenDump(), original) << at;
        }
        close(2);
        EXPECT_EQ(emulator::screenDump(), original) << at;

        // An automatic open raises the counter even when refused; its close lowers it again.
        WINDOMGR(0, 1, c.w.top, c.w.left, c.w.bottom, c.w.right, 0x1F, frame, c.shadow);
        s = emulator::windowManager();
        EXPECT_EQ(s.counter, 1) << at;
        EXPECT_EQ(s.slotOpen[1], c.served) << at;
        close(0);
        EXPECT_EQ(emulator::windowManager().counter, 0) << at;
        EXPECT_EQ(emulator::screenDump(), original) << at;
    }
}

TEST_F(WindomgrTest, ASaveBufferThatCannotBeHadStops) {
    // The table takes 110 bytes and leaves room for 100 elements. The first window uses 9 * 10 + 1
    // = 91, and the second needs 2 * 5 + 1 = 11 where 9 are left.
    emulator::limitArrayStorage(2 * 55 + 2 * 100);
    open(1, {1, 1, 9, 10}, 0x1F, 1, 0); // 91 elements fit
    try {
        open(2, {1, 1, 2, 5}, 0x1F, 1, 0); // 11 more do not
        FAIL() << "no stop";
    } catch (const Stopped& s) {
        EXPECT_STREQ(s.what(), "Out of memory");
    }
    // The failed open must not leave slot 2 marked as open, and the window in slot 1 must still
    // close normally.
    EXPECT_FALSE(emulator::windowManager().slotOpen[2]);
    close(1);
    EXPECT_EQ(emulator::screenDump(), original);
}

TEST_F(WindomgrTest, ATableThatCannotBeHadStopsAndIsTriedAgain) {
    // One element short of the 55 the table needs. Even a draw-only call stops, as the table is
    // created before anything else is done.
    emulator::limitArrayStorage(2 * 54);
    EXPECT_THROW(WINDOMGR(1, -1, 2, 2, 5, 10, 0x1F, 1, 0), Stopped);
    EXPECT_FALSE(emulator::windowManager().initialised);
    // Since the failed attempt left the table marked as not created, the next call with enough
    // storage creates it and goes on.
    emulator::limitArrayStorage(std::nullopt);
    open(1, {2, 2, 5, 10}, 0x1F, 1, 0);
    EXPECT_TRUE(emulator::windowManager().slotOpen[1]);
    close(1);
    EXPECT_EQ(emulator::screenDump(), original);
}

TEST_F(WindomgrTest, LeavesTheCursorAlone) {
    platform::setCursor({7, 9, false});
    open(0, {5, 5, 10, 20}, 0x1F, 1, 1);
    close(0);
    const platform::Cursor c = platform::cursor();
    EXPECT_EQ(c.row, 7);
    EXPECT_EQ(c.column, 9);
    EXPECT_FALSE(c.visible);
}

TEST_F(WindomgrTest, PowerCycleForgetsEveryWindow) {
    open(0, {5, 5, 10, 20}, 0x1F, 1, 1);
    open(3, {5, 5, 10, 20}, 0x1F, 1, 1);
    emulator::powerCycle();
    const emulator::WindowManagerState s = emulator::windowManager();
    EXPECT_FALSE(s.initialised);
    EXPECT_EQ(s.counter, 0);
    for (int k = 0; k <= 10; ++k) EXPECT_FALSE(s.slotOpen[k]);
    // The table is released too, not just the two save buffers.
    EXPECT_EQ(emulator::arrayStorageInUse(), 0u);
}
