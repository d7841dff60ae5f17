// Rectangle fill, attribute paint and frames.
#include "screen/screen.hpp"
#include "screen_fixture.hpp"

namespace screentest {
namespace {

// Draws fills, attribute paints and frames over a patterned screen and compares every cell with a
// rule that gives the expected word from its row, column and old content. The frame rules share
// one table of styles and one function that picks the character for a border cell. Loops call
// SetUp again for each value, since a shape left by the previous round would spoil the comparison.
// The last test drops below the rectangle calls and checks how the single-store helpers move the
// position passed to them.
class Rect : public PatternTest {};

// All four edges are inclusive, and a rectangle whose bottom lies above its top contains nothing.
// A frame is tested as the outer rectangle minus the same one shrunk by one cell on each side.
bool inside(int r, int c, int top, int left, int bottom, int right) {
    return r >= top && r <= bottom && c >= left && c <= right;
}

TEST_F(Rect, FillBlanksExactlyTheRectangle) {
    FILLRECT(5, 10, 9, 30, 0x1F);
    expectCells(before, [](int r, int c, std::uint16_t was) -> std::uint16_t {
        return inside(r, c, 5, 10, 9, 30) ? 0x1F20 : was;
    });
}

TEST_F(Rect, FillOfASingleCell) {
    FILLRECT(12, 40, 12, 40, 0x4E);
    expectCells(before, [](int r, int c, std::uint16_t was) -> std::uint16_t {
        return r == 12 && c == 40 ? 0x4E20 : was;
    });
}

TEST_F(Rect, FillOfTheWholeScreen) {
    FILLRECT(1, 1, 25, 80, 7);
    expectCells(before, [](int, int, std::uint16_t) -> std::uint16_t { return 0x0720; });
    const Segments after = Segments::take();
    // The 2000 cells take 4000 bytes; the rest of the segment must be as it was.
    EXPECT_TRUE(
        std::equal(after.colour.begin() + 4000, after.colour.end(), before.colour.begin() + 4000));
}

TEST_F(Rect, FillWithKeepAttributeBlanksCharactersOnly) {
    // All three end in 0xFF, the keep value; the high byte does not matter.
    const i16 colours[] = {255, -1, 0x3FF};
    for (const i16 colour : colours) {
        SetUp();
        FILLRECT(2, 70, 4, 80, colour);
        expectCells(before, [](int r, int c, std::uint16_t was) -> std::uint16_t {
            return inside(r, c, 2, 70, 4, 80) ? static_cast<std::uint16_t>((was & 0xFF00) | 0x20)
                                              : was;
        });
    }
}

TEST_F(Rect, FillColourTakesTheLowByte) {
    FILLRECT(1, 1, 1, 3, 0x217);
    EXPECT_EQ(emulator::cell(1, 2), 0x1720);
}

// Unlike the fill, painting has no keep value: 255 is stored as attribute 0xFF. 0x170 is cut to
// 0x70.
TEST_F(Rect, PaintSetsAttributesAndKeepsCharacters) {
    const i16 attributes[] = {8, 255, 0, 0x170};
    for (const i16 attribute : attributes) {
        SetUp();
        PAINTRCT(20, 1, 25, 3, attribute);
        const auto a = static_cast<std::uint8_t>(attribute);
        expectCells(before, [a](int r, int c, std::uint16_t was) -> std::uint16_t {
            return inside(r, c, 20, 1, 25, 3) ? static_cast<std::uint16_t>(a << 8 | (was & 0xFF))
                                              : was;
        });
    }
}

struct FrameCase {
    i16 style;
    std::uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};
// The style is cut to its low byte first: 257 becomes 1, and -254, which is 0xFF02, becomes 2.
// Values 1 to 4 choose a line set; any other byte, 0 and 5 included, is itself drawn in every
// position. Other tests take rows 0 and 1 by index, so the order of the first rows matters.
constexpr FrameCase frameCases[] = {
    {1, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
    {2, 0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
    {3, 0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},
    {4, 0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},
    {257, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
    {-254, 0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
    {0, 0, 0, 0, 0, 0, 0},
    {5, 5, 5, 5, 5, 5, 5},
    {219, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
    {255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x1C4, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4},
    {'*', '*', '*', '*', '*', '*', '*'},
};

// To be asked about border cells only: between the top and bottom rows it answers with the
// vertical character whatever the column, so callers exclude the interior first.
std::uint8_t frameChar(const FrameCase& f, int r, int c, int top, int left, int bottom, int right) {
    if (r == top) return c == left ? f.topLeft : c == right ? f.topRight : f.horizontal;
    if (r == bottom) return c == left ? f.bottomLeft : c == right ? f.bottomRight : f.horizontal;
    return f.vertical;
}

TEST_F(Rect, FrameStylesDrawTheBorderOnly) {
    for (const FrameCase& f : frameCases) {
        SetUp();
        DRAWBOX(3, 5, 9, 24, f.style, 0x1F);
        expectCells(before, [&f](int r, int c, std::uint16_t was) -> std::uint16_t {
            if (!inside(r, c, 3, 5, 9, 24) || inside(r, c, 4, 6, 8, 23)) return was;
            return static_cast<std::uint16_t>(0x1F00 | frameChar(f, r, c, 3, 5, 9, 24));
        });
        // Stops at the first bad style and names it, since the cell comparison itself does not
        // know which style was drawn.
        if (HasFailure()) {
            ADD_FAILURE() << "frame style " << f.style;
            return;
        }
    }
}

TEST_F(Rect, SmallestFrame) {
    DRAWBOX(1, 1, 3, 3, 1, 7);
    // Nine bytes for three cells: each box character takes three bytes in UTF-8.
    EXPECT_EQ(emulator::rowText(1).substr(0, 9), "┌─┐");
    EXPECT_EQ(emulator::rowText(3).substr(0, 9), "└─┘");
    EXPECT_EQ(emulator::cell(2, 1), 0x07B3);
    EXPECT_EQ(emulator::cell(2, 3), 0x07B3);
    // The one interior cell of a 3 x 3 frame must keep its pattern.
    EXPECT_EQ(emulator::cell(2, 2), patternCell(2, 2));
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(emulator::cell(1, c) >> 8, 7);
}

TEST_F(Rect, FrameWithKeepAttributeChangesCharactersOnly) {
    DRAWBOX(10, 60, 14, 80, 2, -1);
    expectCells(before, [](int r, int c, std::uint16_t was) -> std::uint16_t {
        if (!inside(r, c, 10, 60, 14, 80) || inside(r, c, 11, 61, 13, 79)) return was;
        // Row 1 of the table is style 2, the one drawn above; the attribute comes from the old
        // word.
        return static_cast<std::uint16_t>((was & 0xFF00) |
                                          frameChar(frameCases[1], r, c, 10, 60, 14, 80));
    });
}

TEST_F(Rect, FrameOnTheWholeScreen) {
    DRAWBOX(1, 1, 25, 80, 1, 0x70);
    EXPECT_EQ(emulator::cell(1, 1), 0x70DA);
    EXPECT_EQ(emulator::cell(1, 80), 0x70BF);
    EXPECT_EQ(emulator::cell(25, 1), 0x70C0);
    EXPECT_EQ(emulator::cell(25, 80), 0x70D9);
    EXPECT_EQ(emulator::cell(13, 80), 0x70B3);
    EXPECT_EQ(emulator::cell(13, 2), patternCell(13, 2));
}

TEST_F(Rect, FrameTooSmallDrawsNothing) {
    // Each box has fewer than three rows or columns, some because the corners are reversed. The
    // last is one column wide, with a height of 65536 rows that does not fit in 16 bits.
    const i16 boxes[][4] = {
        {1, 1, 2, 3}, {1, 1, 3, 2},    {1, 1, 1, 1},    {5, 5, 5, 30},         {5, 5, 30, 5},
        {3, 3, 1, 1}, {10, 20, 5, 30}, {5, 30, 10, 20}, {-32768, 1, 32767, 1},
    };
    for (const auto& b : boxes) {
        DRAWBOX(b[0], b[1], b[2], b[3], 1, 0x1F);
        // The same snapshot serves all the boxes because none of them may change anything.
        expectUnchanged(before);
    }
}

TEST_F(Rect, FortyColumnRectangles) {
    emulator::powerCycle();
    emulator::setColumns(40);
    fillPattern();
    // Taken again because the snapshot from SetUp belongs to the 80-column screen.
    before = Segments::take();
    FILLRECT(2, 39, 3, 40, 0x1E);
    DRAWBOX(5, 1, 7, 40, 1, 0x2F);
    PAINTRCT(10, 40, 10, 40, 0x55);
    expectCells(before, [](int r, int c, std::uint16_t was) -> std::uint16_t {
        if (inside(r, c, 2, 39, 3, 40)) return 0x1E20;
        // The frame is three rows high, so its interior is row 6 alone, columns 2 to 39.
        if (inside(r, c, 5, 1, 7, 40) && !inside(r, c, 6, 2, 6, 39))
            return static_cast<std::uint16_t>(0x2F00 | frameChar(frameCases[0], r, c, 5, 1, 7, 40));
        if (r == 10 && c == 40) return static_cast<std::uint16_t>(0x5500 | (was & 0xFF));
        return was;
    });
    EXPECT_EQ(emulator::peekWord(emulator::displaySegment(), 80 + 78), 0x1E20); // (2,40)
}

TEST_F(Rect, FiftyRowScreen) {
    emulator::powerCycle();
    emulator::setRows(50);
    fillPattern();
    before = Segments::take();
    FILLRECT(1, 1, 50, 80, 0x17);
    // Drawn over the fill, so the border cells show 0x1F while (30, 30), above the frame, still
    // shows the fill's 0x17.
    DRAWBOX(40, 1, 50, 80, 3, 0x1F);
    EXPECT_EQ(emulator::cell(50, 1), 0x1FD4);
    EXPECT_EQ(emulator::cell(50, 80), 0x1FBE);
    EXPECT_EQ(emulator::cell(45, 80), 0x1FB3);
    EXPECT_EQ(emulator::cell(30, 30), 0x1720);
}

// The single-store helpers of the frame drawing.
TEST_F(Rect, SingleStoresAdvanceThePosition) {
    const screen::Target t = screen::target();
    // The position is a byte offset, not a cell number: a byte store moves it by 1 and a word
    // store by 2.
    std::uint16_t position = offsetOf(4, 4);
    VIDPOKEB(position, 0x41, t);
    EXPECT_EQ(position, offsetOf(4, 4) + 1);
    VIDPOKEB(position, 0xFF, t); // an attribute byte of 255 is stored like any other
    // The character is the low byte at the even offset and the attribute follows it, so 0x41 then
    // 0xFF read back as 0xFF41.
    EXPECT_EQ(emulator::cell(4, 4), 0xFF41);
    VIDPOKEW(position, 0x1234, t);
    EXPECT_EQ(position, offsetOf(4, 6));
    EXPECT_EQ(emulator::cell(4, 5), 0x1234);

    position = offsetOf(6, 1);
    BOXLINE(position, 0xC4, 0x1E, t);
    EXPECT_EQ(position, offsetOf(6, 2));
    // With keep only one byte is stored, but the position still moves a whole cell; otherwise the
    // rest of the line would land on attributes.
    BOXLINE(position, 0xC5, 0xFF, t); // keep: the character alone
    EXPECT_EQ(position, offsetOf(6, 3));
    EXPECT_EQ(emulator::cell(6, 1), 0x1EC4);
    EXPECT_EQ(emulator::cell(6, 2), (patternCell(6, 2) & 0xFF00) | 0xC5);

    // A 16-bit position goes from 0xFFFF to 0 after one byte, and the word store then takes it to
    // 2.
    position = 0xFFFF; // the position wraps within the segment
    VIDPOKEB(position, 1, t);
    EXPECT_EQ(position, 0);
    VIDPOKEW(position, 0x0102, t);
    EXPECT_EQ(position, 2);
}

} // namespace
} // namespace screentest
