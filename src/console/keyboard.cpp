// The non-blocking key read and the console layer's one key wait.
#include "console/console.hpp"
#include "platform/platform.hpp"

namespace pctext::console {

std::string inkey() {
    // Only keys already in the BIOS buffer: a scripted key arrives only at a key wait.
    if (!platform::keyWaiting()) return {};
    const std::uint16_t word = platform::readKey();
    const auto character = static_cast<char>(word & 0xFF);
    if (character != '\0') return std::string(1, character);
    return std::string{'\0', static_cast<char>(word >> 8)};
}

std::uint32_t lastKeyPaste() {
    return platform::lastKeyPaste();
}

void waitForKey() {
    platform::waitForKey();
}

bool waitForKeyFor(std::uint32_t milliseconds) {
    return platform::waitForKeyFor(milliseconds);
}

} // namespace pctext::console
