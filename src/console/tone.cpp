// The console tone: played in the background, timed on the tick counter.
#include <cmath>

#include "console/console.hpp"
#include "platform/platform.hpp"

namespace pctext::console {

namespace {

// The tone that sounds, if any. Elapsed ticks are taken modulo 2^32 so a counter that wraps
// (or steps back) never holds a caller forever.
struct ToneState {
    bool sounding = false;
    std::uint32_t startTick = 0;
    double lengthTicks = 0;
};
ToneState tone;

void resetTone() {
    tone = ToneState{};
}
const bool resetRegistered = platform::registerReset(&resetTone);

// The whole ticks until the tone that sounds has ended; 0 when none sounds.
std::uint32_t ticksLeft() {
    if (!tone.sounding) return 0;
    const std::uint32_t elapsed = platform::tickCounter() - tone.startTick;
    if (static_cast<double>(elapsed) < tone.lengthTicks)
        return static_cast<std::uint32_t>(
            std::ceil(tone.lengthTicks - static_cast<double>(elapsed)));
    tone.sounding = false;
    return 0;
}

bool stillSounding() {
    return ticksLeft() != 0;
}

} // namespace

void sound(std::int16_t frequency, double lengthTicks) {
    if (frequency < 37 || !(lengthTicks >= 0 && lengthTicks <= 65535)) illegalFunctionCall();
    platform::consoleToneAsked(frequency, lengthTicks);
    if (lengthTicks == 0) {
        if (stillSounding()) platform::consoleToneStopped();
        tone.sounding = false;
        return;
    }
    // Wait for the first whole tick at or after the end of the tone that sounds.
    for (std::uint32_t left; (left = ticksLeft()) != 0;) platform::waitTickChanges(left);
    tone = ToneState{true, platform::tickCounter(), lengthTicks};
    platform::consoleToneStarted(static_cast<std::uint16_t>(frequency), lengthTicks);
}

} // namespace pctext::console
