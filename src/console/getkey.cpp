// GETKEY: the key wait that answers only a key pressed after the call began.
#include "console/console.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace pctext {

std::int16_t GETKEY() {
    // Keys typed ahead are dropped.
    while (platform::keyWaiting()) platform::readKey();
    // The emptying has just found nothing: wait first (the console's one key wait), then take
    // the key, rather than ask the terminal once more right away.
    const std::uint16_t word = *console::nextKey();
    const auto character = static_cast<std::uint8_t>(word & 0xFF);
    if (character == 0) return static_cast<std::int16_t>(-(word >> 8));
    return character;
}

} // namespace pctext
