// Characters kept beside the cells, on the terminal: checked against libvterm, with a model of
// what each cell should show written here (the kept character, or the cell as the PC shows it).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pctext/display.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"
#include "platform/platform.hpp"
#include "platform/terminal/render.hpp"
#include "vterm_screen.hpp"

using namespace pctext;
using namespace pctext::terminal;
using pctext::terminal::test::Emulator;
using Kept = pctext::platform::Beside;

namespace {

constexpr int rows = 25, columns = 80;

// Narrow characters outside the code page, and wide ones (width 2 in every terminal's table:
// ideographs, kana, Hangul, fullwidth forms, one beyond the Basic Multilingual Plane).
constexpr char32_t narrow[] = {U'\u00FC', U'\u0416', U'\u03BB', U'\u0107', U'\u05D0', U'\u20AC'};
constexpr char32_t wide[] = {U'\u65E5', U'\u672C', U'\u8A9E', U'\u3042',
                             U'\u30AB', U'\uD55C', U'\uFF21', U'\U00020000'};

// The table the renderer reads through its lookup: one entry per cell of the 80 x 25 screen.
std::vector<Kept>* table = nullptr;
Kept keptAt(std::uint16_t offset) {
    const std::size_t cell = offset / 2u;
    return table != nullptr && cell < table->size() ? (*table)[cell] : Kept{};
}

struct Variant {
    const char* name;
    Caps caps;
    int terminalRows = rows, terminalColumns = columns;
};

Caps xterm() {
    Caps c;
    c.ech = c.rep = c.hpa = c.autowrapOff = true;
    return c;
}

std::vector<Variant> variants() {
    std::vector<Variant> v;
    v.push_back({"xterm", xterm()});
    v.push_back({"plain", Caps{}}); // autowrap on: a glyph in the last column leaves a wrap due
    Caps eight = xterm();
    eight.colour = ColourMode::Eight;
    eight.rep = false;
    v.push_back({"linux", eight});
    Caps absolute = xterm();
    absolute.relative = false;
    absolute.colour = ColourMode::Truecolour;
    v.push_back({"truecolour_absolute", absolute});
    Caps ascii = Caps{};
    ascii.utf8 = false;
    v.push_back({"ascii", ascii});
    v.push_back({"larger", xterm(), 30, 100});
    v.push_back({"narrower", xterm(), 20, 61}); // a view that moves: wide glyphs at its edges
    return v;
}

void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.name;
}

// Random screens as the widget layer and the routines make them: kept characters written with
// their stand-in bytes, stores over cells that drop what was kept there (both halves of a wide
// one, though only the cell stored into is noted), and regions put back from an earlier frame
// with what was kept in them.
struct Screens {
    std::mt19937 random;
    std::vector<std::uint8_t> video = std::vector<std::uint8_t>(std::size_t{rows * columns * 2});
    std::vector<Kept> kept = std::vector<Kept>(std::size_t{rows * columns});
    std::vector<std::uint8_t> earlierVideo = video;
    std::vector<Kept> earlierKept = kept;
    CursorState cursor{1, 1, false};
    platform::Damage damage;

    explicit Screens(unsigned seed) : random(seed) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) set(r, c, static_cast<std::uint8_t>('a' + r), 0x17);
        earlierVideo = video;
    }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
    static std::size_t cell(int r, int c) { return static_cast<std::size_t>(r * columns + c); }
    void mark(int r, int c) {
        const auto row = static_cast<std::size_t>(r);
        damage.first[row] = std::min(damage.first[row], static_cast<std::uint8_t>(c));
        damage.last[row] = std::max(damage.last[row], static_cast<std::uint8_t>(c));
        damage.top = std::min(damage.top, r);
        damage.bottom = std::max(damage.bottom, r);
        damage.run.add(r, r, c, c);
    }
    // A store over the cell: what was kept there goes, with the other half of a wide character.
    void set(int r, int c, std::uint8_t code, std::uint8_t attribute) {
        Kept& k = kept[cell(r, c)];
        if (k.part == 2 && c + 1 < columns) kept[cell(r, c + 1)] = {};
        if (k.part == 3 && c > 0) kept[cell(r, c - 1)] = {};
        k = {};
        video[2 * cell(r, c)] = code;
        video[2 * cell(r, c) + 1] = attribute;
        mark(r, c);
    }
    std::uint8_t standIn() {
        static constexpr std::uint8_t some[] = {'?', 0xFE, ' ', 0, 'x'};
        return some[pick(0, sizeof some - 1)];
    }
    std::uint8_t attribute() {
        static constexpr std::uint8_t usual[] = {0x07, 0x17, 0x1F, 0x70, 0x4F, 0x9E, 0x00};
        return usual[pick(0, sizeof usual - 1)];
    }
    void change() {
        const int r0 = pick(0, rows - 1), c0 = pick(0, columns - 1);
        const int r1 = pick(r0, std::min(rows - 1, r0 + 8)),
                  c1 = pick(c0, std::min(columns - 1, c0 + 30));
        switch (pick(0, 7)) {
        case 0:
        case 1: { // text with wide characters, never across the row's end
            const std::uint8_t a = attribute();
            for (int c = c0; c + 1 <= c1; c += 2) {
                const char32_t w = wide[pick(0, sizeof wide / sizeof wide[0] - 1)];
                set(r0, c, standIn(), a);
                set(r0, c + 1, standIn(), a);
                kept[cell(r0, c)] = {w, 2};
                kept[cell(r0, c + 1)] = {w, 3};
            }
            break;
        }
        case 2: { // text with narrow characters and ASCII
            const std::uint8_t a = attribute();
            for (int c = c0; c <= c1; ++c) {
                if (pick(0, 2) == 0) {
                    set(r0, c, static_cast<std::uint8_t>(pick('A', 'Z')), a);
                } else {
                    set(r0, c, standIn(), a);
                    kept[cell(r0, c)] = {narrow[pick(0, sizeof narrow / sizeof narrow[0] - 1)], 1};
                }
            }
            break;
        }
        case 3: { // a fill (a window opening over it)
            const std::uint8_t ch = pick(0, 1) ? ' ' : 0xB1, a = attribute();
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) set(r, c, ch, a);
            break;
        }
        case 4: // one cell stored into: half of a wide character, say
            set(r0, c0, static_cast<std::uint8_t>(pick('0', '9')), attribute());
            break;
        case 5: // a region put back, with what was kept in it (a window closing)
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    video[2 * cell(r, c)] = earlierVideo[2 * cell(r, c)];
                    video[2 * cell(r, c) + 1] = earlierVideo[2 * cell(r, c) + 1];
                    kept[cell(r, c)] = earlierKept[cell(r, c)];
                    mark(r, c);
                }
            break;
        case 6: { // what a renderer must never trust: controls, a half without its partner
            const Kept odd[] = {{U'\x1b', 1},   {U'\x9b', 1},   {U'\x07', 2},
                                {U'\u65E5', 2}, {U'\u65E5', 3}, {char32_t{0xD800}, 1},
                                {U'\u00FC', 7}, {0x110000, 1}};
            set(r0, c0, standIn(), attribute());
            kept[cell(r0, c0)] = odd[pick(0, sizeof odd / sizeof odd[0] - 1)];
            break;
        }
        default:
            earlierVideo = video;
            earlierKept = kept;
            break;
        }
        if (pick(0, 3) == 0) cursor = {pick(1, rows), pick(1, columns), pick(0, 2) != 0};
    }
};

std::string present(Image& image, Screens& s, const Caps& caps, bool fresh = false) {
    std::string out, scratch;
    if (image.clearFirst && caps.autowrapOff) out = "\x1b[?7l";
    table = &s.kept;
    render(image, s.video.data(), fresh ? platform::Damage{} : s.damage, s.cursor, caps, out,
           scratch, keptAt);
    table = nullptr;
    if (!fresh) s.damage.clear();
    return out;
}

bool printable(char32_t c) {
    return c >= 0x20 && !(c >= 0x7F && c < 0xA0) && !(c >= 0xD800 && c < 0xE000) && c <= 0x10FFFF;
}

// What cell (r, c) of the PC screen should look like, the view showing columns [from, end).
test::Look want(const Screens& s, int r, int c, int from, int end, const Caps& caps) {
    const std::uint8_t code = s.video[2 * Screens::cell(r, c)];
    const std::uint8_t attribute = s.video[2 * Screens::cell(r, c) + 1];
    const Kept k = s.kept[Screens::cell(r, c)];
    const test::Look asCell = test::expected(code, attribute, caps);
    if (!caps.utf8 || !printable(k.character)) return asCell;
    test::Look shown = test::expected('A', attribute, caps); // colours of a glyph
    shown.character = k.character;
    if (k.part == 1) return shown;
    if (k.part == 2 && c + 1 < end) {
        const Kept right = s.kept[Screens::cell(r, c + 1)];
        if (right.part != 3 || right.character != k.character) return asCell;
        shown.width = 2;
        return shown;
    }
    if (k.part == 3 && c > from) {
        const Kept left = s.kept[Screens::cell(r, c - 1)];
        if (left.part != 2 || left.character != k.character) return asCell;
        return test::rightHalfLook;
    }
    return asCell;
}

std::string compare(const Emulator& e, const Screens& s, const Image& image, const Caps& caps) {
    const int shownRows = std::min(rows, image.terminalRows);
    const int shownColumns = std::min(columns, image.terminalColumns);
    const int from = image.viewColumn, end = image.viewColumn + shownColumns;
    std::string report;
    int wrong = 0;
    for (int r = image.viewRow; r < image.viewRow + shownRows; ++r)
        for (int c = from; c < end; ++c) {
            const test::Look w = want(s, r, c, from, end, caps);
            const test::Look g = e.look(r - image.viewRow, c - from);
            if (w == g || wrong++ >= 4) continue;
            const Kept k = s.kept[Screens::cell(r, c)];
            char line[200];
            std::snprintf(line, sizeof line,
                          "row %d column %d (byte %02X, kept U+%04X part %d): want U+%04X width "
                          "%d fg %X bg %X, terminal shows U+%04X width %d fg %X bg %X\n",
                          r + 1, c + 1, s.video[2 * Screens::cell(r, c)],
                          static_cast<unsigned>(k.character), k.part,
                          static_cast<unsigned>(w.character), w.width, w.foreground, w.background,
                          static_cast<unsigned>(g.character), g.width, g.foreground, g.background);
            report += line;
        }
    return wrong == 0 ? "" : report + "terminal:\n" + e.text();
}

class KeptProperty : public ::testing::TestWithParam<Variant> {};

TEST_P(KeptProperty, TerminalShowsWhatIsKeptAfterEveryPresentation) {
    const Variant& v = GetParam();
    for (unsigned seed = 1; seed <= 8; ++seed) {
        Screens s(seed);
        Image image;
        resetImage(image, rows, columns, v.terminalRows, v.terminalColumns);
        Emulator incremental(v.terminalRows, v.terminalColumns);
        for (int step = 0; step < 150; ++step) {
            if (step > 0)
                for (int n = s.pick(1, 4); n > 0; --n) s.change();
            const std::string sent = present(image, s, v.caps);
            incremental.feed(sent);
            SCOPED_TRACE(testing::PrintToString(sent));
            if (image.cursorColumn >= 0) {
                ASSERT_EQ(image.cursorColumn, incremental.cursorColumn()) << "belief step " << step;
                ASSERT_EQ(image.cursorRow, incremental.cursorRow()) << "belief step " << step;
            }
            ASSERT_EQ(compare(incremental, s, image, v.caps), "")
                << v.name << " seed " << seed << " step " << step;
            if (s.cursor.visible) {
                ASSERT_EQ(incremental.cursorRow(), s.cursor.row - 1 - image.viewRow)
                    << v.name << " seed " << seed << " step " << step;
                ASSERT_EQ(incremental.cursorColumn(), s.cursor.column - 1 - image.viewColumn)
                    << v.name << " seed " << seed << " step " << step;
            }
            // The same frame painted from scratch looks the same.
            Image fresh;
            resetImage(fresh, rows, columns, v.terminalRows, v.terminalColumns);
            fresh.viewRow = image.viewRow;
            fresh.viewColumn = image.viewColumn;
            Emulator full(v.terminalRows, v.terminalColumns);
            full.feed(present(fresh, s, v.caps, true));
            ASSERT_EQ(fresh.viewColumn, image.viewColumn);
            ASSERT_EQ(full.text(), incremental.text())
                << v.name << " seed " << seed << " step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeptProperty, ::testing::ValuesIn(variants()),
                         [](const auto& p) { return std::string(p.param.name); });

// Rows of 'a' in attribute 0x07, presented once; then `edit` and a second presentation.
struct Once {
    Screens s{1};
    Image image;
    Emulator terminal{rows, columns};
    explicit Once(const Caps& caps) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) s.set(r, c, 'a', 0x07);
        resetImage(image, rows, columns, rows, columns);
        terminal.feed(present(image, s, caps));
    }
};

TEST(KeptRender, AWideGlyphMovesTheCursorTwoColumnsAndTheNextOneFollowsWithoutAMove) {
    const Caps caps = xterm();
    Once o(caps);
    // 日本 at columns 11-14, then ü at 15: the stand-ins never reach the terminal.
    const char32_t text[] = {U'\u65E5', U'\u672C'};
    for (int i = 0; i < 2; ++i) {
        o.s.set(4, 10 + 2 * i, '?', 0x07);
        o.s.set(4, 11 + 2 * i, '?', 0x07);
        o.s.kept[Screens::cell(4, 10 + 2 * i)] = {text[i], 2};
        o.s.kept[Screens::cell(4, 11 + 2 * i)] = {text[i], 3};
    }
    o.s.set(4, 14, '?', 0x07);
    o.s.kept[Screens::cell(4, 14)] = {U'\u00FC', 1};
    const std::string out = present(o.image, o.s, caps);
    EXPECT_EQ(out, "\x1b[5;11H\xE6\x97\xA5\xE6\x9C\xAC\xC3\xBC");
    o.terminal.feed(out);
    EXPECT_EQ(compare(o.terminal, o.s, o.image, caps), "");
    EXPECT_EQ(present(o.image, o.s, caps), "") << "nothing changed since";

    // A store into the right half of 本 takes the character away: both halves show their cells.
    o.s.set(4, 13, 'Z', 0x07);
    o.terminal.feed(present(o.image, o.s, caps));
    EXPECT_EQ(compare(o.terminal, o.s, o.image, caps), "");
    EXPECT_EQ(o.terminal.look(4, 12).character, U'?');
    EXPECT_EQ(o.terminal.look(4, 13).character, U'Z');
}

TEST(KeptRender, ATerminalWithoutUtf8ShowsTheStandIns) {
    Caps caps = xterm();
    caps.utf8 = false;
    Once o(caps);
    o.s.set(2, 0, '?', 0x07);
    o.s.set(2, 1, '?', 0x07);
    o.s.kept[Screens::cell(2, 0)] = {U'\u65E5', 2};
    o.s.kept[Screens::cell(2, 1)] = {U'\u65E5', 3};
    EXPECT_EQ(present(o.image, o.s, caps), "\x1b[3H??");
}

TEST(KeptRender, ControlCharactersNeverReachTheTerminal) {
    const Caps caps = xterm();
    for (const char32_t c : {U'\x1b', U'\x9b', U'\x7f', U'\r'}) {
        Once o(caps);
        o.s.set(0, 5, '#', 0x07);
        o.s.kept[Screens::cell(0, 5)] = {c, 1};
        EXPECT_EQ(present(o.image, o.s, caps), "\x1b[1;6H#") << static_cast<unsigned>(c);
    }
}

TEST(KeptRender, ScreensWithNothingKeptCostTheSameBytes) {
    // The lookup answering "nothing" everywhere changes no byte of what goes out.
    for (const Variant& v : variants()) {
        Screens a(3), b(3);
        Image withLookup, without;
        resetImage(withLookup, rows, columns, v.terminalRows, v.terminalColumns);
        resetImage(without, rows, columns, v.terminalRows, v.terminalColumns);
        for (int step = 0; step < 60; ++step) {
            for (int n = a.pick(1, 3), m = b.pick(1, 3); n > 0 && m > 0; --n, --m) {
                a.change();
                b.change();
            }
            std::fill(a.kept.begin(), a.kept.end(), Kept{});
            std::string out1, out2, scratch;
            table = &a.kept;
            render(withLookup, a.video.data(), a.damage, a.cursor, v.caps, out1, scratch, keptAt);
            render(without, b.video.data(), b.damage, b.cursor, v.caps, out2, scratch);
            table = nullptr;
            a.damage.clear();
            b.damage.clear();
            ASSERT_EQ(out1, out2) << v.name << " step " << step;
        }
    }
}

// A copy of the terminal kept beside the display (recordings, the screen left at exit) shows what
// is kept too, and sees a character written over another in the same stand-in byte.
TEST(KeptMirror, ShowsTheKeptCharactersAndTheirChanges) {
    emulator::powerCycle();
    ui::putText(3, 5, "日本 Ж", 0x1F);
    display::Mirror mirror(25, 80);
    Emulator e(25, 80);
    e.feed(mirror.update());
    EXPECT_EQ(e.look(2, 4).character, U'\u65E5');
    EXPECT_EQ(e.look(2, 4).width, 2);
    EXPECT_EQ(e.look(2, 6).character, U'\u672C');
    EXPECT_EQ(e.look(2, 9).character, U'\u0416');

    ui::putText(3, 5, "語", 0x1F); // the same bytes and colour as 日
    ui::putText(3, 10, "Я", 0x1F);
    e.feed(mirror.update());
    EXPECT_EQ(e.look(2, 4).character, U'\u8A9E');
    EXPECT_EQ(e.look(2, 9).character, U'\u042F');

    PUTTEXT("Z", 3, 8, 0x1F); // over 本's right half: its left half shows its byte
    e.feed(mirror.update());
    EXPECT_EQ(e.look(2, 6).character, U'\u2302');
    EXPECT_EQ(e.look(2, 7).character, U'Z');
    EXPECT_EQ(mirror.update(), "") << "nothing changed since";
    emulator::powerCycle();
}

} // namespace
