// Direct string output.
#include "screen_fixture.hpp"

namespace screentest {
namespace {

// Writes strings with PUTTEXT over a screen filled with a known pattern, then compares every cell
// with a snapshot taken just before, so stray stores are caught as well as wrong ones. The tests
// cover the colour argument, text that runs on into the next row, the width being asked for on
// each call and the end of the screen. A test that cycles the power or changes the screen size
// must refill the pattern and take the snapshot again before it writes.
class PutText : public ScreenTest {
  protected:
    // The snapshot comes last: taken before the pattern was filled in, it would differ from the
    // screen even where the text never went.
    void SetUp() override {
        ScreenTest::SetUp();
        fillPattern();
        before = Segments::take();
    }
    // The cells from (row, column) on, in buffer order, hold `text` in `attribute` (-1: the
    // pattern's attribute); every other cell is as before.
    void expectText(const std::string& text, int row, int column, int attribute) {
        // Zero-based index of the first cell in the buffer. For "AB" at (1, 80) it is 79; cell (2,
        // 1) has index 80, so i is 1 and "B" is expected there.
        const int first = (row - 1) * emulator::columns() + column - 1;
        expectCells(before, [&](int r, int c, std::uint16_t was) -> std::uint16_t {
            const int i = (r - 1) * emulator::columns() + c - 1 - first;
            if (i < 0 || i >= static_cast<int>(text.size())) return was;
            // Goes through an unsigned byte because char may be signed: code 255 would otherwise
            // become -1 and set all the attribute bits in the OR below.
            const auto ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
            const int attr = attribute < 0 ? was >> 8 : attribute;
            return static_cast<std::uint16_t>(attr << 8 | ch);
        });
    }
    Segments before;
};

TEST_F(PutText, WritesEachCharacterWithTheAttribute) {
    PUTTEXT("Hello", 6, 12, 0x1E);
    expectText("Hello", 6, 12, 0x1E);
    // Column 12 is index 11. The index counts bytes of the returned string, so it holds while the
    // cells before it take one byte each.
    EXPECT_EQ(emulator::rowText(6).substr(11, 5), "Hello");
}

TEST_F(PutText, OnlyTheLowByteOfTheColourCounts) {
    const i16 colours[] = {279, 23, -233}; // 0x117, 0x17, 0xFF17
    for (const i16 colour : colours) {
        SetUp(); // a fresh machine for each colour
        PUTTEXT("abc", 3, 3, colour);
        expectText("abc", 3, 3, 0x17);
    }
}

// Keep is recognised by the low byte alone: -1, 0x1FF and 0x7FFF all end in 0xFF and act like 255.
TEST_F(PutText, KeepAttributeWritesCharactersOnly) {
    const i16 colours[] = {255, -1, 0x1FF, 0x7FFF};
    for (const i16 colour : colours) {
        SetUp(); // a fresh machine for each colour
        PUTTEXT("keep", 7, 40, colour);
        expectText("keep", 7, 40, -1);
    }
}

// 254 is the neighbour of the keep value and 0 could be mistaken for "no colour"; both must be
// stored.
TEST_F(PutText, AttributeZeroAndAttribute254AreWrittenLikeAnyOther) {
    PUTTEXT("z", 1, 1, 0);
    PUTTEXT("y", 1, 2, 254);
    EXPECT_EQ(emulator::cell(1, 1), 0x007A);
    EXPECT_EQ(emulator::cell(1, 2), 0xFE79);
}

TEST_F(PutText, RunsOnAtColumnOneOfTheNextRow) {
    PUTTEXT("AB", 1, 80, 7);
    EXPECT_EQ(emulator::cell(1, 80), 0x0741);
    EXPECT_EQ(emulator::cell(2, 1), 0x0742);
    expectText("AB", 1, 80, 7);
}

TEST_F(PutText, StoresEveryByteUninterpreted) {
    std::string all;
    // std::string carries its length, so code 0 is an ordinary element and does not end the text.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    PUTTEXT(all, 10, 1, 0x70);
    expectText(all, 10, 1, 0x70);
    EXPECT_EQ(emulator::cell(10, 1), 0x7000);  // code 0
    EXPECT_EQ(emulator::cell(10, 14), 0x700D); // carriage return
    // The text starts at index 9 * 80 = 720, so code 255 lands at 975 = 12 * 80 + 15, which is row
    // 13, column 16.
    EXPECT_EQ(emulator::cell(13, 16), 0x70FF); // code 255, the 256th cell
}

TEST_F(PutText, EmptyTextWritesNothing) {
    // Returns to the undetected state, so class 5 below shows that even an empty string triggers
    // detection.
    emulator::powerCycle();
    usePreset("ega");
    const Segments start = Segments::take();
    PUTTEXT("", 5, 5, 0x1E);
    expectUnchanged(start);
    EXPECT_EQ(emulator::screenState().adapterClass, 5);
}

TEST_F(PutText, LeavesTheCursorAlone) {
    platform::setCursor({12, 34, true});
    // The six letters cover columns 30 to 35, including the cursor's own cell at column 34.
    PUTTEXT("cursor", 12, 30, 0x1E);
    const platform::Cursor c = platform::cursor();
    EXPECT_EQ(c.row, 12);
    EXPECT_EQ(c.column, 34);
    EXPECT_TRUE(c.visible);
}

TEST_F(PutText, AsksForTheWidthOnEveryCall) {
    PUTTEXT("a", 2, 1, 7); // 80 columns: offset 160
    emulator::setColumns(40);
    PUTTEXT("b", 2, 1, 7); // 40 columns: offset 80, the 41st word
    // The raw offsets are read because cell(2, 1) now means offset 80 only. A width remembered
    // from the first call would have put "b" over "a" at 160.
    const std::uint16_t seg = emulator::displaySegment();
    EXPECT_EQ(emulator::peekWord(seg, 160), 0x0761);
    EXPECT_EQ(emulator::peekWord(seg, 80), 0x0762);
}

TEST_F(PutText, FortyColumnsRunOnAfterColumnForty) {
    emulator::powerCycle();
    emulator::setColumns(40);
    fillPattern();
    before = Segments::take();
    PUTTEXT("XYZ", 1, 39, 0x1E);
    expectText("XYZ", 1, 39, 0x1E);
    EXPECT_EQ(emulator::cell(2, 1), 0x1E5A);
    EXPECT_EQ(emulator::peekWord(emulator::displaySegment(), 80), 0x1E5A);
    EXPECT_EQ(emulator::rowText(1).size(), 40u);
}

TEST_F(PutText, TallScreensReachTheirLastRowAndNoFurther) {
    for (const int rows : {25, 43, 50}) {
        emulator::powerCycle();
        emulator::setRows(static_cast<std::uint16_t>(rows));
        fillPattern();
        before = Segments::take();
        const auto last = static_cast<i16>(rows);
        // The first character fits in the last cell and the second has no cell left, so only "<"
        // may appear.
        PUTTEXT("<>", last, 80, 0x4E);
        EXPECT_EQ(emulator::cell(rows, 80), 0x4E3C) << rows << " rows";
        expectText("<", rows, 80, 0x4E);
        const Segments after = Segments::take();
        // Byte offset of the first word after the screen, 4000 for 25 rows. Both of its bytes are
        // compared below.
        const std::uint16_t beyond = offsetOf(rows + 1, 1);
        EXPECT_EQ(after.colour[beyond], before.colour[beyond]) << rows << " rows";
        EXPECT_EQ(after.colour[beyond + 1u], before.colour[beyond + 1u]) << rows << " rows";
    }
}

} // namespace
} // namespace screentest
