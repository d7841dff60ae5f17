// GETKEY: the key wait that answers only a key pressed after the call began.
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace pctext {

std::int16_t GETKEY() {
    // Keys typed ahead are dropped.
    while (platform::keyWaiting()) platform::readKey();
    const std::uint16_t word = platform::readKey(); // waits through the platform's one key wait
    const auto character = static_cast<std::uint8_t>(word & 0xFF);
    if (character == 0) return static_cast<std::int16_t>(-(word >> 8));
    return character;
}

} // namespace pctext
