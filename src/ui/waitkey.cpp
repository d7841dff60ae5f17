// waitKey: the widgets' key read with a timeout, on the console's one key wait.
#include <algorithm>
#include <limits>

#include "console/console.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

std::optional<Key> waitKey(std::chrono::milliseconds timeout) {
    // A look: the keys in hand, no wait (so no key-wait hook, and no scripted key arrives).
    if (timeout.count() <= 0) {
        const Key key = Key::fromKeyString(console::inkey());
        if (!key.valid()) return std::nullopt;
        return key;
    }
    const auto ms = static_cast<std::uint32_t>(std::min<std::chrono::milliseconds::rep>(
        timeout.count(), std::numeric_limits<std::uint32_t>::max()));
    const std::optional<std::uint16_t> word = console::nextKey(ms);
    if (!word) return std::nullopt;
    const Key key = Key::fromKeyString(console::keyString(*word));
    if (!key.valid()) return std::nullopt;
    return key;
}

} // namespace pctext::ui
