// The renderer against libvterm, an independent terminal emulator: after every presentation the
// terminal shows video memory, and an update on top of the previous frame looks exactly like a
// full repaint of the new one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "pctext/display.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"
#include "platform/terminal/render.hpp"
#include "vterm_screen.hpp"

using namespace pctext;
using namespace pctext::terminal;
using pctext::terminal::test::Emulator;

namespace {

// The screen size in cells, shared by all the fixtures below. The terminal's size is kept apart
// from it, since several tests show this 25 x 80 screen on a smaller or larger terminal.
constexpr int rows = 25, columns = 80;

// A terminal to run the property test on. The size defaults to that of the screen, so an entry
// that gives just a name and its capabilities means a terminal the screen fills exactly.
struct Variant {
    const char* name;
    Caps caps;
    int terminalRows = rows, terminalColumns = columns;
};

// The capable terminal most tests start from. Fields not set here keep the defaults of Caps, and
// the variants below switch single fields from this base or from a plain Caps.
Caps xterm() {
    Caps c;
    c.ech = c.rep = c.hpa = c.autowrapOff = true;
    return c;
}

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages. It
// has to stay in the same namespace as Variant for that.
void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.name;
}

std::vector<Variant> variants() {
    std::vector<Variant> v;
    v.push_back({"xterm", xterm()});
    Caps plain; // no erase, repeat, column address; autowrap on
    v.push_back({"plain", plain});
    Caps truecolour = xterm();
    truecolour.colour = ColourMode::Truecolour;
    v.push_back({"truecolour", truecolour});
    Caps linux = xterm();
    linux.colour = ColourMode::Eight;
    linux.rep = false;
    v.push_back({"linux", linux});
    Caps bright = xterm();
    bright.blinkBright = true;
    bright.relative = false;
    v.push_back({"blink-bright-absolute", bright});
    Caps ascii = plain;
    ascii.utf8 = false;
    ascii.colour = ColourMode::Mono;
    v.push_back({"ascii-mono", ascii});
    // 30 x 100 leaves cells around the 25 x 80 screen, so the full-repaint comparison also covers
    // what an update does outside it.
    v.push_back({"larger-terminal", xterm(), 30, 100});
    return v;
}

// Random screen changes of the kinds the routines make: rectangles, runs of text, recolouring,
// frame lines, single cells, and regions put back from an earlier frame.
struct Screens {
    std::mt19937 random;
    // Two bytes a cell, the character and then its attribute, row after row: 25 * 80 * 2 = 4000
    // bytes. The parentheses matter, as braces around the size would make a vector of one element.
    std::vector<std::uint8_t> video = std::vector<std::uint8_t>(std::size_t{rows * columns * 2});
    // Initialised from `video`, so it must stay declared after it. Having the same size lets
    // change() use the same offsets in both.
    std::vector<std::uint8_t> earlier = video;
    // Row and column count from 1 here, while the emulator counts from 0; cursorReport() does the
    // conversion.
    CursorState cursor{1, 1, true};
    // The cells stored since the last presentation, as the routines note them: marked here by
    // every change, apart from the library's own marking.
    platform::Damage damage;

    // Gives the 25 rows the letters A to Y, all different, so a row shown in the wrong place
    // cannot pass for the right one. Going through set() marks the whole screen for the first
    // presentation.
    explicit Screens(unsigned seed) : random(seed) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                set(r, c, static_cast<std::uint8_t>('A' + r % 26), 0x17);
        earlier = video;
    }
    // Both ends are included, which is why the tables below are indexed up to their size less 1.
    // The standard leaves the distribution's algorithm open, so a seed repeats the same screens
    // just with the same standard library.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
    // The offset of a cell's character byte, with row and column from 0; the attribute is the byte
    // after it. The last cell, at(24, 79), is 2 * 1999 = 3998.
    static std::size_t at(int r, int c) { return static_cast<std::size_t>(2 * (r * columns + c)); }
    // Widens the row's span, the range of rows and the run so that they take in this cell. Code
    // that writes to `video` directly must call it too, or present() hands the renderer a record
    // that leaves the cell out. Marking columns 9 and then 5 of a row in a cleared record spans 5
    // to 9, including the untouched cells between.
    void mark(int r, int c) {
        const auto row = static_cast<std::size_t>(r);
        damage.first[row] = std::min(damage.first[row], static_cast<std::uint8_t>(c));
        damage.last[row] = std::max(damage.last[row], static_cast<std::uint8_t>(c));
        damage.top = std::min(damage.top, r);
        damage.bottom = std::max(damage.bottom, r);
        damage.run.add(r, r, c, c);
    }
    // Marks the cell even when the new values equal the old, so a marked cell need not be a
    // changed one.
    void set(int r, int c, std::uint8_t code, std::uint8_t attribute) {
        video[at(r, c)] = code;
        video[at(r, c) + 1] = attribute;
        mark(r, c);
    }
    // Draws from 25 codes rather than 256, so equal neighbours and cells rewritten with the value
    // they had come up often.
    std::uint8_t character() {
        static constexpr std::uint8_t some[] = {0,   32,  255, 'x', 'y', 1,   2,   15,  127,
                                                176, 177, 178, 196, 205, 186, 201, 219, 130,
                                                224, 251, 'A', 'a', '0', '~', '#'};
        return some[pick(0, sizeof some - 1)];
    }
    std::uint8_t attribute() {
        static constexpr std::uint8_t usual[] = {0x07, 0x17, 0x1F, 0x70, 0x08,
                                                 0x4F, 0x9E, 0x06, 0x00};
        // Three times in four an attribute from the list, otherwise any of the 256 values.
        return pick(0, 3) ? usual[pick(0, sizeof usual - 1)]
                          : static_cast<std::uint8_t>(pick(0, 255));
    }
    // Makes one random edit. The rectangle starts anywhere and is cut at the screen's edge: from
    // row index 20 it can reach 24, not 30. At most it takes 11 rows by 41 columns; the kinds that
    // work on one row ignore r1.
    void change() {
        const int r0 = pick(0, rows - 1), c0 = pick(0, columns - 1);
        const int r1 = pick(r0, std::min(rows - 1, r0 + 10)),
                  c1 = pick(c0, std::min(columns - 1, c0 + 40));
        switch (pick(0, 6)) {
        case 0: { // fill
            // Two fills in three use the space, so large blank areas in many attributes are
            // common.
            const std::uint8_t ch = pick(0, 2) ? 32 : character(), a = attribute();
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) set(r, c, ch, a);
            break;
        }
        case 1: { // text
            const std::uint8_t a = attribute();
            for (int c = c0; c <= c1; ++c) set(r0, c, character(), a);
            break;
        }
        case 2: // recolour
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    // Changes the attribute and leaves the character, so a cell can differ from
                    // the last frame in colour alone. It bypasses set(), hence the explicit mark.
                    video[at(r, c) + 1] = 0x08;
                    mark(r, c);
                }
            break;
        case 3: { // a frame line
            const std::uint8_t a = attribute();
            for (int c = c0; c <= c1; ++c) set(r0, c, 205, a);
            break;
        }
        case 4:
            set(r0, c0, character(), attribute());
            break;
        case 5: // put back what an earlier frame had
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    // Copies both bytes of the cell. Where nothing has changed since `earlier` was
                    // taken, the cell is marked with the contents it already had.
                    for (std::size_t b = 0; b < 2; ++b) video[at(r, c) + b] = earlier[at(r, c) + b];
                    mark(r, c);
                }
            break;
        default:
            // Takes the snapshot that a later put-back copies from. The screen itself stays as it
            // is, so a step made of just this presents an empty record.
            earlier = video;
            break;
        }
        // Independently of the edit, one call in four moves the cursor, and one of those five
        // times hides it. A step can therefore change the cursor and no cell.
        if (pick(0, 3) == 0) cursor = {pick(1, rows), pick(1, columns), pick(0, 4) != 0};
    }
};

// Presents what `s` stored since its last presentation; a fresh image takes everything.
std::string present(Image& image, Screens& s, const Caps& caps, bool fresh = false) {
    std::string out, scratch;
    // A fresh terminal is first told what the backend's start-up tells it.
    if (image.clearFirst && caps.autowrapOff) out = "\x1b[?7l";
    // For a fresh image the marked cells are withheld and a default record is passed, so the
    // complete picture has to follow from the image having just been reset.
    render(image, s.video.data(), fresh ? platform::Damage{} : s.damage, s.cursor, caps, out,
           scratch);
    // What has been presented must not be reported again at the next step. A fresh paint leaves
    // the record alone, as it goes to a second terminal used for comparison.
    if (!fresh) s.damage.clear();
    return out;
}

// Returns an empty string when the cursor is right, so the result can be appended to a screen
// comparison. For a hidden cursor the position is not checked.
std::string cursorReport(const Emulator& e, const CursorState& c) {
    if (!c.visible) return e.cursorVisible() ? "the cursor should be hidden\n" : "";
    std::string r;
    if (!e.cursorVisible()) r += "the cursor should be shown\n";
    if (e.cursorRow() != c.row - 1 || e.cursorColumn() != c.column - 1)
        r += "cursor at " + std::to_string(e.cursorRow() + 1) + "," +
             std::to_string(e.cursorColumn() + 1) + ", want " + std::to_string(c.row) + "," +
             std::to_string(c.column) + "\n";
    return r;
}

class RenderProperty : public ::testing::TestWithParam<Variant> {};

// Keeps one image and one emulator through 120 steps, so an error left behind by one update stays
// on the terminal and shows up at that step or a later one. Each step is judged twice: against
// video memory, and cell by cell against a repaint.
TEST_P(RenderProperty, TerminalShowsVideoMemoryAfterEveryPresentation) {
    const Variant& v = GetParam();
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Screens s(seed);
        Image image;
        resetImage(image, rows, columns, v.terminalRows, v.terminalColumns);
        Emulator incremental(v.terminalRows, v.terminalColumns);
        for (int step = 0; step < 120; ++step) {
            // Step 0 presents the initial screen unedited. After that, one to four edits pile up
            // in a single record, so overlapping and distant changes reach the renderer together.
            if (step > 0)
                for (int n = s.pick(1, 4); n > 0; --n) s.change();
            incremental.feed(present(image, s, v.caps));
            const std::string diff =
                test::compare(incremental, s.video.data(), rows, columns, v.caps) +
                cursorReport(incremental, s.cursor);
            ASSERT_EQ(diff, "") << v.name << " seed " << seed << " step " << step;

            // The same frame painted from scratch on a fresh terminal looks the same.
            Image fresh;
            // A new image and emulator for each step, so this picture owes nothing to earlier
            // frames. The loop below runs over the terminal's size, not the screen's, and so
            // includes the margins of a larger terminal.
            resetImage(fresh, rows, columns, v.terminalRows, v.terminalColumns);
            Emulator full(v.terminalRows, v.terminalColumns);
            full.feed(present(fresh, s, v.caps, true));
            for (int r = 0; r < v.terminalRows; ++r)
                for (int c = 0; c < v.terminalColumns; ++c)
                    ASSERT_TRUE(incremental.look(r, c) == full.look(r, c))
                        << v.name << " seed " << seed << " step " << step << " row " << r + 1
                        << " column " << c + 1 << "\nincremental:\n"
                        << incremental.text() << "full:\n"
                        << full.text();
            ASSERT_EQ(cursorReport(full, s.cursor), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, RenderProperty, ::testing::ValuesIn(variants()),
                         [](const auto& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names: "ascii-mono" becomes "ascii_mono".
                             std::string n = p.param.name;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

TEST(Render, NothingChangedWritesNothing) {
    Screens s(7);
    Image image;
    resetImage(image, rows, columns, rows, columns);
    const Caps caps = xterm();
    // The output is dropped, but the call is needed: it brings the image up to date and clears the
    // record, so the second call has neither cells nor a cursor change to report.
    present(image, s, caps);
    EXPECT_EQ(present(image, s, caps), "");
}

TEST(Render, Code128OnABlankOfItsBackgroundIsWritten) {
    // Character 0x80 over blanks of the attribute's background: no blank, whatever its bits.
    for (const int a : {0x70, 0x10, 0x00, 0xF0}) {
        const auto attribute = static_cast<std::uint8_t>(a);
        for (const Variant& v : variants()) {
            // The image and emulator below are made 25 x 80, so the variant with a larger terminal
            // does not apply.
            if (v.terminalRows != rows) continue;
            const Caps& caps = v.caps;
            Screens s(9);
            // The row is blanked before the first presentation, so the later characters arrive as
            // an update over blanks already on the terminal. Columns 10 and 11 then test
            // neighbours, and column 20 a single cell.
            for (int c = 0; c < columns; ++c) s.set(4, c, ' ', attribute);
            s.cursor = {1, 1, false};
            Image image;
            resetImage(image, rows, columns, rows, columns);
            Emulator terminal(rows, columns);
            terminal.feed(present(image, s, caps));
            s.set(4, 10, 0x80, attribute);
            s.set(4, 11, 0x80, attribute);
            s.set(4, 20, 0x80, attribute);
            terminal.feed(present(image, s, caps));
            EXPECT_EQ(test::compare(terminal, s.video.data(), rows, columns, caps), "")
                << v.name << " attribute " << static_cast<int>(attribute);
        }
    }
}

TEST(Render, TheScreensCodePageDecidesTheLettersAndAChangeOfItRepaints) {
    Screens s(8);
    const std::string bytes = "\x8F\xE0\xA8\xA2\xA5\xE2 \x88\xA5\x9D"; // the same bytes throughout
    // The ten bytes go to columns 10 to 19, counted from 0, of the third row. The cast keeps bytes
    // above 0x7F in range where char is signed.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        s.set(2, static_cast<int>(10 + i), static_cast<std::uint8_t>(bytes[i]), 0x1F);
    s.cursor = {1, 1, false};
    const struct {
        pctext::codepage::Page page;
        const char* utf8; // what the national PC showed of those bytes
        const char* ascii;
    } pages[] = {
        {pctext::codepage::Page::Cp437,
         "\xC3\x85\xCE\xB1\xC2\xBF\xC3\xB3\xC3\x91\xCE\x93 "
         "\xC3\xAA\xC3\x91\xC2\xA5",
         "Aa?oNG eNY"}, // Åα¿óÑΓ êÑ¥
        {pctext::codepage::Page::Cp866,
         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
         "\xD0\x98\xD0\xB5\xD0\xAD",
         "Privet IeE"}, // Привет ИеЭ
        {pctext::codepage::Page::Cp852,
         "\xC4\x86\xC3\x93\xC4\x98\xC3\xB3\xC4\x85\xC3\x94 "
         "\xC5\x82\xC4\x85\xC5\x81",
         "COEoaO laL"}, // ĆÓĘóąÔ łąŁ
    };
    Caps ascii = xterm();
    ascii.utf8 = false;
    for (const Caps& caps : {xterm(), ascii}) {
        Image image;
        resetImage(image, rows, columns, rows, columns);
        Emulator terminal(rows, columns);
        for (const auto& p : pages) {
            // Just the page changes between rounds; no cell is stored. From the second round on
            // the record is empty, so the new letters can appear only because the renderer notices
            // the page.
            image.page = p.page;
            terminal.feed(present(image, s, caps));
            // Row 3 holds ASCII up to column 10, so its bytes from there are the cells'.
            std::string text = terminal.text();
            // Drops the first two lines of the dump, so that offset 0 is the start of the third
            // row.
            for (int r = 0; r < 2; ++r) text.erase(0, text.find('\n') + 1);
            const std::string want = caps.utf8 ? p.utf8 : p.ascii;
            // Sizes are in bytes, not cells: the UTF-8 text has nine two-byte letters and a space,
            // 19 bytes, while the ASCII one has 10.
            EXPECT_EQ(text.substr(10, want.size()), want)
                << static_cast<int>(p.page) << (caps.utf8 ? " utf-8" : " ascii");
            EXPECT_EQ(present(image, s, caps), "") << "nothing changed since";
        }
    }
}

// The three sizes fall short of 40 x 10 in different ways: 30 x 8 and 12 x 9 in both directions,
// 39 x 30 by a single column.
TEST(Render, BelowTheMinimumANoticeWrappedToTheWidthThenTheScreenWhenItGrows) {
    const struct {
        int rows, columns;
        std::vector<std::string> lines;
    } cases[] = {
        {8,
         30,
         {"pctext needs a terminal of at", "least 40 x 10 (80 x 25 shows",
          "all of the screen); this one", "is 30 x 8."}},
        {9,
         12,
         {"pctext needs", "a terminal", "of at least", "40 x 10 (80", "x 25 shows", "all of the",
          "screen);", "this one is", "12 x 9."}},
        {30,
         39,
         {"pctext needs a terminal of at least 40", "x 10 (80 x 25 shows all of the screen);",
          "this one is 39 x 30."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        Screens s(8);
        Image image;
        resetImage(image, rows, columns, c.rows, c.columns);
        Caps caps = xterm();
        // Autowrap stays on here, and the 39-column case has a line that fills the width exactly:
        // "x 10 (80 x 25 shows all of the screen);" is 39 characters. A wrap after it must not
        // push the next line down.
        caps.autowrapOff = false;
        Emulator small(c.rows, c.columns);
        small.feed(present(image, s, caps));
        std::string want;
        for (int r = 0; r < c.rows; ++r) {
            const std::string line =
                r < static_cast<int>(c.lines.size()) ? c.lines[static_cast<std::size_t>(r)] : "";
            // The dump holds full-width rows, so the expected lines are padded and the rows below
            // the notice are all spaces. The subtraction is unsigned: an expected line must not be
            // longer than the terminal is wide.
            want +=
                line + std::string(static_cast<std::size_t>(c.columns) - line.size(), ' ') + "\n";
        }
        EXPECT_EQ(small.text(), want);
        EXPECT_EQ(present(image, s, caps), ""); // the notice is not written again

        // The same image goes on to a terminal of full size. The record was cleared by the
        // presentation on the small one, so the reset alone must bring out the whole screen.
        resetImage(image, rows, columns, rows, columns); // it grew (SIGWINCH)
        Emulator grown(rows, columns);
        grown.feed(present(image, s, caps));
        EXPECT_EQ(test::compare(grown, s.video.data(), rows, columns, caps), "");
    }
}

TEST(Render, DarkGreyBrownAndBlinkUseTheirOwnColours) {
    Screens s(9);
    s.set(0, 0, 'g', 0x08); // dark grey on black
    s.set(0, 1, 'b', 0x06); // brown on black
    s.set(0, 2, 'k', 0x9F); // blinking white on blue
    Caps caps = xterm();
    Image image;
    resetImage(image, rows, columns, rows, columns);
    Emulator e(rows, columns);
    e.feed(present(image, s, caps));
    // With the default colour mode the emulator reports a palette index, here 8, not an RGB value.
    EXPECT_EQ(e.look(0, 0).foreground, 8u);
    EXPECT_EQ(e.look(0, 1).foreground, 3u); // the standard yellow: as close as 16 colours get
    EXPECT_TRUE(e.look(0, 2).blink);

    caps.colour = ColourMode::Truecolour;
    caps.blinkBright = true;
    // The record is empty by now, so without the reset nothing would tell the renderer to paint
    // the new emulator in the new colours.
    resetImage(image, rows, columns, rows, columns);
    Emulator t(rows, columns);
    t.feed(present(image, s, caps));
    // Here a 24-bit colour is its RGB value with 0x1000000 added, which keeps it apart from the
    // palette indexes above.
    EXPECT_EQ(t.look(0, 1).foreground, 0x1AA5500u); // brown is #AA5500
    // 0x9F has the blink bit 0x80 set over background 1. With blinkBright that bit selects
    // background 9, bright blue, and the text must not blink.
    EXPECT_EQ(t.look(0, 2).background, 0x15555FFu); // blink as bright blue background
    EXPECT_FALSE(t.look(0, 2).blink);
}

// ---- Byte budgets: the steps that must stay small
// ------------------------------------------------

struct Recorder {
    // Keeps the bytes of successive presentations so that their sizes can be checked. Unlike
    // Screens it reads the library's own video memory, cursor and damage record, so the budgets
    // cover the marking the routines do themselves.
    Image image;
    Caps caps = xterm();
    std::vector<std::string> steps;
    void snap() {
        const platform::Cursor c = platform::cursor();
        std::string out, scratch;
        if (image.clearFirst) out = "\x1b[?7l";
        render(image, platform::segmentMemory(emulator::displaySegment()), platform::video.damage,
               CursorState{c.row, c.column, c.visible}, caps, out, scratch);
        // Without this the next snap would still report cells already presented, and its size
        // would say nothing about the step measured.
        platform::video.damage.clear();
        steps.push_back(out);
    }
};

// Paints the same picture as the constructor of Screens, but through the library: rows of 80 equal
// letters, A to Y.
void background() {
    for (std::int16_t row = 1; row <= 25; ++row)
        PUTTEXT(std::string(80, static_cast<char>('A' + (row - 1) % 26)), row, 1, 0x17);
}

TEST(RenderBudget, TypingOneCharacterInAField) {
    emulator::powerCycle();
    Recorder rec;
    resetImage(rec.image, rows, columns, rows, columns);
    background();
    console::locate(12, 10, 1);
    // The hook runs at each wait for a key, before that key is delivered, so a step shows the
    // effect of the keys before it.
    emulator::onKeyWait([&] { rec.snap(); });
    // Six letters, Home, x and Enter make nine keys, hence the nine steps asserted below. That
    // check must be an ASSERT, as the indexing after it goes up to 8.
    emulator::scriptKeys(emulator::parseKeys("abcdef{Home}x{Enter}"));
    std::string key, text;
    ALPHA(40, 30, key, text, "", 0x70, "", 0, 0);
    ASSERT_EQ(text, "xabcdef");
    ASSERT_EQ(rec.steps.size(), 9u);
    // steps[k] is the screen at the wait for key k: steps[2] shows "ab" typed at the end.
    for (int k = 2; k <= 6; ++k)
        EXPECT_LE(rec.steps[static_cast<std::size_t>(k)].size(), 2u)
            << "key " << k << ": "
            << testing::PrintToString(rec.steps[static_cast<std::size_t>(k)]);
    // Home: the cursor goes back to the field's start; x then pushes the text along.
    EXPECT_LE(rec.steps[7].size(), 8u) << testing::PrintToString(rec.steps[7]);
    // The step after x: the seven cells of "xabcdef" all differ from what was there, and the
    // cursor moves, within 16 bytes.
    EXPECT_LE(rec.steps[8].size(), 16u) << testing::PrintToString(rec.steps[8]);
}

TEST(RenderBudget, SmallWindowOpenedAndClosed) {
    emulator::powerCycle();
    Recorder rec;
    resetImage(rec.image, rows, columns, rows, columns);
    background();
    // The full background is presented first, so that steps 1 and 2 hold just the opening and the
    // closing of the window.
    rec.snap();
    std::int16_t frame = 2;
    WINDOMGR(0, 1, 5, 10, 9, 40, 0x1F, frame, 1);
    PUTTEXT("Small window", 7, 12, 0x1F);
    rec.snap();
    WINDOMGR(0, 0, 5, 10, 9, 40, 0x1F, frame, 1);
    rec.snap();
    // A whole screen is over 2000 bytes; the window's 5 x 31 cells and shadow far less.
    EXPECT_LE(rec.steps[1].size(), 260u) << testing::PrintToString(rec.steps[1]);
    // Closing brings back rows that each repeat one letter, so it has a smaller budget than the
    // frame and text of opening.
    EXPECT_LE(rec.steps[2].size(), 160u) << testing::PrintToString(rec.steps[2]);
    Emulator e(rows, columns);
    // Small output could also be wrong output: all three steps, fed in order to one terminal, must
    // end in what video memory holds.
    for (const std::string& s : rec.steps) e.feed(s);
    EXPECT_EQ(test::compare(e, platform::segmentMemory(emulator::displaySegment()), rows, columns,
                            rec.caps),
              "");
}

} // namespace

namespace {

TEST(View, MovesAsLittleAsItMustToShowTheCursorThenWhatWasDrawn) {
    constexpr int none = -1;
    const struct {
        const char* what;
        // All positions count from 0, and `none` as `cursor` means it is hidden. The view covers
        // origin to origin + size - 1 out of `total`. For the 60-column field, 70 to 75 must fit,
        // so the origin becomes 75 - 60 + 1 = 16, the smallest move from 0 that does it.
        int origin, size, total, first, last, cursor, want;
    } cases[] = {
        {"nothing drawn, cursor hidden: stays", 1, 24, 25, 25, none, none, 1},
        {"a prompt drawn on row 25, cursor hidden", 0, 24, 25, 24, 24, none, 1},
        {"all drawn, view at the top: stays", 0, 24, 25, 0, 24, none, 0},
        {"all drawn, view at the bottom: stays", 1, 24, 25, 0, 24, none, 1},
        {"the cursor on row 25", 0, 24, 25, 3, 3, 24, 1},
        {"the cursor back on row 1", 1, 24, 25, 24, 24, 0, 0},
        {"drawn and cursor do not fit together: the cursor", 0, 10, 25, 20, 24, 0, 0},
        {"drawn and cursor fit together: both", 0, 10, 25, 5, 12, 3, 3},
        {"inside already: stays", 5, 10, 25, 7, 9, 8, 5},
        {"columns: a field right of a 60-column view", 0, 60, 80, 70, 75, 74, 16},
        {"columns: the cursor wins over what was drawn", 0, 60, 80, 70, 75, 10, 10},
        {"a view as large as the screen", 0, 25, 25, 24, 24, 24, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitView(c.origin, c.size, c.total, c.first, c.last, c.cursor), c.want) << c.what;
}

// Rows first .. first + shown - 1 of video memory, as a terminal of `shown` rows shows them.
std::string rowsCompare(const Emulator& e, const Screens& s, int first, int shown,
                        const Caps& caps) {
    // Skips `first` rows of 160 bytes, so the terminal's top row is compared with that row of the
    // screen. `first` plus `shown` must not exceed 25.
    return test::compare(e, s.video.data() + 2 * columns * first, shown, columns, caps);
}

TEST(View, At80By24ThePromptOnRow25IsSeenAndTheViewGoesBackWithTheCursor) {
    Screens s(12);
    const Caps caps = xterm();
    Image image;
    resetImage(image, rows, columns, 24, columns);
    Emulator e(24, columns);
    s.cursor = CursorState{5, 10, true};
    e.feed(present(image, s, caps));
    EXPECT_EQ(rowsCompare(e, s, 0, 24, caps), "") << "the start shows rows 1 to 24";

    // A prompt on row 25 with the cursor hidden, as MESSAGE draws it.
    for (int c = 0; c < columns; ++c) s.set(24, c, static_cast<std::uint8_t>('*'), 0x4F);
    // With the cursor hidden, the drawn cells decide the view: row index 24 in a view of 24 rows
    // needs origin 24 - 24 + 1 = 1.
    s.cursor.visible = false;
    e.feed(present(image, s, caps));
    EXPECT_EQ(rowsCompare(e, s, 1, 24, caps), "") << "the prompt on row 25 is not shown";

    // The prompt gone and the cursor shown again on row 5: the view follows the cursor only as
    // far as it must (row 5 is in rows 2 to 25), so it stays.
    for (int c = 0; c < columns; ++c) s.set(24, c, static_cast<std::uint8_t>('Y'), 0x17);
    s.cursor = CursorState{5, 10, true};
    e.feed(present(image, s, caps));
    EXPECT_EQ(rowsCompare(e, s, 1, 24, caps), "");
    // Row 5 has index 4, and the view starts at index 1, so the cursor stands on the terminal's
    // row 3.
    EXPECT_EQ(e.cursorRow(), 3);
    EXPECT_EQ(e.cursorColumn(), 9);

    // The cursor to row 1: now the view must move.
    s.cursor = CursorState{1, 1, true};
    // No cell was stored since the last presentation, yet all rows shift by one: the cursor alone
    // forces the view back to origin 0.
    e.feed(present(image, s, caps));
    EXPECT_EQ(rowsCompare(e, s, 0, 24, caps), "");
    EXPECT_EQ(e.cursorRow(), 0);
}

TEST(View, CentredInALargerTerminalWithTheTerminalsOwnColoursAround) {
    Screens s(13);
    const Caps caps = xterm();
    Image image;
    image.centred = true;
    resetImage(image, rows, columns, 41, 100);
    Emulator e(41, 100);
    s.cursor = CursorState{25, 80, true};
    e.feed(present(image, s, caps));
    // (41 - 25) / 2 = 8 rows above, (100 - 80) / 2 = 10 columns to the left.
    for (int r = 0; r < 41; ++r)
        for (int c = 0; c < 100; ++c) {
            const bool inside = r >= 8 && r < 33 && c >= 10 && c < 90;
            // Computed for the margins as well, where the negative row or column gives a
            // meaningless offset. It is used as an index just when `inside` holds.
            const std::size_t at = Screens::at(r - 8, c - 10);
            // In the margins a blank in the terminal's default colours is expected, written
            // 0x2000000 in a Look, not a palette black.
            const test::Look want = inside ? test::expected(s.video[at], s.video[at + 1], caps)
                                           : test::Look{U' ', 0, 0x2000000, false, false, false};
            ASSERT_EQ(e.look(r, c), want) << "row " << r << " column " << c;
        }
    // The screen's last cell, row index 24 and column index 79, moved by the margins: 24 + 8 = 32
    // and 79 + 10 = 89.
    EXPECT_EQ(e.cursorRow(), 32);
    EXPECT_EQ(e.cursorColumn(), 89);
}

} // namespace

// 410 rows of 80 columns need 65,600 bytes: the last row runs past the end of the segment and,
// as the routines' offsets do, wraps to its start.
TEST(Mirror, AScreenLargerThanTheSegmentWrapsWithinIt) {
    emulator::powerCycle();
    emulator::setRows(410);
    // The low byte of the word is the character and the high byte the attribute, matching their
    // order in memory.
    emulator::pokeWord(0xB800, 0, 0x1E41);     // 'A', row 1 column 1
    emulator::pokeWord(0xB800, 2, 0x1E42);     // 'B', row 1 column 2
    emulator::pokeWord(0xB800, 65534, 0x1E5A); // 'Z', row 410 column 48
    display::Mirror mirror(410, 80);
    Emulator e(410, 80);
    e.feed(mirror.update());
    // Row index 409 starts at 409 * 160 = 65440, so offset 65534 is its column (65534 - 65440) / 2
    // = 47. The next cell is the first to wrap.
    EXPECT_EQ(e.look(409, 47).character, U'Z');
    EXPECT_EQ(e.look(409, 48).character, U'A'); // offset 65536: 0
    EXPECT_EQ(e.look(409, 49).character, U'B');
    EXPECT_EQ(e.look(409, 50).character, U' ');
    // Undoes the 410 rows and the poked cells, as the emulator's state is shared with other tests
    // in the process. The checks above are EXPECTs, so a failed one still gets here.
    emulator::powerCycle();
}
