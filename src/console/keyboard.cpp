// The non-blocking key read and the console layer's one key wait.
#include "console/console.hpp"
#include "platform/platform.hpp"

namespace pctext::console {

std::string keyString(std::uint16_t word) {
    const auto character = static_cast<char>(word & 0xFF);
    if (character != '\0') return std::string(1, character);
    return std::string{'\0', static_cast<char>(word >> 8)};
}

std::string inkey() {
    // Only keys already in the BIOS buffer: a scripted key arrives only at a key wait.
    if (!platform::keyWaiting()) return {};
    return keyString(platform::readKey());
}

std::uint32_t lastKeyPaste() {
    return platform::lastKeyPaste();
}

std::optional<std::uint16_t> nextKey(std::optional<std::uint32_t> milliseconds) {
    // The wait first: with a key in the buffer it returns at once, and otherwise a look at the
    // terminal before it would only find nothing (one read more per key).
    if (!platform::waitForKey(milliseconds)) return std::nullopt;
    return platform::readKey();
}

} // namespace pctext::console
