#include "vterm_screen.hpp"

#include <cstdio>
#include <vterm.h>

#include "pctext/cp437.hpp"

namespace pctext::terminal::test {

namespace {

int onTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* e = static_cast<Emulator*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) e->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) e->alternate_ = value->boolean != 0;
    return 1;
}

const VTermScreenCallbacks callbacks = {nullptr, nullptr, nullptr, onTermProp,
                                        nullptr, nullptr, nullptr, nullptr};

std::uint32_t colourOf(const VTermColor& c) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return 0x2000000;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return 0x1000000u | static_cast<std::uint32_t>(c.rgb.red) << 16 |
           static_cast<std::uint32_t>(c.rgb.green) << 8 | c.rgb.blue;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

Emulator::Emulator(int rows, int columns) : rows_(rows), columns_(columns) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
}

Emulator::~Emulator() {
    vterm_free(vt_);
}

void Emulator::feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

std::string Emulator::answers() {
    std::string out;
    char buffer[256];
    for (std::size_t n; (n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    return out;
}

Look Emulator::look(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    Look l{};
    l.character = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    l.background = colourOf(cell.bg);
    l.reverse = cell.attrs.reverse;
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
        for (int c = 0; c < columns_; ++c) appendUtf8(out, look(r, c).character);
        out += '\n';
    }
    return out;
}

Look expected(std::uint8_t code, std::uint8_t attribute, const Caps& caps) {
    Look l{};
    const int fg = attribute & 15, bg = (attribute >> 4) & 7;
    const bool blinkBit = attribute & 0x80;
    const bool brightBackground = caps.blinkBright && blinkBit;
    switch (caps.colour) {
    case ColourMode::Mono:
        l.foreground = l.background = 0x2000000;
        l.bold = fg & 8;
        l.reverse = bg != 0;
        l.blink = blinkBit;
        break;
    case ColourMode::Eight:
        l.foreground = static_cast<std::uint32_t>(ansiColour(fg & 7));
        l.bold = fg & 8;
        l.background = static_cast<std::uint32_t>(ansiColour(bg));
        l.blink = blinkBit;
        break;
    case ColourMode::Sixteen:
        l.foreground = static_cast<std::uint32_t>(ansiColour(fg & 7) + (fg & 8));
        l.background = static_cast<std::uint32_t>(ansiColour(bg) + (brightBackground ? 8 : 0));
        l.blink = blinkBit && !caps.blinkBright;
        break;
    case ColourMode::Truecolour:
        l.foreground = 0x1000000u | pcColour(fg);
        l.background = 0x1000000u | pcColour(bg + (brightBackground ? 8 : 0));
        l.blink = blinkBit && !caps.blinkBright;
        break;
    }
    if (blank(code)) {
        const Look b{U' ', 0, l.background, false, false, l.reverse};
        return b;
    }
    const std::string_view g = glyph(code, caps.utf8);
    l.character = caps.utf8 ? cp437::toUnicode(code) : static_cast<char32_t>(g[0]);
    return l;
}

std::string dump(const std::uint8_t* video, int rows, int columns) {
    std::string out;
    char hex[4];
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) out += cp437::toUtf8(video[2 * (r * columns + c)]);
        out += '\n';
        for (int c = 0; c < columns; ++c) {
            std::snprintf(hex, sizeof hex, "%02X", video[2 * (r * columns + c) + 1]);
            out += hex;
        }
        out += '\n';
    }
    return out;
}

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
            if (shown++ < 5) {
                char line[200];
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
