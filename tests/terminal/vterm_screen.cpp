/*
 * Wraps a libvterm terminal so that tests can feed it output bytes and compare its grid, cell by
 * cell, with PC video memory. Bytes go in through feed(), libvterm updates its screen and calls
 * back into the Emulator for cursor visibility and the alternate screen, and look() then reduces a
 * cell to a Look. On the other side expected() derives a Look from a code and attribute by way of
 * the PC tables. compare() joins the two with Look's equality, so both must encode colours and
 * blanks in the same way.
 */
#include "vterm_screen.hpp"

#include <cstdio>
#include <vterm.h>

namespace pctext::terminal::test {

namespace {

// libvterm passes back the pointer given to vterm_screen_set_callbacks, here the Emulator.
// Properties other than these two leave it unchanged, and 1 tells libvterm that the change was
// accepted.
int onTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* e = static_cast<Emulator*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) e->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) e->alternate_ = value->boolean != 0;
    return 1;
}

// The initialiser is positional: onTermProp has to stay in the fourth slot, the one for terminal
// properties. A null slot means that event is not reported.
const VTermScreenCallbacks callbacks = {nullptr, nullptr, nullptr, onTermProp,
                                        nullptr, nullptr, nullptr, nullptr};

// Puts three kinds of colour into one number without overlap: 0x2000000 for the default, 0 to 255
// for a palette index, 0x1000000 | RGB for a direct colour. Red AA, green 55, blue 00 gives
// 0x1AA5500. The default is tested first because libvterm marks it with a flag on top of an
// indexed or RGB value, which would otherwise be returned.
std::uint32_t colourOf(const VTermColor& c) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return 0x2000000;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return 0x1000000u | static_cast<std::uint32_t>(c.rgb.red) << 16 |
           static_cast<std::uint32_t>(c.rgb.green) << 8 | c.rgb.blue;
}

// The lead byte carries the top bits and each following byte six more: U+2302 becomes E2 8C 82.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

Emulator::Emulator(int rows, int columns) : rows_(rows), columns_(columns) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // Has to come before any input: without an alternate buffer libvterm's screen does not carry
    // out the switch, and alternate_ would stay false.
    vterm_screen_enable_altscreen(screen_, 1);
    // libvterm keeps this pointer, so the Emulator must stay at the same address for as long as
    // vt_ lives.
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
}

Emulator::~Emulator() {
    // This also frees the screen and state obtained from vt_, so screen_ needs no release of its
    // own.
    vterm_free(vt_);
}

// The parser's state stays in vt_ between calls, so an escape sequence may be split across two of
// them.
void Emulator::feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

std::string Emulator::answers() {
    std::string out;
    char buffer[256];
    // Reading removes the bytes from libvterm's output buffer, so the loop runs until it is empty
    // and a second call returns nothing until the terminal answers again.
    for (std::size_t n; (n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    return out;
}

Look Emulator::look(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    // libvterm stores this value in the cell after a wide character. The fixed Look is returned
    // whatever the cell's colours, so right halves equal each other and nothing expected() gives.
    if (cell.chars[0] == 0xFFFFFFFFu) return rightHalfLook;
    Look l{};
    // A cell that was never written holds 0 and counts as a space. Only the first character is
    // read; combining marks after it are not compared.
    l.character = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    l.width = cell.width;
    l.background = colourOf(cell.bg);
    l.reverse = cell.attrs.reverse;
    // The no-break space, the glyph of code 255, is folded into a plain space. The foreground,
    // bold and blink of a blank stay zero, as in expected(), while background and reverse are
    // already set because they remain visible.
    if (l.character == U' ' || l.character == U'\u00A0') {
        l.character = U' ';
        return l; // a blank shows its background alone
    }
    l.foreground = colourOf(cell.fg);
    l.bold = cell.attrs.bold;
    l.blink = cell.attrs.blink;
    return l;
}

int Emulator::cursorRow() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p.row;
}

int Emulator::cursorColumn() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p.col;
}

std::string Emulator::text() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) {
        // The right half of a wide character is skipped, since its left half has already been
        // written and 0xFFFFFFFF is no code point.
        for (int c = 0; c < columns_; ++c)
            if (const char32_t ch = look(r, c).character; ch != rightHalf) appendUtf8(out, ch);
        out += '\n';
    }
    return out;
}

// ---- The PC's own tables, written out here so that the expectations owe nothing to the code
// under test ----------------------------------------------------------------------------------

// clang-format off
const char32_t pcGlyphs[256] = {
    // 0-31: a blank, then the glyphs the ROM font draws for the control codes
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    // 32-126: ASCII; 127: the house
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    // 128-175: accented letters, currency, punctuation
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 176-223: shades, lines and blocks
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 224-255: Greek and mathematics; 255 the no-break space
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// What a terminal without UTF-8 shows: the nearest ASCII character, frames as + - |.
const char asciiGlyphs[257] =
    " oov***.#o#mfdd*"                   // 0-15
    "><|!PS_|^v><L-^v"                   // 16-31
    " !\"#$%&'()*+,-./0123456789:;<=>?"  // 32-63
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"  // 64-95
    "`abcdefghijklmnopqrstuvwxyz{|}~^"   // 96-127
    "CueaaaaceeeiiiAA" "EaAooouuyOUcLYPf" "aiounNao?--%%!<>" // 128-175
    ".:#|++++++|+++++" "++++-++++++++-++" "+++++++++++#####" // 176-223
    "aBGpSsutFTOd8pen" "=+><()/~o..vn2# ";                   // 224-255
// clang-format on

// The PC's 16 colours as 0xRRGGBB: 0xAA in each channel a dark colour has, 0x55 added to every
// channel of the bright ones, and brown's green at 0x55.
const std::uint32_t pcPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// The ANSI colour numbers of PC colours 0-7 (black, blue, green, cyan, red, magenta, brown,
// grey): the PC counts blue-green-red, ANSI red-green-blue.
const int ansiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Splits the attribute into foreground (bits 0-3), background (bits 4-6) and bit 7, which means
// blink or a bright background. Attribute 0x1E is foreground 14 on background 1: indices 11 on 4
// with sixteen colours, 0x1FFFF55 on 0x10000AA in truecolour.
Look expected(std::uint8_t code, std::uint8_t attribute, const Caps& caps) {
    Look l{};
    const int fg = attribute & 15, bg = (attribute >> 4) & 7;
    const bool blinkBit = attribute & 0x80;
    // Used by the sixteen-colour and truecolour cases only; the other two have no bright
    // background, so there bit 7 stays blink whatever caps.blinkBright says.
    const bool brightBackground = caps.blinkBright && blinkBit;
    switch (caps.colour) {
    case ColourMode::Mono:
        // Without colour, any background other than black turns into reverse video: 0x70 gives
        // reverse without bold, 0x0F bold without reverse.
        l.foreground = l.background = 0x2000000;
        l.bold = fg & 8;
        l.reverse = bg != 0;
        l.blink = blinkBit;
        break;
    case ColourMode::Eight:
        l.foreground = static_cast<std::uint32_t>(ansiOfPc[fg & 7]);
        // Eight colours have no bright half, so the intensity bit appears as bold: foreground 9 is
        // index 4 in bold, where sixteen colours give index 12.
        l.bold = fg & 8;
        l.background = static_cast<std::uint32_t>(ansiOfPc[bg]);
        l.blink = blinkBit;
        break;
    case ColourMode::Sixteen:
        l.foreground = static_cast<std::uint32_t>(ansiOfPc[fg & 7] + (fg & 8));
        l.background = static_cast<std::uint32_t>(ansiOfPc[bg] + (brightBackground ? 8 : 0));
        l.blink = blinkBit && !caps.blinkBright;
        break;
    case ColourMode::Truecolour:
        // pcPalette is indexed by the PC's own number, so ansiOfPc plays no part here.
        l.foreground = 0x1000000u | pcPalette[fg];
        l.background = 0x1000000u | pcPalette[bg + (brightBackground ? 8 : 0)];
        l.blink = blinkBit && !caps.blinkBright;
        break;
    }
    // Codes 0, 32 and 255 show nothing but their background.
    if (code == 0 || code == 32 || code == 255) {
        // Must leave the same fields at zero as look() does for a blank, or equal-looking cells
        // would be reported as different.
        const Look b{U' ', 0, l.background, false, false, l.reverse};
        return b;
    }
    l.character = caps.utf8 ? pcGlyphs[code] : static_cast<char32_t>(asciiGlyphs[code]);
    return l;
}

std::string dump(const std::uint8_t* video, int rows, int columns) {
    std::string out;
    char hex[4];
    for (int r = 0; r < rows; ++r) {
        // A cell takes two bytes, code then attribute, row after row: with 80 columns, row 1
        // column 2 has its code at offset 164 and its attribute at 165.
        for (int c = 0; c < columns; ++c) appendUtf8(out, pcGlyphs[video[2 * (r * columns + c)]]);
        out += '\n';
        for (int c = 0; c < columns; ++c) {
            std::snprintf(hex, sizeof hex, "%02X", video[2 * (r * columns + c) + 1]);
            out += hex;
        }
        out += '\n';
    }
    return out;
}

// The video buffer must hold 2 * rows * columns bytes, and rows and columns should match the
// emulator's grid, since both sides are read at the same position.
std::string compare(const Emulator& e, const std::uint8_t* video, int rows, int columns,
                    const Caps& caps) {
    std::string report;
    int shown = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::uint8_t code = video[2 * (r * columns + c)];
            const std::uint8_t attribute = video[2 * (r * columns + c) + 1];
            const Look want = expected(code, attribute, caps);
            const Look got = e.look(r, c);
            if (want == got) continue;
            // Every mismatch is counted but only the first five are described, so a wholly wrong
            // screen still gives a short report.
            if (shown++ < 5) {
                char line[200];
                // Rows and columns are printed from 1, though look() counts from 0. The cell is
                // printed attribute first: 1E41 is code 41 with attribute 1E. Colours appear in
                // colourOf's encoding, so 2000000 means the default.
                std::snprintf(line, sizeof line,
                              "row %d column %d (cell %02X%02X): want U+%04X fg %X bg %X b%d k%d "
                              "r%d, terminal shows U+%04X fg %X bg %X b%d k%d r%d\n",
                              r + 1, c + 1, attribute, code, static_cast<unsigned>(want.character),
                              want.foreground, want.background, want.bold, want.blink, want.reverse,
                              static_cast<unsigned>(got.character), got.foreground, got.background,
                              got.bold, got.blink, got.reverse);
                report += line;
            }
        }
    }
    if (shown == 0) return {};
    return report + "video memory:\n" + dump(video, rows, columns) + "terminal:\n" + e.text();
}

} // namespace pctext::terminal::test
