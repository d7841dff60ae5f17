// The widgets' text writer and display widths.
#include "text.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "pctext/cp437.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"
#include "platform/platform.hpp"
#include "widths.hpp"

namespace pctext::ui {

namespace {

bool within(const detail::CodeRange* table, std::size_t count, char32_t c) {
    const detail::CodeRange* end = table + count;
    const detail::CodeRange* r = std::upper_bound(
        table, end, c, [](char32_t v, const detail::CodeRange& x) { return v < x.first; });
    return r != table && c <= (r - 1)->last;
}

// Whether every byte of `text` is shown as itself, one cell each: ASCII but NUL (which shows as
// the stand-in). The controls show as the PC's glyphs of their codes, DEL as the stand-in that
// is its own byte. Eight (or four) bytes a step: the widgets' texts are mostly plain ASCII.
constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;

bool plainWord(std::uint64_t w) {
    return ((w | ((w - ones) & ~w)) & highs) == 0; // no high bit, no zero byte
}

bool plainBytes(std::string_view text) {
    const std::size_t n = text.size();
    const char* p = text.data();
    if (n >= 8) {
        std::uint64_t w;
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&w, p + i, 8);
            if (!plainWord(w)) return false;
        }
        std::memcpy(&w, p + n - 8, 8); // the last eight, overlapping the words before
        return plainWord(w);
    }
    if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        return plainWord(std::uint64_t{a} << 32 | b);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i] - 1) >= 0x7F) return false;
    return true;
}

} // namespace

int width(char32_t c) {
    if (c < 0x300) return 1; // the controls show as the PC's glyphs or as the stand-in
    // The two tables are disjoint; the wide characters start at U+1100.
    if (c >= 0x1100 && within(detail::doubleWidth, detail::doubleWidthCount, c)) return 2;
    return within(detail::zeroWidth, detail::zeroWidthCount, c) ? 0 : 1;
}

namespace detail {

Glyph glyphBeyondAscii(std::string_view text, codepage::Page page) {
    const cp437::Utf8Char u = cp437::decodeUtf8(text);
    if (u.status != cp437::Utf8Char::Ok) {
        // One stand-in for the bytes the decoder skips (all of a sequence cut off at the end).
        const std::size_t length = u.status == cp437::Utf8Char::Incomplete
                                       ? text.size()
                                       : std::max<std::size_t>(u.length, 1);
        return {length, 1, cp437::standIn, 0};
    }
    const char32_t c = u.character;
    if (c == 0) return {u.length, 1, cp437::standIn, 0}; // as cp437::fromUtf8 has it
    if (c < 0x20) return {u.length, 1, static_cast<std::uint8_t>(c), 0};
    if (const auto code = codepage::fromUnicode(page, c)) return {u.length, 1, *code, 0};
    // The C1 controls and DEL have no glyph to keep: the stand-in alone.
    if (c < 0xA0) return {u.length, 1, cp437::standIn, 0};
    const int w = ui::width(c);
    return {u.length, w, cp437::standIn, w == 0 ? 0 : c};
}

namespace {

std::uint16_t offsetOf(int row, int column) {
    return static_cast<std::uint16_t>(
        ((std::int64_t{row} - 1) * platform::videoColumns() + (column - 1)) * 2);
}

} // namespace

void putCells(int row, int column, const std::vector<Cell>& cells, std::uint8_t colour) {
    if (cells.empty()) return;
    std::string bytes(cells.size(), ' ');
    bool keeps = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        bytes[i] = static_cast<char>(cells[i].byte);
        keeps = keeps || cells[i].part != platform::Beside::None;
    }
    PUTTEXT(bytes, static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), colour);
    if (!keeps && !platform::anyBeside()) return;
    std::vector<platform::Beside> beside(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) beside[i] = {cells[i].character, cells[i].part};
    platform::keepBesideRun(offsetOf(row, column), beside.data(),
                            static_cast<std::uint32_t>(beside.size()));
}

void write(int row, std::int64_t column, std::string_view text, std::uint8_t colour, int left,
           int right) {
    right = std::min(right, static_cast<int>(platform::videoColumns()));
    left = std::max(left, 1);
    if (row < 1 || row > platform::visibleRows() || left > right || text.empty()) return;
    // In 64 bits: any column may come.
    std::int64_t at = column;
    if (at >= left && plainBytes(text)) {
        // The common case: one byte a cell, nothing to keep.
        if (at > right) return;
        const auto room = static_cast<std::size_t>(right - at + 1);
        PUTTEXT(std::string(text.substr(0, room)), static_cast<std::int16_t>(row),
                static_cast<std::int16_t>(at), colour);
        if (platform::anyBeside())
            platform::forgetBeside(offsetOf(row, static_cast<int>(at)),
                                   static_cast<std::uint32_t>(std::min(room, text.size())));
        return;
    }
    const codepage::Page page = codepage::screen();
    std::vector<Cell> cells;
    const std::int64_t start = std::max<std::int64_t>(at, left);
    while (!text.empty() && at <= right) {
        const Glyph g = glyphAt(text, page);
        text.remove_prefix(g.length);
        if (g.width == 0) continue;
        const std::int64_t last = at + g.width - 1;
        if (last < left) {
            at += g.width;
            continue;
        }
        if (at < left || last > right) {
            cells.push_back({' ', platform::Beside::None, 0}); // half a wide character: a blank
        } else if (g.width == 2) {
            cells.push_back({g.byte, platform::Beside::Left, g.kept});
            cells.push_back({g.byte, platform::Beside::Right, g.kept});
        } else {
            cells.push_back(
                {g.byte, g.kept != 0 ? platform::Beside::Narrow : platform::Beside::None, g.kept});
        }
        at += g.width;
    }
    if (start > right) return;
    putCells(row, static_cast<int>(start), cells, colour);
}

std::size_t fittingLength(std::string_view text, int columns) {
    const codepage::Page page = codepage::screen();
    std::size_t length = 0;
    int used = 0;
    while (length < text.size()) {
        const Glyph g = glyphAt(text.substr(length), page);
        if (used + g.width > columns) break;
        used += g.width;
        length += g.length;
    }
    return length;
}

} // namespace detail

int width(std::string_view text) {
    if (plainBytes(text)) return static_cast<int>(std::min<std::size_t>(text.size(), 1u << 30));
    const codepage::Page page = codepage::screen();
    std::int64_t cells = 0;
    while (!text.empty()) {
        const detail::Glyph g = detail::glyphAt(text, page);
        cells += g.width;
        text.remove_prefix(g.length);
    }
    return static_cast<int>(std::min<std::int64_t>(cells, 1 << 30));
}

std::string_view fit(std::string_view text, int columns) {
    return text.substr(0, detail::fittingLength(text, std::max(columns, 0)));
}

void putText(int row, int column, std::string_view text, std::uint8_t colour, int right) {
    detail::write(row, column, text, colour, 1, right);
}

} // namespace pctext::ui
