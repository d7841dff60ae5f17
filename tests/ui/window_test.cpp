// Window: drawing relative to the inner area, pulling into the screen, the stack of windows.
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "fixture.hpp"
#include "pctext/codepage.hpp"
#include "pctext/pctext.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

// Each test runs against the emulated PC's 25 x 80 text screen: it opens windows, draws through
// them, and compares rows or single attribute bytes with what the screen should hold. Windows form
// a stack on which only the top one may close, and closing gives back the cells underneath. For
// that reason many tests end by comparing the screen with blankScreen(), which shows that nothing
// was left behind.
class WindowTest : public UiTest {};

// The whole screen as text, 25 rows of 80 blanks with a line break after each, to compare with
// emulator::screenText(). Unlike this text, row() gives a row without its trailing blanks, so an
// empty row is "" there.
std::string blankScreen() {
    std::string blank;
    for (int r = 0; r < 25; ++r) blank += std::string(80, ' ') + "\n";
    return blank;
}

TEST_F(WindowTest, TextIsRelativeToTheInnerAreaAndClippedToIt) {
    {
        // The rectangle is top, left, bottom, right, both ends included: 5 rows by 21 columns. The
        // frame takes one cell on each side, which leaves 3 x 19, on screen rows 6-8 and columns
        // 11-29.
        Window w({.rect = {5, 10, 9, 30}, .frame = Frame::Single, .shadow = false, .title = "T"});
        EXPECT_EQ(w.rows(), 3);
        EXPECT_EQ(w.columns(), 19);
        w.put(1, 1, "Hello");
        w.put(1, 15, "abcdefghij"); // cut at the frame
        // Columns count from 1, so -2, -1 and 0 lie outside: "abc" is lost and "d" lands in column
        // 1.
        w.put(2, -2, "abcdef");     // cut at the left
        // Rows 0 and 4 and column 20 are the frame's own cells; these three calls must leave it
        // whole.
        w.put(0, 1, "above");
        w.put(4, 1, "below");
        w.put(3, 20, "right");
        w.paint(3, 18, 5, 0x4E); // two cells inside
        EXPECT_EQ(row(4), "");
        EXPECT_EQ(row(5), at(10, "┌──────── T ────────┐"));
        EXPECT_EQ(row(6), at(10, "│Hello         abcde│"));
        EXPECT_EQ(row(7), at(10, "│def                │"));
        EXPECT_EQ(row(8), at(10, "│                   │"));
        EXPECT_EQ(row(9), at(10, "└───────────────────┘"));
        EXPECT_EQ(row(10), "");
        // Inner column 18 is screen column 28, so of the five cells asked for only 28 and 29
        // change. Column 27 before them and the frame at column 30 keep the window's colour.
        EXPECT_EQ(attrAt(8, 27), 0x1F);
        EXPECT_EQ(attrAt(8, 28), 0x4E);
        EXPECT_EQ(attrAt(8, 29), 0x4E);
        EXPECT_EQ(attrAt(8, 30), 0x1F);
    }
    // The window went out of scope with the block above, and its destructor gave the rows back.
    EXPECT_EQ(emulator::screenText(), blankScreen());
}

TEST_F(WindowTest, FramelessWindowGivesItsTopAndBottomRowsToTitleAndHelp) {
    Window w({.rect = {3, 3, 7, 12},
              .colour = 0x70,
              .frame = Frame::None,
              .shadow = false,
              .title = "Title",
              .help = "Help"});
    // Without a frame the inner area loses a row at the top and one at the bottom but keeps all 10
    // columns. Labels are centred in those 10: "Title" starts at 3 + (10 - 5) / 2 = 5.
    EXPECT_EQ(w.inner(), (Rect{4, 3, 6, 12}));
    w.put(1, 1, "0123456789ABC");
    EXPECT_EQ(row(3), at(5, "Title"));
    EXPECT_EQ(row(4), at(3, "0123456789"));
    EXPECT_EQ(row(7), at(6, "Help"));
    w.setHelp("Other");
    EXPECT_EQ(row(7), at(5, "Other"));
    // Column 3 lies left of the label, so this checks that the rest of the help row has the
    // window's colour too.
    EXPECT_EQ(attrAt(7, 3), 0x70);
}

TEST_F(WindowTest, SetHelpRedrawsTheBottomFrameLine) {
    Window w({.rect = {3, 3, 6, 22},
              .frame = Frame::Double,
              .shadow = false,
              .help = "A long help line"});
    EXPECT_EQ(row(6), at(3, "╚═ A long help... ═╝")); // cut to the frame, the cut shown
    w.setHelp("Short");
    EXPECT_EQ(row(6), at(3, "╚═════ Short ══════╝"));
}

// A title longer than its frame line is cut with the cut shown ("..."), so that a reader knows
// there is more; one that fits is whole. Columns 3-20: 12 cells between "╔═ " and " ═╗".
TEST_F(WindowTest, ATitleTooLongForTheFrameShowsItsCut) {
    const struct {
        const char* title;
        const char* top;
    } cases[] = {
        {"Twelve chars", "╔═ Twelve chars ═╗"},
        {"Thirteen char", "╔═ Thirteen ... ═╗"},
        {"A title much longer than the frame", "╔═ A title m... ═╗"},
    };
    // A cut title keeps nine characters and adds three dots: "Thirteen char" has 13, one too many,
    // and becomes "Thirteen " (the blank is the ninth) plus "...".
    for (const auto& c : cases) {
        Window w(
            {.rect = {3, 3, 5, 20}, .frame = Frame::Double, .shadow = false, .title = c.title});
        EXPECT_EQ(row(3), at(3, c.top)) << c.title;
    }
}

TEST_F(WindowTest, RectanglesArePulledIntoTheScreen) {
    // Edges past the screen are cut back, and a shadow keeps one row and two columns free, hence
    // the limits 24 and 78. A rectangle too small for its frame grows to 3 x 3, and is shifted up
    // and left where it would not fit: 25,80 becomes 22,76 to 24,78.
    const struct {
        Rect asked;
        Frame frame;
        bool shadow;
        Rect drawn;
    } cases[] = {
        {{0, 0, 30, 100}, Frame::Double, true, {1, 1, 24, 78}},
        {{0, 0, 30, 100}, Frame::Double, false, {1, 1, 25, 80}},
        {{5, 5, 5, 5}, Frame::Single, false, {5, 5, 7, 7}}, // a frame needs 3 x 3
        {{25, 80, 25, 80}, Frame::Single, true, {22, 76, 24, 78}},
        {{10, 10, 8, 5}, Frame::None, false, {10, 10, 10, 10}}, // reversed edges
        {{-5, 70, 3, 90}, Frame::None, true, {1, 70, 3, 78}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.top << "," << c.asked.left << ","
                                        << c.asked.bottom << "," << c.asked.right);
        fresh();
        {
            Window w({.rect = c.asked, .frame = c.frame, .shadow = c.shadow});
            EXPECT_EQ(w.rect(), c.drawn);
        }
        EXPECT_EQ(emulator::screenText(), blankScreen());
    }
}

TEST_F(WindowTest, AWindowLargerThanTheScreenDrawsNothingPastIt) {
    Window w({.rect = {0, 0, 30, 100}, .colour = 0x1F, .frame = Frame::Double, .shadow = true});
    // The shadow takes columns 79-80 from row 2 and row 25 from column 3; nothing wraps round.
    const struct {
        int row, column;
        std::uint8_t attribute;
    } cells[] = {{1, 78, 0x1F}, {1, 79, 0x07}, {1, 80, 0x07}, {2, 79, 0x08},  {24, 80, 0x08},
                 {25, 1, 0x07}, {25, 2, 0x07}, {25, 3, 0x08}, {25, 80, 0x08}, {2, 1, 0x1F}};
    // Screen memory runs on from column 80 to column 1 of the next row, so a shadow drawn too far
    // right would show up at the left edge; the cells in columns 1 and 2 watch for that.
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(attrAt(c.row, c.column), c.attribute);
    }
}

// Centring is done within 24 x 78, which leaves room for a shadow: 6 x 21 starts at row (24 - 6) /
// 2 + 1 = 10 and column (78 - 21) / 2 + 1 = 29. Sizes below 1 count as 1, larger ones are cut to
// 24 x 78.
TEST_F(WindowTest, CentredTable) {
    const struct {
        int rows, columns;
        Rect rect;
    } cases[] = {
        {5, 10, {10, 35, 14, 44}}, {24, 78, {1, 1, 24, 78}}, {30, 100, {1, 1, 24, 78}},
        {0, 0, {12, 39, 12, 39}},  {1, 1, {12, 39, 12, 39}}, {6, 21, {10, 29, 15, 49}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
        EXPECT_EQ(centred(c.rows, c.columns), c.rect);
    }
}

// Closing never throws, not even out of order in a destructor that runs while an exception
// unwinds.
static_assert(std::is_nothrow_destructible_v<Window>);

TEST_F(WindowTest, ClosingOutOfOrderFirstClosesTheWindowsAboveIt) {
    Window a({.rect = {2, 2, 6, 20}, .shadow = false, .title = "A"});
    Window b({.rect = {4, 10, 8, 30}, .shadow = false, .title = "B"});
    Window c({.rect = {5, 15, 9, 35}, .shadow = false, .title = "C"});
    b.close();
    EXPECT_TRUE(a.isOpen());
    EXPECT_FALSE(b.isOpen());
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(emulator::windowManager().counter, 1);
    // C, then B, gave back what lay under them: A's rows as A drew them, nothing below A.
    EXPECT_EQ(row(4), at(2, "│" + std::string(17, ' ') + "│"));
    EXPECT_EQ(row(5), at(2, "│" + std::string(17, ' ') + "│"));
    EXPECT_EQ(row(7), "");
    EXPECT_EQ(row(9), "");
    // A later window in B's slot is not B's (nor C's) to close.
    Window d({.rect = {10, 10, 14, 30}, .shadow = false, .title = "D"});
    b.close();
    c.close();
    EXPECT_TRUE(d.isOpen());
    EXPECT_EQ(row(10), at(10, "┌──────── D ────────┐"));
    d.close();
    a.close();
    EXPECT_EQ(emulator::screenText(), blankScreen());
}

TEST_F(WindowTest, WindowsOpenedByHandAreOnTheSameStack) {
    Window a({.rect = {2, 2, 6, 20}, .shadow = false, .title = "A"});
    WINDOMGR(0, 1, 4, 10, 8, 30, 0x1F, 1, 0);
    std::vector<Window> rest;
    for (int i = 0; i < 8; ++i)
        rest.emplace_back(WindowOptions{.rect = {i + 10, i + 1, i + 14, i + 20}});
    // Ten automatic windows now, one of them made by hand: an eleventh is refused.
    try {
        Window eleventh({.rect = {12, 12, 16, 30}});
        ADD_FAILURE() << "no stop";
    } catch (const Stopped& s) {
        EXPECT_STREQ(s.what(), "Too many windows");
    }
    // Closing A closes the hand-made window and the eight above it too.
    a.close();
    EXPECT_EQ(emulator::windowManager().counter, 0);
    EXPECT_EQ(emulator::screenText(), blankScreen());
    rest.clear(); // their objects close nothing
    EXPECT_EQ(emulator::windowManager().counter, 0);
}

TEST_F(WindowTest, ADestructorOutOfOrderWhileAnExceptionUnwindsCloses) {
    auto a = std::make_unique<Window>(WindowOptions{.rect = {2, 2, 6, 20}, .shadow = false});
    try {
        Window b({.rect = {4, 10, 8, 30}, .shadow = false});
        Window c({.rect = {5, 15, 9, 35}, .shadow = false});
        a.reset(); // out of order: closes c, b and a
        throw std::runtime_error("unwinding");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unwinding");
    }
    EXPECT_EQ(emulator::windowManager().counter, 0);
    EXPECT_EQ(emulator::screenText(), blankScreen());
}

TEST_F(WindowTest, MovedWindowClosesOnceInItsPlaceOnTheStack) {
    std::vector<Window> windows;
    windows.push_back(Window({.rect = {2, 2, 6, 20}, .shadow = false}));
    windows.push_back(Window({.rect = {4, 10, 8, 30}, .shadow = false}));
    // The move hands over the place on the stack, so from here `moved` is the top window and must
    // close before the one still in the vector.
    Window moved(std::move(windows.back()));
    EXPECT_FALSE(windows.back().isOpen());
    windows.pop_back(); // the moved-from window closes nothing
    moved.close();
    windows.clear();
    EXPECT_EQ(emulator::screenText(), blankScreen());
}

TEST_F(WindowTest, APowerCycleLeavesNoWindowOnTheStack) {
    // Held by pointer so that it can be destroyed at a chosen moment: after the power cycle, while
    // another window is open over the same rows.
    auto stale = std::make_unique<Window>(WindowOptions{.rect = {2, 2, 6, 20}});
    fresh();
    Window a({.rect = {4, 10, 8, 30}, .shadow = false, .title = "A"});
    stale.reset(); // closes nothing: neither a stop nor a's rows
    EXPECT_EQ(row(4), at(10, "┌──────── A ────────┐"));
    a.close();
    EXPECT_EQ(emulator::screenText(), blankScreen());
    EXPECT_EQ(emulator::windowManager().counter, 0);
}

TEST_F(WindowTest, AnEleventhWindowIsAStop) {
    std::vector<Window> open;
    for (int i = 0; i < 10; ++i)
        open.emplace_back(WindowOptions{.rect = {i + 1, i + 1, i + 5, i + 20}});
    try {
        // The constructor throws, so no destructor runs for this window; the ten already open must
        // still close normally.
        Window eleventh({.rect = {12, 12, 16, 30}});
        ADD_FAILURE() << "no stop";
    } catch (const Stopped& s) {
        EXPECT_STREQ(s.what(), "Too many windows");
    }
    // Closed from the back, as the stack demands; clearing the vector would not promise that
    // order.
    while (!open.empty()) {
        open.back().close();
        open.pop_back();
    }
    EXPECT_EQ(emulator::screenText(), blankScreen());
}

} // namespace

namespace {

// Host integers at their limits: nothing is drawn outside the window, and nothing overflows (the
// sanitizer build stops on a signed overflow).
TEST_F(WindowTest, ExtremeColumnsAndCountsAreCutToTheWindow) {
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    Window w({.rect = {5, 10, 9, 30}, .frame = Frame::Single, .shadow = false});
    w.put(1, least, "abc");
    w.put(1, most, "abc");
    w.put(most, 1, "abc");
    w.paint(2, most, 5, 0x4E);
    w.paint(2, least, most, 0x4E); // ends at column -2
    w.paint(2, 5, least, 0x4E);
    w.paint(least, 1, most, 0x4E);
    EXPECT_EQ(row(6), at(10, "│                   │"));
    for (int c = 11; c <= 29; ++c) EXPECT_EQ(attrAt(7, c), 0x1F) << c;
    w.paint(3, -5, most, 0x4E); // the whole row
    w.paint(1, 1, most, 0x2A);
    for (int c = 11; c <= 29; ++c) {
        EXPECT_EQ(attrAt(8, c), 0x4E) << c;
        EXPECT_EQ(attrAt(6, c), 0x2A) << c;
    }
    EXPECT_EQ(attrAt(8, 10), 0x1F);
    EXPECT_EQ(attrAt(8, 30), 0x1F);
}

// Under 850, 852 and 857 the mixed frames' corner and side bytes are letters: windows asked for
// them are drawn with double or single lines only. Cells checked as bytes, from the frame tables.
TEST_F(WindowTest, MixedFramesBecomeLineFramesWhereTheirBytesAreLetters) {
    const struct {
        codepage::Page page;
        Frame frame;
        std::uint8_t topLeft, side;
    } cases[] = {
        {codepage::Page::Cp437, Frame::DoubleTop, 0xD5, 0xB3},
        {codepage::Page::Cp437, Frame::DoubleSides, 0xD6, 0xBA},
        {codepage::Page::Cp866, Frame::DoubleTop, 0xD5, 0xB3},
        {codepage::Page::Cp737, Frame::DoubleSides, 0xD6, 0xBA},
        {codepage::Page::Cp850, Frame::DoubleTop, 0xC9, 0xBA},
        {codepage::Page::Cp850, Frame::DoubleSides, 0xDA, 0xB3},
        {codepage::Page::Cp852, Frame::DoubleTop, 0xC9, 0xBA},
        {codepage::Page::Cp857, Frame::DoubleSides, 0xDA, 0xB3},
        {codepage::Page::Cp852, Frame::Single, 0xDA, 0xB3},
        {codepage::Page::Cp852, Frame::Double, 0xC9, 0xBA},
    };
    for (const auto& c : cases) {
        fresh();
        emulator::setCodePage(c.page);
        Window w({.rect = {5, 10, 9, 30}, .frame = c.frame, .shadow = false});
        EXPECT_EQ(emulator::cell(5, 10) & 0xFF, c.topLeft)
            << static_cast<int>(c.page) << " frame " << static_cast<int>(c.frame);
        EXPECT_EQ(emulator::cell(6, 10) & 0xFF, c.side)
            << static_cast<int>(c.page) << " frame " << static_cast<int>(c.frame);
    }
}

} // namespace
