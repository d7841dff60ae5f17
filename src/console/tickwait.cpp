// TICKWAIT: a pause counted in changes of the clock tick counter.
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace pctext {

void TICKWAIT(const std::int16_t& ticks) {
    for (std::int16_t i = 0; i < ticks; ++i) {
        // Only the low byte is watched: one change of it is one tick.
        const auto start = static_cast<std::uint8_t>(platform::tickCounter());
        while (static_cast<std::uint8_t>(platform::tickCounter()) == start)
            platform::waitTickChange();
    }
}

} // namespace pctext
