// GNU Unifont's glyphs for the characters kept beside the cells: its .hex form read, and a glyph
// fitted to the cells of a display's font.
#include "pctext/screenshot.hpp"

namespace pctext::screenshot {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The number that the hex digits of `s` spell, or -1 when one is not a hex digit.
long hexNumber(std::string_view s) {
    long n = 0;
    for (const char c : s) {
        const int d = hexDigit(c);
        if (d < 0) return -1;
        n = n * 16 + d;
    }
    return n;
}

} // namespace

void readUnifont(std::string_view hex, bool (*wanted)(char32_t, void*), void* context,
                 void (*take)(char32_t, const UnifontGlyph&, void*)) {
    while (!hex.empty()) {
        std::size_t end = hex.find('\n');
        if (end == std::string_view::npos) end = hex.size();
        std::string_view line = hex.substr(0, end);
        hex.remove_prefix(end == hex.size() ? end : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t colon = line.find(':');
        if (colon < 4 || colon > 6) continue;
        const long code = hexNumber(line.substr(0, colon));
        const std::string_view bits = line.substr(colon + 1);
        if (code < 0 || code > 0x10FFFF || (bits.size() != 32 && bits.size() != 64)) continue;
        const auto character = static_cast<char32_t>(code);
        if (!wanted(character, context)) continue;
        UnifontGlyph g;
        g.wide = bits.size() == 64;
        const std::size_t digits = g.wide ? 4 : 2;
        bool good = true;
        for (std::size_t y = 0; y < 16 && good; ++y) {
            const long row = hexNumber(bits.substr(y * digits, digits));
            good = row >= 0;
            g.rows[y] = static_cast<std::uint16_t>(g.wide ? row : row << 8);
        }
        if (good) take(character, g, context);
    }
}

bool unifontLit(const UnifontGlyph& glyph, bool wide, int width, int height, int x, int y) {
    if (width <= 0 || height <= 0 || y < 0 || y >= height) return false;
    // The glyph's columns that pixel x shows: one, or two merged for a wide glyph in one cell.
    int first = 0, last = 0;
    if (!wide && glyph.wide) {
        if (x < 0 || x >= 8) return false;
        first = 2 * x;
        last = first + 1;
    } else {
        const int span = wide ? 2 * width : width;
        const int glyphWidth = glyph.wide ? 16 : 8;
        const int offset = wide ? (span - glyphWidth) / 2 : 0;
        first = last = x - offset;
        if (first < 0 || first >= glyphWidth) return false;
    }
    // The glyph's rows that scan line y shows.
    int top = 0, bottom = 0;
    if (height >= 12) {
        top = bottom = y + (16 - height) / 2;
        if (top < 0 || top >= 16) return false;
    } else {
        top = y * 16 / height;
        bottom = (y + 1) * 16 / height - 1;
    }
    for (int r = top; r <= bottom; ++r)
        for (int c = first; c <= last; ++c)
            if ((glyph.rows[static_cast<std::size_t>(r)] >> (15 - c) & 1) != 0) return true;
    return false;
}

} // namespace pctext::screenshot
