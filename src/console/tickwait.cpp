// TICKWAIT: a pause counted in changes of the clock tick counter.
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace pctext {

void TICKWAIT(const std::int16_t& ticks) {
    if (ticks <= 0) return;
    // The counter moves one step a tick, so each step changes its low byte: `ticks` changes of
    // the low byte are `ticks` steps of the counter, waited for in one sleep.
    platform::waitTickChanges(static_cast<std::uint32_t>(ticks));
}

} // namespace pctext
