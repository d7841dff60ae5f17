// Region size.
#include "pctext/pctext.hpp"

namespace pctext {

// Counts a rectangle's cells, one buffer element each, with the same one-byte sides as walkRegion.
std::uint16_t RECTSIZE(const std::int16_t& topRow, const std::int16_t& leftColumn,
                       const std::int16_t& bottomRow, const std::int16_t& rightColumn) {
    const auto rows = static_cast<std::uint8_t>(bottomRow - topRow + 1);
    const auto columns = static_cast<std::uint8_t>(rightColumn - leftColumn + 1);
    // At most 255 x 255 = 65025, which fits.
    return static_cast<std::uint16_t>(rows * columns);
}

} // namespace pctext
