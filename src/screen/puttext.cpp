// Direct string output.
#include "pctext/pctext.hpp"
#include "screen/screen.hpp"

namespace pctext {

void PUTTEXT(const std::string& text, const std::int16_t& row, const std::int16_t& column,
             const std::int16_t& colour) {
    const screen::Target t = screen::target();
    // Nothing clips at the right edge: the offset just grows by 2 per character, so with a stride
    // of 160, "ABCD" from column 79 puts C and D on the next row.
    std::uint16_t position = screen::cellOffset(t, row, column);
    platform::stored(position, static_cast<std::uint32_t>(text.size()));
    const auto attribute = static_cast<std::uint8_t>(colour);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    const bool keep = attribute == screen::keepAttribute;
    const auto high = static_cast<std::uint16_t>(attribute << 8);
    // Empty text skips the stores but still reaches routineDone. The byte length below is doubled
    // in 64 bits, so it cannot wrap where size_t has 32.
    if (n == 0) {
        // nothing to write
    } else if (screen::plainRun(t, position, 2 * std::uint64_t{n})) {
        std::uint8_t* p = t.memory + position;
        if (keep) {
            for (std::size_t i = 0; i < n; ++i) p[2 * i] = bytes[i];
        } else {
            screen::putCharacters(p, bytes, n, attribute);
        }
    } else if (keep) {
        for (std::size_t i = 0; i < n; ++i, position = static_cast<std::uint16_t>(position + 2))
            screen::storeByte(t, position, bytes[i]);
    } else {
        // The character is the low byte and the attribute the high one: 'A' in colour 0x1F is
        // stored as 0x1F41.
        for (std::size_t i = 0; i < n; ++i, position = static_cast<std::uint16_t>(position + 2))
            screen::storeWord(t, position, static_cast<std::uint16_t>(high | bytes[i]));
    }
    platform::routineDone();
}

} // namespace pctext
