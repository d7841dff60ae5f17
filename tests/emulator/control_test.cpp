// The emulated PC's control header: every state a test sets up and every effect it reads.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace {

using namespace pctext;

// More resets than any fixed table of the past held (16), registered like a routine module's.
constexpr std::size_t extraResets = 40;
std::array<int, extraResets> resetRuns{};
template <std::size_t I> void countReset() {
    ++resetRuns[I];
}
template <std::size_t... I> bool registerAll(std::index_sequence<I...>) {
    return (platform::registerReset(&countReset<I>) && ...);
}
const bool registered = registerAll(std::make_index_sequence<extraResets>{});

TEST(PowerCycle, RunsEveryRegisteredReset) {
    ASSERT_TRUE(registered);
    resetRuns.fill(0);
    emulator::powerCycle();
    for (std::size_t i = 0; i < extraResets; ++i) EXPECT_EQ(resetRuns[i], 1) << "reset " << i;
    emulator::powerCycle();
    for (std::size_t i = 0; i < extraResets; ++i) EXPECT_EQ(resetRuns[i], 2) << "reset " << i;
}

} // namespace
