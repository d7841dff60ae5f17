// Region restore.
#include <algorithm>

#include "pctext/pctext.hpp"
#include "screen/screen.hpp"

namespace pctext {

void RESTRECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              std::span<const std::int16_t> buffer) {
    const screen::Target t = screen::target();
    const auto rows = static_cast<std::uint8_t>(bottomRow - topRow + 1);
    const auto columns = static_cast<std::uint8_t>(rightColumn - leftColumn + 1);
    std::uint16_t rowStart = screen::cellOffset(t, topRow, leftColumn);
    // The caller's buffer bounds the copy: cells beyond it are not written.
    const std::size_t cells = std::min(buffer.size(), std::size_t{rows} * columns);
    if (2u * columns == t.stride && screen::plainRun(t, rowStart, 2u * cells)) {
        // Full-width rows lie back to back: one run.
        screen::copyToScreen(t.memory + rowStart, buffer.data(), cells);
        platform::routineDone();
        return;
    }
    std::size_t next = 0;
    for (unsigned r = 0; r < rows && next < cells;
         ++r, rowStart = static_cast<std::uint16_t>(rowStart + t.stride)) {
        const std::size_t n = std::min<std::size_t>(columns, cells - next);
        if (screen::plainRun(t, rowStart, 2u * n)) {
            screen::copyToScreen(t.memory + rowStart, buffer.data() + next, n);
            next += n;
            continue;
        }
        std::uint16_t position = rowStart;
        for (std::size_t c = 0; c < n; ++c, position = static_cast<std::uint16_t>(position + 2))
            screen::storeWord(t, position, static_cast<std::uint16_t>(buffer[next++]));
    }
    platform::routineDone();
}

} // namespace pctext
