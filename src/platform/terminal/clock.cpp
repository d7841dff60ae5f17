// Real ticks: the BIOS timer's rate of 1193182 / 65536 Hz (about 18.2 a second).
#include "platform/terminal/terminal.hpp"

#include <cerrno>
#include <cmath>
#include <poll.h>
#include <time.h>

namespace pctext::terminal {

namespace {
constexpr double ticksPerSecond = 1193182.0 / 65536.0;
}

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::uint32_t ticks() {
    const double elapsed = now() - state.epoch;
    const auto t = static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed * ticksPerSecond));
    platform::machine().ticks = t;
    return t;
}

void waitTicks(std::uint32_t count) {
    const std::uint32_t from = ticks();
    // The counter changes once at every tick: the last of `count` changes comes at tick
    // from + count. Sleep until then, waking early only to repaint after a resize or a resume.
    const double until = state.epoch + (static_cast<double>(from) + count) / ticksPerSecond;
    while (ticks() - from < count) {
        const double wait = until - now();
        if (wait <= 0) continue;
        timespec t{};
        t.tv_sec = static_cast<time_t>(wait);
        t.tv_nsec = static_cast<long>((wait - std::floor(wait)) * 1e9) + 1000;
        if (t.tv_nsec >= 1000000000L) {
            ++t.tv_sec;
            t.tv_nsec -= 1000000000L;
        }
        // The terminal is read meanwhile, as the PC's keyboard interrupt fills its buffer.
        pollfd p[2] = {{state.wake[0], POLLIN, 0}, {state.fd, POLLIN, 0}};
        ++state.counters.polls;
        if (ppoll(p, 2, &t, nullptr) > 0) {
            if (p[0].revents & POLLIN) {
                drainWake();
                present();
            }
            if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) takeArrived();
        }
    }
    state.drawingSince = now();
}

} // namespace pctext::terminal
