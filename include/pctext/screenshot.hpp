// pctext/screenshot.hpp: pictures of the emulated PC's screen (library pctext_screenshot, CMake
// target pctext::screenshot).
//
// A Snapshot holds the visible cells and the kind of display that shows them. It renders as
//   .png   the screen as the display showed it, drawn with the PC ROM fonts of Debian's fonts-pc
//          package through FreeType (monochrome rendering at one pixel per 100 font units):
//          Px_IBM_VGA9.ttf (9 x 16 cells, 720 x 400 for 80 x 25) for VGA and EGA-class screens,
//          Px_IBM_MDA.ttf (9 x 14) for monochrome adapters, Px_IBM_CGA.ttf (8 x 8) for the CGA;
//   .txt   UTF-8 text, one line per row with a newline, trailing blanks kept (as
//          emulator::screenText());
//   .ans   the same text with 24-bit ANSI colour sequences, for cat in a terminal; every row ends
//          with a reset (ESC [0m) before its newline;
//   .html  a self-contained page with the screen in a monospace font, in the same colours.
// Blink is drawn steady everywhere: a blinking cell shows its character in its foreground colour.
//
// A character kept beside a cell (one the widget layer wrote where the code page has none) shows
// in place of the cell's byte in every format, for as long as the cell holds what was written
// with it: in the text formats as itself (a wide one once, for its two cells), in PNG pictures
// with the glyphs of GNU Unifont (8 x 16 for a narrow character, 16 x 16 for a wide one; the
// Debian package unifont, read from its unifont.hex when a picture needs them; GPL-2+, never
// built into pctext). A character that cannot be shown (a control character, a half of a wide
// one without the other, one that Unifont lacks in a picture) shows the cell's byte instead.
//
// Errors (an unknown extension, a file that cannot be written, a missing or incomplete font) throw
// screenshot::Error with a message of one line; nothing is written then.
#pragma once

// Single-threaded: call pctext from one thread only (its signal handlers touch only the terminal).
#if __cplusplus < 202002L
#error "pctext needs C++20 (compile with -std=c++20 or later; pkg-config pctext++ gives the flag)"
#endif

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pctext/codepage.hpp"

namespace pctext::screenshot {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How a display shows the cells: its font and its colours.
enum class Display : std::uint8_t {
    // The 16-colour palette with the 9 x 16 font: EGA and VGA in colour, MCGA (classes 5, 7, 9,
    // 10).
    Vga,
    // The 16-colour palette with the 8 x 8 font (class 3).
    Cga,
    // Green shades with the 9 x 14 font and the monochrome display adapter's attribute rules: the
    // adapters in a monochrome text mode at the monochrome port (classes 1, 2, 4, 6).
    Monochrome,
    // The 16-colour palette summed to grey (30% red, 59% green, 11% blue, as the VGA BIOS does for
    // an analog monochrome display) with the 9 x 16 font: analog monochrome displays on the colour
    // port, which run a colour text mode (classes 8 and 11).
    Grey,
};

// The display for an adapter class (1 to 11); any other class counts as VGA.
Display displayForClass(std::uint16_t adapterClass);
// The display for a preset name of the emulated PC (emulator::presets()); nullopt for an unknown
// name.
std::optional<Display> displayForPreset(std::string_view name);

// A character kept beside a cell: part 0 none (the cell shows its byte), 1 a narrow character,
// 2 the left half of a wide one, 3 its right half (which shows the glyph's right half).
struct Kept {
    char32_t character = 0;
    std::uint8_t part = 0;
    friend bool operator==(const Kept&, const Kept&) = default;
};

struct Snapshot {
    int rows = 0;
    int columns = 0;
    std::vector<std::uint16_t>
        cells; // rows x columns, row after row: character low, attribute high
    Display display = Display::Vga;
    // What the bytes show as: every format draws the page's characters (the PNG pictures the
    // same fonts' glyphs of them, which hold every page's letters).
    codepage::Page page = codepage::Page::Cp437;
    // The characters kept beside the cells: rows x columns, as `cells`, or empty when none is.
    std::vector<Kept> kept;
    // The text cursor: 1-based cell, drawn in PNG pictures only when visible (and on the screen).
    int cursorRow = 0;
    int cursorColumn = 0;
    bool cursorVisible = false;

    // The cell at a 1-based row and column; outside 1-rows or 1-columns (or for more cells than
    // the snapshot holds) it throws std::out_of_range.
    std::uint16_t at(int row, int column) const;
    // What the cell at a 1-based row and column shows in place of its byte: the kept character
    // when it can be shown (a printable character; a wide one only with both halves in place,
    // and the left one at a column short of the last), else part 0. Outside the screen, as at().
    Kept shown(int row, int column) const;
    // What the cell shows, as UTF-8: its shown kept character (nothing for the right half of a
    // wide one), else its byte's character on the snapshot's page (code 0 a blank).
    std::string textAt(int row, int column) const;
};

// The scan lines (0 at the top of a cell) that the text cursor covers, as the adapters' BIOS
// sets them up for their text modes: lines 13-14 of 16 (VGA, EGA-class and grey displays), 11-12
// of 14 (monochrome), 6-7 of 8 (CGA). It takes the foreground colour of the cell under it.
struct CursorLines {
    int first;
    int last;
};
CursorLines cursorLines(Display display);

// The emulated PC's visible screen now (emulator::rows() x emulator::columns() cells of the
// displayed segment), its cursor, the screen's code page and what is kept beside the cells (as
// emulator::shown() gives it). The display follows the adapter class
// that detection found; before detection has run, the class that the described adapter will be
// detected as (the matching preset's class, else 1 for the monochrome port and 7 for the colour
// port).
Snapshot capture();

// ---- Colours ------------------------------------------------------------------------------------

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The 16 colours of the PC: 0 black 000000, 1 blue 0000AA, ..., 6 brown AA5500, 7 light grey
// AAAAAA, 8 dark grey 555555, ..., 15 white FFFFFF.
const std::array<Rgb, 16>& palette();

// Monochrome shades: the green of the palette's colours 2 and 10 on black.
inline constexpr Rgb monoOff{0x00, 0x00, 0x00};
inline constexpr Rgb monoNormal{0x00, 0xAA, 0x00};
inline constexpr Rgb monoBright{0x55, 0xFF, 0x55};
// The scan line of the 14 of a monochrome cell (0 at the top) that carries the underline.
inline constexpr int monoUnderlineLine = 12;

// What a cell of an attribute looks like on a display: its glyph's colour, its background and
// whether it is underlined.
// Colour displays: foreground bits 0-3, background bits 4-6, bit 7 (blink) ignored.
// Monochrome rules, in this order:
//   background 7 (attribute AND 0x70 is 0x70): reverse video, a black glyph on normal green,
//     whatever the foreground and bit 3;
//   foreground 0 (attribute AND 7 is 0): nothing shows (so 0x00, 0x08, 0x80, 0x88 are invisible);
//   otherwise the glyph is normal green, bright with bit 3, on black (backgrounds 1 to 6 show as
//     black), and foreground 1 or 9 on background 0 is underlined.
struct Look {
    Rgb foreground;
    Rgb background;
    bool underline = false;
    friend bool operator==(const Look&, const Look&) = default;
};
Look look(std::uint8_t attribute, Display display);

// ---- GNU Unifont
// ---------------------------------------------------------------------------------

// One glyph of Unifont: 16 rows, bit 15 - x lit for pixel x (x < 8 of a narrow glyph, < 16 of a
// wide one).
struct UnifontGlyph {
    bool wide = false;
    std::array<std::uint16_t, 16> rows{};
    friend bool operator==(const UnifontGlyph&, const UnifontGlyph&) = default;
};
// Unifont's .hex form, a line "XXXX:" per character (its code in 4 to 6 hex digits, then 32 hex
// digits for a narrow glyph or 64 for a wide one): calls `take` with each glyph for which
// `wanted` is true. Lines of another form are skipped.
void readUnifont(std::string_view hex, bool (*wanted)(char32_t, void*), void* context,
                 void (*take)(char32_t, const UnifontGlyph&, void*));
// Is pixel (x, y) of a kept character lit, its glyph drawn into cells of width x height pixels
// (x from 0 to twice the width for a wide character, which covers two cells)? A narrow glyph takes
// a cell's first 8 columns, as the adapters place their own; a wide one is centred in its two
// cells; a glyph of the other width is halved or centred to fit. A cell shorter than 16 rows
// loses rows at the top and bottom down to 12, and below that pairs of rows are merged.
bool unifontLit(const UnifontGlyph& glyph, bool wide, int width, int height, int x, int y);

// ---- Formats ------------------------------------------------------------------------------------

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // width x height pixels, 3 bytes each, row after row
    Rgb pixel(int x, int y) const;
};

// The folder that holds Px_IBM_VGA9.ttf, Px_IBM_MDA.ttf and Px_IBM_CGA.ttf (found when pctext was
// built, normally /usr/share/fonts/pc).
std::filesystem::path defaultFontDirectory();
// Unifont's unifont.hex (found when pctext was built, normally /usr/share/unifont/unifont.hex).
// A picture that shows kept characters reads it (an Error when it cannot).
std::filesystem::path unifontFile();

// The glyphs of a display's font for a code page: one lit (1) or unlit (0) byte per pixel of each
// of the 256 codes, code after code, row after row (code 0 all unlit). The PNG pictures draw
// these, and the web build's glyph atlas is made from them.
struct Glyphs {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> masks; // 256 x height x width
    bool lit(std::uint8_t code, int x, int y) const;
};
Glyphs glyphs(Display display, codepage::Page page = codepage::Page::Cp437,
              const std::filesystem::path& fontDirectory = defaultFontDirectory());

// The screen drawn pixel by pixel. Every code 1 to 255 must have its glyph in the font (through
// the snapshot's code page's Unicode table), else Error; code 0 draws as a blank.
Image render(const Snapshot& snapshot,
             const std::filesystem::path& fontDirectory = defaultFontDirectory());
// The rendered screen as the bytes of a PNG file (8-bit RGB).
std::string png(const Snapshot& snapshot,
                const std::filesystem::path& fontDirectory = defaultFontDirectory());
std::string text(const Snapshot& snapshot);
std::string ansi(const Snapshot& snapshot);
std::string html(const Snapshot& snapshot);

// Writes the snapshot in the format that the file's extension names (.png, .txt, .ans, .html,
// in any letter case). An unknown extension or a file that cannot be written throws Error.
void write(const Snapshot& snapshot, const std::filesystem::path& file,
           const std::filesystem::path& fontDirectory = defaultFontDirectory());

} // namespace pctext::screenshot
