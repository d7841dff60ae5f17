// waitKey: the widgets' key read with a timeout, on the platform's timed key wait.
#include <algorithm>
#include <limits>

#include "console/console.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

std::optional<Key> waitKey(std::chrono::milliseconds timeout) {
    Key key = Key::fromKeyString(console::inkey());
    if (key.valid()) return key;
    if (timeout.count() <= 0) return std::nullopt; // a look, no wait
    const auto ms = static_cast<std::uint32_t>(std::min<std::chrono::milliseconds::rep>(
        timeout.count(), std::numeric_limits<std::uint32_t>::max()));
    if (!console::waitForKeyFor(ms)) return std::nullopt;
    key = Key::fromKeyString(console::inkey());
    if (!key.valid()) return std::nullopt;
    return key;
}

} // namespace pctext::ui
