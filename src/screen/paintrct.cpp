// Attribute paint.
#include "pctext/pctext.hpp"
#include "screen/screen.hpp"

namespace pctext {

void PAINTRCT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& attribute) {
    const screen::Target t = screen::target();
    // The counts wrap at 256 as in FILLRECT: a bottom row just above the top one gives 0, and
    // nothing is painted.
    const auto rows = static_cast<std::uint8_t>(bottomRow - topRow + 1);
    const auto columns = static_cast<std::uint8_t>(rightColumn - leftColumn + 1);
    const auto value = static_cast<std::uint8_t>(attribute);
    std::uint16_t rowStart = screen::cellOffset(t, topRow, leftColumn);
    platform::stored(rowStart, columns, rows);
    for (unsigned r = 0; r < rows;
         ++r, rowStart = static_cast<std::uint16_t>(rowStart + t.stride)) {
        // Tested row by row, so a rectangle that only partly qualifies still takes the direct path
        // where it can.
        if (screen::plainRun(t, rowStart, 2u * columns)) {
            std::uint8_t* p = t.memory + rowStart;
            // Only the odd byte of each cell is written, so the text stays. The value is stored as
            // given, with no exception for screen::keepAttribute.
            for (unsigned c = 0; c < columns; ++c) p[2 * c + 1] = value;
            continue;
        }
        std::uint16_t position = rowStart;
        for (unsigned c = 0; c < columns; ++c, position = static_cast<std::uint16_t>(position + 2))
            screen::storeByte(t, static_cast<std::uint16_t>(position + 1), value);
    }
    platform::routineDone();
}

} // namespace pctext
