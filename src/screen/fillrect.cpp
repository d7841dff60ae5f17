// Rectangle fill.
#include "pctext/pctext.hpp"
#include "screen/screen.hpp"

namespace pctext {

namespace {

// One row of `columns` blanks from `position` on.
void fillRow(const screen::Target& t, std::uint16_t position, unsigned columns, bool keep,
             std::uint16_t blank) {
    // A row that plainRun accepts is written straight through a pointer, since no offset wraps or
    // needs the store rule; otherwise each cell goes through storeByte or storeWord.
    if (screen::plainRun(t, position, 2u * columns)) {
        std::uint8_t* p = t.memory + position;
        // Characters sit at every second byte, so stepping by two leaves each cell's attribute as
        // it was.
        if (keep) {
            for (unsigned c = 0; c < columns; ++c) p[2 * c] = ' ';
        } else {
            screen::fillWords(p, blank, columns);
        }
        return;
    }
    // The offset is cut to 16 bits after each cell, so a row reaching 0xFFFE goes on at 0.
    for (unsigned c = 0; c < columns; ++c, position = static_cast<std::uint16_t>(position + 2)) {
        if (keep)
            screen::storeByte(t, position, ' ');
        else
            screen::storeWord(t, position, blank);
    }
}

} // namespace

void FILLRECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& colour) {
    const screen::Target t = screen::target();
    // Both counts are kept in 8 bits: rows 5 to 4 give 0 and fill nothing, while rows 5 to 3 give
    // 255.
    const auto rows = static_cast<std::uint8_t>(bottomRow - topRow + 1);
    const auto columns = static_cast<std::uint8_t>(rightColumn - leftColumn + 1);
    const auto attribute = static_cast<std::uint8_t>(colour);
    const bool keep = attribute == screen::keepAttribute;
    const auto blank = static_cast<std::uint16_t>(attribute << 8 | ' ');
    std::uint16_t rowStart = screen::cellOffset(t, topRow, leftColumn);
    platform::stored(rowStart, columns, rows);
    // With a stride of 160, 80 columns leave no gap between rows. Keeping attributes rules this
    // path out, because fillWords writes whole words.
    if (!keep && 2u * columns == t.stride && screen::plainRun(t, rowStart, 2u * rows * columns)) {
        // Full-width rows lie back to back: one run.
        screen::fillWords(t.memory + rowStart, blank, std::size_t{rows} * columns);
    } else {
        for (unsigned r = 0; r < rows;
             ++r, rowStart = static_cast<std::uint16_t>(rowStart + t.stride))
            fillRow(t, rowStart, columns, keep, blank);
    }
    platform::routineDone();
}

} // namespace pctext
