// Region restore.
#include "pctext/pctext.hpp"
#include "screen/screen.hpp"

namespace pctext {

// Puts a buffer of cell words back on the screen over a rectangle, taking elements row by row in
// the order SAVERECT fills them. Stretches of plain memory go in one copy, other cells singly
// under the store rule.
void RESTRECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              std::span<const std::int16_t> buffer) {
    const screen::Target t = screen::target();
    // Noted before the walk with the full rectangle's size, even when the buffer holds fewer
    // cells.
    platform::stored(screen::cellOffset(t, topRow, leftColumn),
                     static_cast<std::uint8_t>(rightColumn - leftColumn + 1),
                     static_cast<std::uint8_t>(bottomRow - topRow + 1));
    // The caller's buffer bounds the copy: cells beyond it are not written.
    screen::walkRegion(
        t, topRow, leftColumn, bottomRow, rightColumn, buffer.size(),
        [&](std::uint16_t offset, std::size_t first, std::size_t n) {
            screen::copyToScreen(t.memory + offset, buffer.data() + first, n);
        },
        [&](std::uint16_t offset, std::size_t element) {
            screen::storeWord(t, offset, static_cast<std::uint16_t>(buffer[element]));
        });
    platform::routineDone();
}

} // namespace pctext
