// The widgets' one text writer: UTF-8 in, the page's bytes in video memory, and what the page
// lacks kept beside the cells (platform.hpp).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pctext/codepage.hpp"

namespace pctext::ui::detail {

// One character of UTF-8 text as the writer shows it: `length` bytes of the text, `width` cells
// (0 to 2), the byte stored for it (both cells of a wide one), and the character kept beside the
// cell(s) when the page lacks it (0: none).
struct Glyph {
    std::size_t length;
    int width;
    std::uint8_t byte;
    char32_t kept;
};
Glyph glyphBeyondAscii(std::string_view text, codepage::Page page);
inline Glyph glyphAt(std::string_view text, codepage::Page page) {
    if (!text.empty() && static_cast<unsigned char>(text[0] - 1) < 0x7F)
        return {1, 1, static_cast<std::uint8_t>(text[0]), 0}; // ASCII but NUL is itself
    return glyphBeyondAscii(text, page);
}

// A cell to store: its byte, and the character kept beside it with its part (Beside::Part).
struct Cell {
    std::uint8_t byte;
    std::uint8_t part;
    char32_t character;
};
// Stores `cells` from (row, column) of the screen in `colour` with one PUTTEXT, and keeps (or
// forgets) the characters beside them. The caller keeps them on the screen.
void putCells(int row, int column, const std::vector<Cell>& cells, std::uint8_t colour);

// Writes `text` as if from screen column `column` of `row`, storing only the cells from column
// `left` to `right` (inclusive; a wide character cut by either edge leaves a blank inside).
void write(int row, std::int64_t column, std::string_view text, std::uint8_t colour, int left,
           int right);

// Display cells of a text, and the byte length of its longest start within `columns` cells.
std::size_t fittingLength(std::string_view text, int columns);

} // namespace pctext::ui::detail
