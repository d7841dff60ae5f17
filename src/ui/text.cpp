// The widgets' text writer and display widths.
#include "text.hpp"

#include <algorithm>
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

bool printableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

} // namespace

int width(char32_t c) {
    if (c < 0x300) return 1; // the controls show as the PC's glyphs or as the stand-in
    if (within(detail::zeroWidth, detail::zeroWidthCount, c)) return 0;
    return within(detail::doubleWidth, detail::doubleWidthCount, c) ? 2 : 1;
}

namespace detail {

Glyph glyphAt(std::string_view text, codepage::Page page) {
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
    const std::uint16_t offset = offsetOf(row, column);
    platform::forgetBeside(offset, static_cast<std::uint32_t>(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].part != platform::Beside::None)
            platform::keepBeside(static_cast<std::uint16_t>(offset + 2 * i), cells[i].character,
                                 cells[i].part);
}

void write(int row, std::int64_t column, std::string_view text, std::uint8_t colour, int left,
           int right) {
    right = std::min(right, static_cast<int>(platform::videoColumns()));
    left = std::max(left, 1);
    if (row < 1 || row > platform::visibleRows() || left > right || text.empty()) return;
    // In 64 bits: any column may come.
    std::int64_t at = column;
    if (at >= left && printableAscii(text)) {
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
    if (printableAscii(text)) return static_cast<int>(std::min<std::size_t>(text.size(), 1u << 30));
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
