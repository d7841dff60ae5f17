// Arguments off the screen: counts and offsets as the PC computes them, and every cell outside
// the visible screen skipped without a store or a retrace wait.
#include <algorithm>
#include <random>

#include "screen_fixture.hpp"

namespace screentest {
namespace {

// Compares the screen primitives with expected memory in two ways: tables of cells worked out by
// hand, and seeded random calls replayed on a plain model of the same arithmetic. Both copy the
// segments after the setup and just before the call, apply the expected stores to a copy, and
// compare whole segments, so a stray store far from the target shows as well. The random test also
// compares the number of retrace waits with the cells the model moved.
struct Cell {
    int row, column;
    std::uint16_t word;
    std::uint16_t bytes = 0xFFFF; // 0xFF00: the attribute byte alone
};
// `n` cells in buffer order from (row, column), all holding `word`.
void runOf(std::vector<Cell>& out, int row, int column, int n, std::uint16_t word) {
    for (int i = 0; i < n; ++i) {
        // The run goes on at column 1 of the next row after column 80: 160 cells from (24, 1) have
        // indexes 1840 to 1999 and fill rows 24 and 25.
        const int index = (row - 1) * 80 + column - 1 + i;
        out.push_back({index / 80 + 1, index % 80 + 1, word});
    }
}

struct BadCase {
    const char* what;
    std::function<void()> call;
    std::vector<Cell> changed; // every other byte of both segments stays as it was
};

std::vector<BadCase> badCases() {
    std::vector<BadCase> cases;
    cases.push_back(
        {"row 0 lies at row byte 255, off the screen", [] { PUTTEXT("X", 0, 1, 7); }, {}});
    // Row 26 starts at 25 x 160 = 4000, the first byte after the 80 by 25 screen.
    cases.push_back({"row 26", [] { PUTTEXT("X", 26, 1, 7); }, {}});
    cases.push_back({"row 257 is row 1 again", [] { PUTTEXT("X", 257, 1, 7); }, {{1, 1, 0x0758}}});
    // 2 x (-32767 - 1) is -65536, which is 0 in 16 bits.
    cases.push_back(
        {"column -32767 wraps to offset 0", [] { PUTTEXT("X", 1, -32767, 7); }, {{1, 1, 0x0758}}});
    // Column 0 gives -2, or 0xFFFE. The X there is dropped, but the offset still advances by 2 and
    // wraps to 0, so the Y lands in the first cell.
    cases.push_back(
        {"offset 0xFFFE skipped, then offset 0", [] { PUTTEXT("XY", 1, 0, 7); }, {{1, 1, 0x0759}}});
    cases.push_back(
        {"text past the last cell", [] { PUTTEXT(std::string(2003, 'T'), 1, 1, 0x1E); }, {}});
    // The first 2000 characters fill the screen; the last three fall beyond it and must not wrap
    // back to the top.
    runOf(cases.back().changed, 1, 1, 2000, 0x1E54);
    cases.push_back(
        {"text ending on the last cell", [] { PUTTEXT(std::string(2000, 'E'), 1, 1, 0x1E); }, {}});
    runOf(cases.back().changed, 1, 1, 2000, 0x1E45);
    cases.push_back(
        {"text from the last cell", [] { PUTTEXT("LM", 25, 80, 0x1E); }, {{25, 80, 0x1E4C}}});

    // The row count is 1 - 3 + 1 = -1, which is 255 as a byte. Rows 3 to 25 are visible, and the
    // rest are skipped.
    cases.push_back({"reversed rows count 255 rows down", [] { FILLRECT(3, 1, 1, 1, 0x1E); }, {}});
    for (int r = 3; r <= 25; ++r) cases.back().changed.push_back({r, 1, 0x1E20});
    cases.push_back({"reversed by one: 0 rows", [] { FILLRECT(2, 1, 1, 1, 0x1E); }, {}});
    cases.push_back(
        {"257 columns count as 1", [] { FILLRECT(1, 1, 1, 257, 0x1E); }, {{1, 1, 0x1E20}}});
    // 300 - 256 = 44.
    cases.push_back({"300 columns count as 44", [] { FILLRECT(1, 1, 1, 300, 0x1E); }, {}});
    runOf(cases.back().changed, 1, 1, 44, 0x1E20);
    cases.push_back({"fill below the screen", [] { FILLRECT(24, 1, 27, 80, 0x1E); }, {}});
    runOf(cases.back().changed, 24, 1, 160, 0x1E20);
    // Cells are addressed by offset alone, so columns 81 and 82 of row 1 are columns 1 and 2 of
    // row 2. The 0xFF00 mask expects the characters to stay.
    cases.push_back({"paint past the right edge runs on",
                     [] { PAINTRCT(1, 79, 1, 82, 0x4F); },
                     {{1, 79, 0x4F00, 0xFF00},
                      {1, 80, 0x4F00, 0xFF00},
                      {2, 1, 0x4F00, 0xFF00},
                      {2, 2, 0x4F00, 0xFF00}}});

    // Only the top edge and the sides on row 25 are visible; the sides on row 26 and the bottom
    // edge on row 27 are dropped.
    cases.push_back({"frame below the screen",
                     [] { DRAWBOX(24, 1, 27, 10, 1, 7); },
                     {{24, 1, 0x07DA}, {24, 10, 0x07BF}, {25, 1, 0x07B3}, {25, 10, 0x07B3}}});
    runOf(cases.back().changed, 24, 2, 8, 0x07C4);
    // Column 84 is four cells past column 80, so each cell of the right side appears in column 4
    // one row further down: the top right corner at (2, 4), the bottom right one at (4, 4).
    cases.push_back({"frame past the right edge",
                     [] { DRAWBOX(1, 75, 3, 84, 1, 7); },
                     {{1, 75, 0x07DA},
                      {2, 4, 0x07BF},
                      {2, 75, 0x07B3},
                      {3, 4, 0x07B3},
                      {3, 75, 0x07C0},
                      {4, 4, 0x07D9}}});
    runOf(cases.back().changed, 1, 76, 8, 0x07C4);
    runOf(cases.back().changed, 3, 76, 8, 0x07C4);

    cases.push_back({"restore below the screen",
                     [] {
                         // Two elements belong to each row, so the last two are meant for row 26
                         // and must not appear anywhere.
                         const std::vector<i16> b = {0x1F41, 0x1F42, 0x1F43, 0x1F44};
                         RESTRECT(25, 79, 26, 80, b);
                     },
                     {{25, 79, 0x1F41}, {25, 80, 0x1F42}}});
    return cases;
}

class BadArguments : public ScreenTest {};

TEST_F(BadArguments, CellsOffTheScreenAreSkipped) {
    for (const BadCase& c : badCases()) {
        // Each case starts from a fresh machine, so stores and settings of the case before cannot
        // hide or cause a difference.
        emulator::powerCycle();
        fillPattern();
        const Segments before = Segments::take();
        c.call();
        Segments want = before;
        for (const Cell& cell : c.changed) {
            const std::uint16_t o = offsetOf(cell.row, cell.column);
            // The character is the low byte, at the even offset, and the attribute follows it. The
            // mask decides which of the two the case expects to change.
            if (cell.bytes & 0x00FF) want.colour[o] = static_cast<std::uint8_t>(cell.word);
            if (cell.bytes & 0xFF00)
                want.colour[o + 1u] = static_cast<std::uint8_t>(cell.word >> 8);
        }
        const Segments after = Segments::take();
        EXPECT_TRUE(after.mono == want.mono) << c.what;
        if (after.colour != want.colour) {
            const auto at =
                std::mismatch(after.colour.begin(), after.colour.end(), want.colour.begin()).first -
                after.colour.begin();
            ADD_FAILURE() << c.what << ": first difference at offset " << at;
        }
    }
}

TEST_F(BadArguments, SaveGivesZeroForCellsOffTheScreen) {
    fillPattern();
    // The filler is not zero, so a zero found afterwards was stored by the call and not left over.
    std::vector<i16> buffer(4, 0x5A5A);
    SAVERECT(25, 79, 26, 80, buffer);
    EXPECT_EQ(static_cast<std::uint16_t>(buffer[0]), patternCell(25, 79));
    EXPECT_EQ(static_cast<std::uint16_t>(buffer[1]), patternCell(25, 80));
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[3], 0);
    // 26 rows of 80 make 2080 elements: index 1999 is the last visible cell, and the 80 after it
    // stand for row 26.
    std::vector<i16> screenAndARow(2080, 0x5A5A);
    SAVERECT(1, 1, 26, 80, screenAndARow);
    EXPECT_EQ(static_cast<std::uint16_t>(screenAndARow[1999]), patternCell(25, 80));
    EXPECT_EQ(std::count(screenAndARow.begin() + 2000, screenAndARow.end(), 0), 80);
    std::vector<i16> above(6, 0x5A5A);
    SAVERECT(0, 1, 0, 6, above); // row byte 255
    EXPECT_EQ(std::count(above.begin(), above.end(), 0), 6);
}

TEST_F(BadArguments, StrideIsHeldInOneByte) {
    // 2 x 127 = 254 is the widest stride that still fits in a byte, so row 2 starts at offset 254.
    emulator::setColumns(127);
    PUTTEXT("P", 2, 1, 7);
    EXPECT_EQ(emulator::peekWord(emulator::displaySegment(), 254), 0x0750);
    emulator::setColumns(128); // 2W = 256 does not fit: the stride byte is 0
    PUTTEXT("Q", 2, 1, 7);
    EXPECT_EQ(emulator::peekWord(emulator::displaySegment(), 0), 0x0751);
    emulator::setColumns(132); // 264 as one byte is 8
    PUTTEXT("R", 3, 1, 7);
    EXPECT_EQ(emulator::peekWord(emulator::displaySegment(), 16), 0x0752);
    // With a stride of 8 a frame down to row 260 stays on the visible 6600 bytes. Its rows 257
    // to 260 would take the row byte 0 to 3 if each were addressed afresh; they follow row 256 one
    // stride after another instead, on the cells a fill of the same rectangle clears.
    DRAWBOX(250, 1, 260, 3, 1, 7);
    // If row 257 were addressed afresh its sides would land at offsets 0 and 4, and the left side
    // of row 259 at 16. Those three words must still hold the Q, a blank and the R.
    const struct {
        std::uint16_t offset, word;
    } frame[] = {
        {1992, 0x07DA}, {1994, 0x07C4}, {1996, 0x07BF}, // row 250: 249 x 8
        {2048, 0x07B3}, {2052, 0x07B3},                 // row 257: 1992 + 7 x 8
        {2072, 0x07C0}, {2074, 0x07C4}, {2076, 0x07D9}, // row 260: 1992 + 10 x 8
        {0, 0x0751},    {4, 0x0720},    {16, 0x0752},   // the top is left alone
    };
    for (const auto& f : frame)
        EXPECT_EQ(emulator::peekWord(emulator::displaySegment(), f.offset), f.word) << f.offset;
}

// ---- Randomized: arguments over the whole 16-bit range -----------------------------------------

// The primitives computed the plain way over a copy of the segment in use: 8-bit counts, the
// one-byte stride, 16-bit offsets, and nothing stored or read outside the visible bytes.
struct Model {
    std::vector<std::uint8_t> memory;
    std::uint32_t visible = 0;
    int stride = 0;
    std::uint64_t moves = 0; // stores and reads made on the visible screen

    // The visible size uses the true width while the stride is cut to a byte: 132 columns and 25
    // rows give 6600 visible bytes but a stride of 8.
    Model(const std::vector<std::uint8_t>& segment, int columns, int rows)
        : memory(segment), visible(static_cast<std::uint32_t>(columns * rows * 2)),
          stride((2 * columns) & 0xFF) {}

    // The row is cut to 8 bits before the multiplication and the sum to 16 bits after it. With a
    // stride of 160, row 0 becomes 255 x 160 = 40800.
    std::uint16_t offset(int row, int column) const {
        return static_cast<std::uint16_t>((((row - 1) & 0xFF) * stride + 2 * (column - 1)) &
                                          0xFFFF);
    }
    // A cell is stored whole or not at all, and counts as one move. The sum `o + 1u` is wider than
    // 16 bits, so offset 0xFFFF gives 65536 and is rejected instead of wrapping to 0.
    void word(std::uint16_t o, std::uint16_t w) {
        if (o + 1u >= visible) return;
        memory[o] = static_cast<std::uint8_t>(w);
        memory[(o + 1u) & 0xFFFF] = static_cast<std::uint8_t>(w >> 8);
        ++moves;
    }
    void byte(std::uint16_t o, std::uint8_t v) {
        if (o >= visible) return;
        memory[o] = v;
        ++moves;
    }
    // A cell off the screen reads as 0 and adds no move, since no wait is expected for it.
    std::uint16_t read(std::uint16_t o) {
        if (o + 1u >= visible) return 0;
        ++moves;
        return static_cast<std::uint16_t>(memory[o] | memory[(o + 1u) & 0xFFFF] << 8);
    }
    // Attribute 255 means that the cell keeps its own attribute and only the character is stored.
    // Colours 255 and -1 both arrive here as 255.
    void cell(std::uint16_t o, std::uint8_t ch, std::uint8_t attr) {
        if (attr == 255)
            byte(o, ch);
        else
            word(o, static_cast<std::uint16_t>(attr << 8 | ch));
    }
    static std::uint16_t next(std::uint16_t o, int by) {
        return static_cast<std::uint16_t>(o + by);
    }

    // The offset advances for skipped characters too. After 32768 characters it has wrapped
    // through the whole segment, so later characters overwrite the earlier ones and the order must
    // stay left to right.
    void putText(const std::string& text, int row, int column, int colour) {
        std::uint16_t o = offset(row, column);
        for (const char ch : text) {
            cell(o, static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(colour));
            o = next(o, 2);
        }
    }
    // Calls `each` for every counted cell, visible or not, so that callers working through a
    // buffer use up one element per cell. Each row starts one stride after the previous one;
    // working it out again from the row number would wrap at row 257.
    template <class F> void walk(int top, int left, int bottom, int right, F each) {
        const int rows = (bottom - top + 1) & 0xFF, columns = (right - left + 1) & 0xFF;
        std::uint16_t start = offset(top, left);
        for (int r = 0; r < rows; ++r, start = next(start, stride)) {
            std::uint16_t o = start;
            for (int c = 0; c < columns; ++c, o = next(o, 2)) each(o);
        }
    }
    void drawBox(int top, int left, int bottom, int right, int style, int colour) {
        const int width = right - left - 1, height = bottom - top - 1;
        // A frame needs at least one cell inside it, otherwise nothing is drawn. Unlike the counts
        // in `walk`, these sizes are not cut to a byte.
        if (width < 1 || height < 1) return;
        // Each set holds the horizontal line, the vertical line, then the top left, top right,
        // bottom left and bottom right corners.
        static const std::uint8_t sets[4][6] = {{0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
                                                {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
                                                {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},
                                                {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD}};
        // Only the low byte of the style counts, so 257 is style 1. A value outside 1 to 4 is
        // itself the character for the whole frame.
        const int s = style & 0xFF;
        auto ch = [&](int i) {
            return s >= 1 && s <= 4 ? sets[s - 1][i] : static_cast<std::uint8_t>(s);
        };
        const auto attr = static_cast<std::uint8_t>(colour);
        // Row k of the frame lies k strides after its top-left corner, as a fill's row k does.
        const std::uint16_t corner = offset(top, left);
        auto row = [&](int k) { return next(corner, k * stride); };
        auto edge = [&](std::uint16_t o, int l, int r) {
            cell(o, ch(l), attr);
            for (int i = 0; i < width; ++i) cell(o = next(o, 2), ch(0), attr);
            cell(next(o, 2), ch(r), attr);
        };
        // The order is top edge, sides from the top down, bottom edge. A frame wider than the
        // stride overlaps itself, and there the last store decides what remains.
        edge(row(0), 2, 3);
        for (int k = 1; k <= height; ++k) {
            cell(row(k), ch(1), attr);
            cell(next(row(k), 2 * (width + 1)), ch(1), attr);
        }
        edge(row(height + 1), 4, 5);
    }
};

struct Rng {
    std::mt19937 engine;
    std::uint32_t operator()() { return static_cast<std::uint32_t>(engine()); }
    // `n` must be positive; the result runs from 0 to n - 1.
    int below(int n) { return static_cast<int>((*this)() % static_cast<std::uint32_t>(n)); }
    i16 any() { return static_cast<i16>((*this)() & 0xFFFF); }
    // Mostly the edges of the screen and of the counts, often anything at all.
    i16 coordinate() {
        static constexpr i16 special[] = {-32768, -32767, -1,  0,   1,   2,   25,  26,    43,   50,
                                          80,     81,     127, 128, 255, 256, 257, 32766, 32767};
        // Each source is drawn a quarter of the time: the full 16-bit range, the listed edge
        // values, -3 to 300, and 0 to 89.
        switch (below(4)) {
        case 0:
            return any();
        case 1:
            return special[below(static_cast<int>(std::size(special)))];
        case 2:
            return static_cast<i16>(below(304) - 3);
        default:
            return static_cast<i16>(below(90));
        }
    }
    // A quarter of the draws give 255 or -1, the two spellings of "keep the attribute", which
    // would otherwise be rare.
    i16 colour() { return below(4) == 0 ? (below(2) ? i16{255} : i16{-1}) : any(); }
    std::string text() {
        // One text in fifty has 30000 to 69999 characters, enough to reach the end of the segment
        // and often to wrap around it. The others have up to 199 and may be empty.
        const int n = below(50) == 0 ? 30000 + below(40000) : below(200);
        std::string s(static_cast<std::size_t>(n), ' ');
        for (char& ch : s) ch = static_cast<char>((*this)() & 0xFF);
        return s;
    }
};

struct RandomConfig {
    const char* adapter;
    int columns, rows; // columns 0: a new width from a list before every call
    std::uint32_t seed;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter.
void PrintTo(const RandomConfig& c, std::ostream* os) {
    *os << c.adapter << " " << c.columns << "x" << c.rows << " seed " << c.seed;
}

class RandomArguments : public ScreenTest, public ::testing::WithParamInterface<RandomConfig> {};

TEST_P(RandomArguments, NothingOutsideTheVisibleScreenChanges) {
    const RandomConfig& config = GetParam();
    usePreset(config.adapter);
    emulator::setRows(static_cast<std::uint16_t>(config.rows));
    if (config.columns) emulator::setColumns(static_cast<std::uint8_t>(config.columns));
    fillPattern();
    // A port of 0 means that this screen is written without waiting for retrace, which selects the
    // check at the end of each round.
    const bool waits = emulator::screenState().retracePort != 0;
    const std::uint16_t segment = emulator::screenState().videoSegment;
    Rng rng{std::mt19937(config.seed)};
    constexpr int widths[] = {80, 40, 132, 255, 1, 127};

    for (int iteration = 0; iteration < 2500; ++iteration) {
        if (!config.columns)
            emulator::setColumns(static_cast<std::uint8_t>(widths[rng.below(std::size(widths))]));
        const int columns = emulator::columns();
        const i16 a = rng.coordinate(), b = rng.coordinate(), c = rng.coordinate(),
                  d = rng.coordinate();
        // Taken after the width is set and before the call. The model starts from the same copy,
        // so it carries over what earlier rounds left on the screen.
        const Segments before = Segments::take();
        Model model(before.of(segment), columns, config.rows);
        emulator::clearEvents();
        const std::uint64_t waitsBefore = emulator::retraceWaits();
        std::ostringstream call;
        std::vector<i16> buffer, expected;

        switch (rng.below(6)) {
        case 0: {
            const std::string text = rng.text();
            const i16 colour = rng.colour();
            call << "PUTTEXT(<" << text.size() << " bytes>, " << a << ", " << b << ", " << colour
                 << ")";
            PUTTEXT(text, a, b, colour);
            model.putText(text, a, b, colour);
            break;
        }
        case 1: {
            const i16 colour = rng.colour();
            call << "FILLRECT(" << a << ", " << b << ", " << c << ", " << d << ", " << colour
                 << ")";
            FILLRECT(a, b, c, d, colour);
            const auto attr = static_cast<std::uint8_t>(colour);
            model.walk(a, b, c, d, [&](std::uint16_t o) { model.cell(o, 32, attr); });
            break;
        }
        case 2: {
            const i16 attribute = rng.colour();
            call << "PAINTRCT(" << a << ", " << b << ", " << c << ", " << d << ", " << attribute
                 << ")";
            PAINTRCT(a, b, c, d, attribute);
            model.walk(a, b, c, d, [&](std::uint16_t o) {
                model.byte(Model::next(o, 1), static_cast<std::uint8_t>(attribute));
            });
            break;
        }
        case 3: {
            // Half of the styles are 0 to 5, the four line sets and their neighbours; the rest
            // come from the full range.
            const i16 style = rng.below(2) ? static_cast<i16>(rng.below(6)) : rng.any();
            const i16 colour = rng.colour();
            call << "DRAWBOX(" << a << ", " << b << ", " << c << ", " << d << ", " << style << ", "
                 << colour << ")";
            DRAWBOX(a, b, c, d, style, colour);
            model.drawBox(a, b, c, d, style, colour);
            break;
        }
        case 4: {
            const int size = RECTSIZE(a, b, c, d);
            // The buffer is up to two elements shorter or longer than the rectangle needs, so both
            // a cut-off save and an untouched tail occur.
            buffer.assign(static_cast<std::size_t>(std::max(0, size + rng.below(5) - 2)), 0x5A5A);
            if (rng.below(8) == 0) buffer.resize(static_cast<std::size_t>(rng.below(40)), 0x5A5A);
            call << "SAVERECT(" << a << ", " << b << ", " << c << ", " << d << ", <"
                 << buffer.size() << " elements>)";
            // Copied before the call, so elements past the end of the rectangle are expected to
            // keep the filler.
            expected = buffer;
            std::size_t next = 0;
            model.walk(a, b, c, d, [&](std::uint16_t o) {
                // Once the buffer is full the model no longer reads, so the remaining cells add no
                // moves and no waits are expected for them.
                if (next < expected.size()) expected[next++] = static_cast<i16>(model.read(o));
            });
            SAVERECT(a, b, c, d, buffer);
            break;
        }
        default: {
            const int size = RECTSIZE(a, b, c, d);
            buffer.resize(static_cast<std::size_t>(std::max(0, size + rng.below(5) - 2)));
            if (rng.below(8) == 0) buffer.resize(static_cast<std::size_t>(rng.below(40)));
            for (i16& e : buffer) e = rng.any();
            call << "RESTRECT(" << a << ", " << b << ", " << c << ", " << d << ", <"
                 << buffer.size() << " elements>)";
            std::size_t next = 0;
            model.walk(a, b, c, d, [&](std::uint16_t o) {
                // A cell off the screen still uses up its element, which keeps the later elements
                // on their own cells; when the buffer runs out, the remaining cells stay as they
                // were.
                if (next < buffer.size()) model.word(o, static_cast<std::uint16_t>(buffer[next++]));
            });
            RESTRECT(a, b, c, d, std::span<const i16>(buffer));
            break;
        }
        }

        SCOPED_TRACE(::testing::Message() << "seed " << config.seed << ", call " << iteration
                                          << ", " << columns << " columns: " << call.str());
        const Segments after = Segments::take();
        const std::uint16_t other = segment == 0xB000 ? 0xB800 : 0xB000;
        const std::uint32_t visible = model.visible;
        ASSERT_TRUE(after.of(other) == before.of(other)) << "the other segment changed";
        // The comparison with the model below covers these bytes too; checking them first gives a
        // message that tells a store off the screen from a wrong cell.
        ASSERT_TRUE(std::equal(after.of(segment).begin() + visible, after.of(segment).end(),
                               before.of(segment).begin() + visible))
            << "memory past the visible screen changed";
        ASSERT_TRUE(after.of(segment) == model.memory)
            << "the visible screen differs from the model";
        // Only a save fills `expected`. When it is empty the buffer is compared with itself and
        // passes.
        ASSERT_EQ(buffer, expected.empty() ? buffer : expected) << "the saved cells differ";
        if (waits) {
            // A word and a lone byte each count as one move, and skipped cells must not wait at
            // all.
            ASSERT_EQ(emulator::retraceWaits() - waitsBefore, model.moves)
                << "one wait per cell moved";
        } else {
            ASSERT_EQ(emulator::retraceWaits(), 0u);
            ASSERT_TRUE(emulator::events().empty());
        }
        ASSERT_FALSE(emulator::interruptsMasked());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RandomArguments,
    ::testing::Values(RandomConfig{"vga", 80, 25, 1}, RandomConfig{"cga", 80, 25, 2},
                      RandomConfig{"mda", 80, 25, 3}, RandomConfig{"vga", 40, 25, 4},
                      RandomConfig{"ega", 80, 43, 5}, RandomConfig{"cga", 80, 50, 6},
                      RandomConfig{"hercules", 0, 25, 7}),
    [](const ::testing::TestParamInfo<RandomConfig>& p) {
        // GoogleTest accepts only letters, digits and underscores in these names, so dashes are
        // replaced. The last configuration becomes "hercules_anywidthx25".
        std::string name = p.param.adapter;
        std::replace(name.begin(), name.end(), '-', '_');
        const std::string width = p.param.columns ? std::to_string(p.param.columns) : "anywidth";
        return name + "_" + width + "x" + std::to_string(p.param.rows);
    });

} // namespace
} // namespace screentest
