// The diff renderer: video memory to the bytes that bring a terminal up to date with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pctext/codepage.hpp"
#include "platform/platform.hpp"

namespace pctext::terminal {

enum class ColourMode : std::uint8_t {
    Mono,       // no colours: bold for bright, reverse for a coloured background
    Eight,      // 8 colours, bold for the bright foregrounds (the Linux console)
    Sixteen,    // the 16 standard colours (90-97 and 100-107 for the bright ones)
    Truecolour, // the PC's own palette as 24-bit colours
};

// What the terminal can do, from terminfo and the environment. Moves and erasures are written in
// their ANSI form; terminfo decides whether the terminal has them.
struct Caps {
    bool utf8 = true;
    ColourMode colour = ColourMode::Sixteen;
    bool blinkBright = false; // the blink bit as a bright background
    bool ech = false;         // erase characters, erased cells taking the background (bce)
    bool rep = false;         // repeat the preceding character
    bool hpa = false;         // column address on the same row
    bool relative = true;     // cursor forward and back (CUF, CUB, BS)
    bool autowrapOff = false; // autowrap is off: writing the last column leaves the cursor there
    bool sync = false;        // synchronized output (DEC mode 2026) was answered
    std::string hideCursor = "\x1b[?25l";
    std::string showCursor = "\x1b[?25h";
};

// The smallest terminal that shows a view of the PC screen; below it, a notice of the size.
inline constexpr int minimumColumns = 40, minimumRows = 10;

// The copy of what the terminal shows, kept between presentations.
struct Image {
    int rows = 0, columns = 0;                 // the PC screen
    int terminalRows = 0, terminalColumns = 0; // the terminal
    std::vector<std::uint8_t> cells;           // rows x columns cells as video memory holds them
    std::vector<std::uint8_t> rowKnown;        // 0: the row's cells on the terminal are unknown
    bool viewKnown = false; // every row of the view is known: only stored rows need a look
    std::vector<std::uint8_t> wrapped; // a screen larger than the segment, read as it wraps
    // The view: the PC cell (0-based) shown at the view's top left, and where on the terminal
    // that is (not 0 only when the terminal is larger and the screen is centred).
    int viewRow = 0, viewColumn = 0;
    int viewRows = 0, viewColumns = 0; // the view's size at the last presentation
    // What the last presentation that drew anything drew (first row, last row, first column,
    // last column): after a resize the view keeps that in sight.
    int lastDrawn[4] = {0, -1, 0, -1};
    int placeRow = 0, placeColumn = 0;
    bool centred = false;                  // PCTEXT_PLACE=centre (kept by resetImage)
    int cursorRow = -1, cursorColumn = -1; // on the terminal, 0-based; -1 unknown
    int cursorShown = -1;                  // -1 unknown, 0 hidden, 1 shown
    int pen = -1;                          // attribute in effect; -1 unknown, -2 default
    bool clearFirst = true;                // the next presentation starts with a clear
    bool noticeShown = false;              // the too-small notice is on the terminal
    // The code page to show the cells in (the caller sets it) and the one the terminal shows
    // them in: when they differ every row is written again.
    codepage::Page page = codepage::Page::Cp437;
    codepage::Page pageShown = codepage::Page::Cp437;
    // Per cell, the character the terminal shows in place of the cell's byte (platform::Beside):
    // its code | part << 24, 0 for none; and per row, whether any of its cells has one.
    std::vector<std::uint32_t> kept;
    std::vector<std::uint8_t> rowKept;
    int keptRows = 0; // rows with rowKept set
};

// Sets the sizes and forgets everything the terminal shows: the next presentation repaints all.
// The placement follows `centred`.
void resetImage(Image& image, int rows, int columns, int terminalRows, int terminalColumns);

struct CursorState {
    int row, column; // 1-based, as the BIOS keeps them
    bool visible;
};

struct Frame {
    std::size_t cells = 0; // cells written
    bool moved = false;    // the cursor moved across the screen while drawing
};

// The character kept beside the cell at byte `offset` of the segment shown (platform::beside).
using KeptAt = platform::Beside (*)(std::uint16_t offset);

// The video segment: a screen of more cells than it holds wraps around within it.
inline constexpr std::size_t segmentBytes = 65536;

// Appends to `out` what brings the terminal from `image` to `video` (rows x columns cells,
// character then attribute, in a segment of segmentBytes at most) with the cursor as given, and
// updates `image`. `damage` says what was stored into video memory since the image was last
// brought up to date: of the rows the terminal already shows, only those are compared with it,
// and only within the columns stored. A terminal smaller than the PC screen shows a view of it
// (see pctext/display.hpp), which keeps the stored cells in sight; one below the minimum shows a
// notice.
//
// `kept` (none: nullptr) gives the characters kept beside the cells, which a UTF-8 terminal
// shows in place of the cells' bytes: a wide one as one glyph of the terminal's own width at its
// left half, its right half writing nothing (the terminal's cursor moves two columns). A wide
// character with a half outside the view, a control character, or a half without its partner
// shows the cells' bytes instead, as a terminal without UTF-8 shows every cell. A change of what
// is kept must be noted in `damage` as a store is.
Frame render(Image& image, const std::uint8_t* video, const platform::Damage& damage,
             const CursorState& cursor, const Caps& caps, std::string& out, std::string& scratch,
             KeptAt kept = nullptr);

// Does the terminal show (a view of) the PC screen, rather than the notice of its size?
inline bool showsScreen(const Image& image) {
    return image.terminalRows >= minimumRows && image.terminalColumns >= minimumColumns;
}

// The view's origin on one axis: `origin` moved as little as possible so that `size` cells
// from it hold the span [first, last] of cells drawn since the last presentation (none when
// first > last; of a span longer than the view, a part), and then the cursor (`cursor` < 0:
// none), which wins; within 0 .. total - size.
int fitView(int origin, int size, int total, int first, int last, int cursor);

// The notice's text wrapped at word ends to `width` columns (longer words cut), a line each.
std::vector<std::string> wrap(const std::string& text, int width);

// The bytes of `code` under `page` on this terminal: UTF-8, or the ASCII fallback.
std::string_view glyph(std::uint8_t code, bool utf8, codepage::Page page);
// The same for all 256 codes at once, made on first use: what the renderer looks up per cell.
struct GlyphTable {
    std::string_view bytes[256];
};
const GlyphTable& glyphTable(codepage::Page page, bool utf8);
// Blanks: codes 0, 32 and 255.
inline bool blank(std::uint8_t code) {
    return code == 0 || code == 32 || code == 255;
}

// The one writer of escape sequences: a few bytes built in place, in a fixed buffer (no heap), so
// that a sequence can be measured before it is chosen.
struct Escape {
    char bytes[64];
    std::size_t size = 0;
    void add(char c) { bytes[size++] = c; }
    void add(std::string_view s) {
        for (const char c : s) add(c);
    }
    void number(unsigned v) {
        char digits[12];
        std::size_t n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (n) add(digits[--n]);
    }
    // ESC [ n final, with n left out when it is 1.
    void csi(int n, char final) {
        add('\x1b');
        add('[');
        if (n != 1) number(static_cast<unsigned>(n));
        add(final);
    }
    std::string_view view() const { return {bytes, size}; }
};

// One SGR sequence taking the terminal's attribute from `from` (-1 unknown, -2 the terminal's
// default) to PC attribute `to`, into `e`; nothing when they already agree.
void sgr(Escape& e, int from, std::uint8_t to, const Caps& caps);
// The attribute to give a cell where the pen is `pen` (-1 unknown, -2 default): a blank shows
// only its background (and the bright background of the blink bit where that is how blink
// shows), so it keeps the pen's foreground and blink where it can and needs no change for them.
inline int attributeFor(std::uint8_t code, std::uint8_t attribute, int pen, const Caps& caps) {
    if (!blank(code) || pen < 0) return attribute;
    const int background = caps.blinkBright ? 0xF0 : 0x70;
    return (pen & ~background & 0xFF) | (attribute & background);
}
// The ANSI colour number (0-7) of a PC colour number (0-7): red and blue bits swap.
inline int ansiColour(int pc) {
    return (pc & 2) | (pc & 1) << 2 | (pc & 4) >> 2;
}

} // namespace pctext::terminal
