// Region save.
#include "pctext/pctext.hpp"
#include "screen/screen.hpp"

namespace pctext {

void SAVERECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              std::span<std::int16_t> buffer) {
    const screen::Target t = screen::target();
    // The caller's buffer bounds the copy: cells beyond it are not read.
    screen::walkRegion(
        t, topRow, leftColumn, bottomRow, rightColumn, buffer.size(),
        [&](std::uint16_t offset, std::size_t first, std::size_t n) {
            screen::copyFromScreen(buffer.data() + first, t.memory + offset, n);
        },
        [&](std::uint16_t offset, std::size_t element) {
            buffer[element] = static_cast<std::int16_t>(screen::loadWord(t, offset));
        });
    platform::routineDone();
}

} // namespace pctext
