// Region save.
#include "pctext/pctext.hpp"
#include "screen/screen.hpp"

namespace pctext {

void SAVERECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              std::span<std::int16_t> buffer) {
    const screen::Target t = screen::target();
    const auto rows = static_cast<std::uint8_t>(bottomRow - topRow + 1);
    const auto columns = static_cast<std::uint8_t>(rightColumn - leftColumn + 1);
    std::uint16_t rowStart = screen::cellOffset(t, topRow, leftColumn);
    std::size_t next = 0;
    // The caller's buffer bounds the copy: cells beyond it are not read.
    for (unsigned r = 0; r < rows && next < buffer.size();
         ++r, rowStart = static_cast<std::uint16_t>(rowStart + t.stride)) {
        std::uint16_t position = rowStart;
        for (unsigned c = 0; c < columns && next < buffer.size();
             ++c, position = static_cast<std::uint16_t>(position + 2))
            buffer[next++] = static_cast<std::int16_t>(screen::loadWord(t, position));
    }
    platform::routineDone();
}

} // namespace pctext
