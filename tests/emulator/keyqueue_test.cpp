// The BIOS buffer and the key script keep keys in order through their ring's wrapping and growth.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pctext/emulator.hpp"
#include "platform/platform.hpp"

namespace {

using namespace pctext;

std::vector<std::uint16_t> words(std::uint16_t first, std::uint16_t last) {
    std::vector<std::uint16_t> out;
    for (std::uint16_t w = first; w <= last; ++w) out.push_back(w);
    return out;
}

TEST(KeyBuffer, KeepsTheOrderWhenItGrowsWrapped) {
    emulator::powerCycle();
    // 10 in, 8 out: the ring's start is well inside its first 16 slots; then 20 more make it
    // wrap and grow at once.
    emulator::typeAhead(words(0x3001, 0x300A));
    for (std::uint16_t w = 0x3001; w <= 0x3008; ++w) EXPECT_EQ(platform::readKey(), w);
    emulator::typeAhead(words(0x300B, 0x301E));
    EXPECT_EQ(emulator::biosBuffer(), words(0x3009, 0x301E));
    for (std::uint16_t w = 0x3009; w <= 0x301E; ++w) EXPECT_EQ(platform::readKey(), w);
    EXPECT_TRUE(emulator::biosBuffer().empty());
    emulator::powerCycle();
}

TEST(KeyScript, KeepsTheOrderWhenItGrowsWrapped) {
    emulator::powerCycle();
    emulator::scriptKeys(words(0x3101, 0x310C));
    for (std::uint16_t w = 0x3101; w <= 0x3106; ++w) EXPECT_EQ(platform::readKey(), w);
    emulator::scriptKeys(words(0x310D, 0x3140));
    EXPECT_EQ(emulator::scriptedKeysLeft(), 0x3140u - 0x3106u);
    for (std::uint16_t w = 0x3107; w <= 0x3140; ++w) EXPECT_EQ(platform::readKey(), w);
    EXPECT_EQ(emulator::scriptedKeysLeft(), 0u);
    emulator::powerCycle();
}

} // namespace
