// SPKTONE: a tone on the PC speaker through timer channel 2, for a number of clock ticks.
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace pctext {

namespace {
constexpr std::uint16_t timerData2 = 0x42;
constexpr std::uint16_t timerControl = 0x43;
constexpr std::uint16_t speakerGate = 0x61;
constexpr std::uint8_t channel2SquareWave = 0xB6; // channel 2, low then high byte, mode 3, binary
constexpr std::uint8_t gateBits = 0x03;           // timer 2 gate and speaker data
constexpr std::uint32_t timerClock = 1190000;     // as the tone has always reckoned it
constexpr std::uint16_t lowestFrequency = 37;     // the divisor still fits in 16 bits
} // namespace

void SPKTONE(const std::int16_t& frequency, const std::int16_t& ticks) {
    platform::speakerToneAsked(frequency, ticks);
    platform::outPort(timerControl, channel2SquareWave);
    const auto f = static_cast<std::uint16_t>(frequency);
    if (f < lowestFrequency) return;
    const auto divisor = static_cast<std::uint16_t>(timerClock / f);
    platform::outPort(timerData2, static_cast<std::uint8_t>(divisor & 0xFF));
    platform::outPort(timerData2, static_cast<std::uint8_t>(divisor >> 8));
    platform::outPort(speakerGate,
                      static_cast<std::uint8_t>(platform::inPort(speakerGate) | gateBits));
    TICKWAIT(ticks);
    platform::outPort(speakerGate,
                      static_cast<std::uint8_t>(platform::inPort(speakerGate) & ~gateBits));
}

} // namespace pctext
