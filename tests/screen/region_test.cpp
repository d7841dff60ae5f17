// Region size, save and restore.
#include "screen_fixture.hpp"

namespace screentest {
namespace {

// Copies rectangles of the screen into buffers of 16-bit cells and back, and checks both the
// buffer and the screen around the rectangle. The elements lie row by row with no record of the
// shape, so the coordinates given to RESTRECT alone decide where each one goes. The number of
// cells moved is limited by the rectangle and by the buffer, whichever is smaller. Buffers are
// mostly sized with RECTSIZE, whose own test needs no screen and so does without the fixture.
class Region : public PatternTest {};

struct SizeCase {
    i16 top, left, bottom, right;
    std::uint16_t size;
};
TEST(RegionSize, CountsRowsAndColumnsModulo256) {
    // Rows and columns are each taken modulo 256 before they are multiplied. Rows 10 to 1 give 1 -
    // 10 + 1 = -8, which is 248; columns 1 to 300 give 44; a height of 256 gives 0. The largest
    // product, 255 * 255 = 65025, still fits in 16 bits.
    const SizeCase cases[] = {
        {1, 1, 25, 80, 2000}, {5, 20, 11, 42, 161},     {7, 7, 7, 7, 1},
        {5, 1, 4, 80, 0},     {1, 5, 25, 4, 0},         {1, 1, 255, 255, 65025},
        {1, 1, 256, 10, 0},   {1, 1, 257, 10, 10},      {10, 1, 1, 1, 248},
        {1, 1, 1, 300, 44},   {-32768, 1, 32767, 1, 0}, {0, 0, 0, 0, 1},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(RECTSIZE(c.top, c.left, c.bottom, c.right), c.size)
            << c.top << "," << c.left << " to " << c.bottom << "," << c.right;
}

TEST_F(Region, SaveLaysTheCellsOutRowByRow) {
    std::vector<i16> buffer(RECTSIZE(5, 20, 11, 42));
    SAVERECT(5, 20, 11, 42, buffer);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // The rectangle is 23 columns wide, 42 - 20 + 1, so element 23 is the first cell of row 6.
        const int r = 5 + static_cast<int>(i) / 23, c = 20 + static_cast<int>(i) % 23;
        // The cast undoes the sign: a cell whose attribute has its top bit set is negative as an
        // i16.
        ASSERT_EQ(static_cast<std::uint16_t>(buffer[i]), patternCell(r, c)) << "element " << i;
    }
    expectUnchanged(before);
}

TEST_F(Region, WholeScreenRoundTrip) {
    std::vector<i16> buffer(2000);
    SAVERECT(1, 1, 25, 80, buffer);
    // The fill and the frame wipe out the pattern first, so the final comparison passes only if
    // the restore really put it back.
    FILLRECT(1, 1, 25, 80, 0x4F);
    DRAWBOX(2, 2, 20, 70, 2, 0x1E);
    RESTRECT(1, 1, 25, 80, buffer);
    expectUnchanged(before);
}

TEST_F(Region, RestoreElsewhereMovesThePicture) {
    std::vector<i16> buffer(RECTSIZE(5, 10, 8, 19));
    SAVERECT(5, 10, 8, 19, buffer);
    RESTRECT(5, 30, 8, 39, buffer);
    expectCells(before, [](int r, int c, std::uint16_t was) -> std::uint16_t {
        // Each target cell comes from 20 columns to the left; the source area itself must stay as
        // it was.
        return r >= 5 && r <= 8 && c >= 30 && c <= 39 ? patternCell(r, c - 20) : was;
    });
}

TEST_F(Region, RestoreIntoAnotherShapeFollowsTheElementOrder) {
    // Six elements fit both shapes. "C" is the third: it ends the first row of the 2 x 3 rectangle
    // at (3, 5) but starts the second row of the 3 x 2 one at (11, 1).
    const std::vector<i16> buffer = {0x1E41, 0x1E42, 0x1E43, 0x1E44, 0x1E45, 0x1E46};
    RESTRECT(3, 3, 4, 5, buffer);   // 2 x 3
    RESTRECT(10, 1, 12, 2, buffer); // 3 x 2
    EXPECT_EQ(emulator::rowText(3).substr(2, 3), "ABC");
    EXPECT_EQ(emulator::rowText(4).substr(2, 3), "DEF");
    EXPECT_EQ(emulator::rowText(10).substr(0, 2), "AB");
    EXPECT_EQ(emulator::rowText(11).substr(0, 2), "CD");
    EXPECT_EQ(emulator::rowText(12).substr(0, 2), "EF");
}

TEST_F(Region, BufferOneShortMovesOneCellFewer) {
    emulator::powerCycle();
    usePreset("cga"); // to count the words read and written
    fillPattern();
    before = Segments::take();
    const std::uint16_t cells = RECTSIZE(2, 3, 4, 8);
    std::vector<i16> storage(cells, 0x5A5A);
    const std::span<i16> shortView(storage.data(), cells - 1u);

    // The counter runs on, so each transfer is measured as a difference; on this adapter one wait
    // goes with each word moved.
    const std::uint64_t w0 = emulator::retraceWaits();
    SAVERECT(2, 3, 4, 8, shortView);
    EXPECT_EQ(emulator::retraceWaits() - w0, cells - 1u); // the last cell is not read
    EXPECT_EQ(storage.back(), 0x5A5A);                    // nor anything written past the view
    // Three rows of six make 18 cells, so the view holds 17. Element 16 is row 2 + 16 / 6 = 4,
    // column 3 + 16 % 6 = 7.
    EXPECT_EQ(static_cast<std::uint16_t>(storage[cells - 2u]), patternCell(4, 7));

    // The element behind the view gets the new value too, so a restore that read past the view
    // would show at (4, 8).
    for (i16& e : storage) e = 0x2E2E;
    const std::uint64_t w1 = emulator::retraceWaits();
    RESTRECT(2, 3, 4, 8, std::span<const i16>(storage.data(), cells - 1u));
    EXPECT_EQ(emulator::retraceWaits() - w1, cells - 1u);
    expectCells(before, [](int r, int c, std::uint16_t was) -> std::uint16_t {
        if (r == 4 && c == 8) return was; // the cell beyond the view
        return r >= 2 && r <= 4 && c >= 3 && c <= 8 ? 0x2E2E : was;
    });
}

TEST_F(Region, ElementsPastTheRectangleAreLeftAlone) {
    std::vector<i16> buffer(10, 0x5A5A);
    // Four cells go into ten elements; the marker 0x5A5A must survive from element 4 on.
    SAVERECT(1, 1, 2, 2, buffer);
    EXPECT_EQ(static_cast<std::uint16_t>(buffer[3]), patternCell(2, 2));
    for (std::size_t i = 4; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0x5A5A) << i;
    std::vector<i16> source(10, 0x1F2B);
    RESTRECT(1, 1, 1, 2, source);
    expectCells(before, [](int r, int c, std::uint16_t was) -> std::uint16_t {
        return r == 1 && c <= 2 ? 0x1F2B : was;
    });
}

TEST_F(Region, EmptyBufferMovesNothing) {
    SAVERECT(1, 1, 25, 80, std::span<i16>());
    RESTRECT(1, 1, 25, 80, std::span<const i16>());
    expectUnchanged(before);
}

TEST_F(Region, FortyColumnsUseAnEightyByteRowStride) {
    emulator::powerCycle();
    emulator::setColumns(40);
    fillPattern();
    std::vector<i16> buffer(3);
    // One cell from each of three rows, so the elements lie 80 bytes apart on the screen: 78, 158
    // and 238.
    SAVERECT(1, 40, 3, 40, buffer);
    const std::uint16_t seg = emulator::displaySegment();
    EXPECT_EQ(static_cast<std::uint16_t>(buffer[0]), emulator::peekWord(seg, 78));
    EXPECT_EQ(static_cast<std::uint16_t>(buffer[1]), emulator::peekWord(seg, 158));
    EXPECT_EQ(static_cast<std::uint16_t>(buffer[2]), emulator::peekWord(seg, 238));
    const std::vector<i16> one = {0x0731};
    RESTRECT(2, 1, 2, 1, one);
    EXPECT_EQ(emulator::peekWord(seg, 80), 0x0731); // the 41st word
}

TEST_F(Region, TallScreensRoundTrip) {
    for (const int rows : {43, 50}) {
        emulator::powerCycle();
        emulator::setRows(static_cast<std::uint16_t>(rows));
        fillPattern();
        before = Segments::take();
        const auto last = static_cast<i16>(rows);
        std::vector<i16> buffer(RECTSIZE(1, 1, last, 80));
        // Both heights stay below 256, so the size does not wrap. A smaller buffer would silently
        // cut the transfer short, hence the assertion before it.
        ASSERT_EQ(buffer.size(), static_cast<std::size_t>(rows) * 80);
        SAVERECT(1, 1, last, 80, buffer);
        EXPECT_EQ(static_cast<std::uint16_t>(buffer.back()), patternCell(rows, 80));
        FILLRECT(1, 1, last, 80, 0);
        RESTRECT(1, 1, last, 80, buffer);
        expectUnchanged(before);
    }
}

TEST_F(Region, MonochromeSegmentRoundTrip) {
    emulator::powerCycle();
    usePreset("hercules");
    fillPattern();
    before = Segments::take();
    std::vector<i16> buffer(RECTSIZE(10, 10, 15, 60));
    SAVERECT(10, 10, 15, 60, buffer);
    FILLRECT(10, 10, 15, 60, 0x70);
    // Read straight from 0xB000, which shows that the fill reached the monochrome segment before
    // the restore undoes it.
    EXPECT_EQ(emulator::peekWord(0xB000, offsetOf(12, 12)), 0x7020);
    RESTRECT(10, 10, 15, 60, buffer);
    expectUnchanged(before);
}

} // namespace
} // namespace screentest
