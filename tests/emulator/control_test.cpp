// The emulated PC's control header: every state a test sets up and every effect it reads.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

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

// Every word of both segments after a power cycle is the program-start blank, 0x0720, whatever
// was stored before: the first and last words, both halves, a word stored at an odd offset and
// the word that wraps from offset 0xFFFF to 0.
TEST(PowerCycle, BothSegmentsHoldBlanksInAttributeSevenEverywhere) {
    const std::uint16_t dirty[] = {0x0000, 0x0001, 0x0FA0, 0x7FFE, 0x8000, 0x8001, 0xFFFE, 0xFFFF};
    for (const std::uint16_t segment : {std::uint16_t{0xB000}, std::uint16_t{0xB800}})
        for (const std::uint16_t offset : dirty) emulator::pokeWord(segment, offset, 0x4E41);
    emulator::powerCycle();
    for (const std::uint16_t segment : {std::uint16_t{0xB000}, std::uint16_t{0xB800}}) {
        int wrong = 0;
        for (std::uint32_t offset = 0; offset < 65536; offset += 2) {
            const std::uint16_t word =
                emulator::peekWord(segment, static_cast<std::uint16_t>(offset));
            if (word != 0x0720 && ++wrong <= 4)
                ADD_FAILURE() << std::hex << "segment 0x" << segment << " offset 0x" << offset
                              << ": 0x" << word;
        }
        EXPECT_EQ(wrong, 0) << "segment 0x" << std::hex << segment;
    }
}

// One store on the colour graphics adapter logs its retrace wait (status reads, the masking, the
// store, the unmasking) while the log is on; with the log off nothing is logged, and the wait
// still happens and is counted. A power cycle turns the log back on.
struct LogCase {
    const char* what;
    bool logOn;
    bool powerCycleAfterSwitch;
    bool expectLogged;
};
const LogCase logCases[] = {
    {"on, as at power-on", true, false, true},
    {"off", false, false, false},
    {"off, then a power cycle", false, true, true},
};

TEST(EventLog, SwitchDecidesWhetherTheRetraceWaitIsLogged) {
    for (const LogCase& c : logCases) {
        emulator::powerCycle();
        emulator::logEvents(c.logOn);
        if (c.powerCycleAfterSwitch) emulator::powerCycle();
        emulator::setAdapter(*emulator::presetAdapter("cga"));
        PUTTEXT("", 1, 1, 7); // detection: the colour adapter logs no port read here
        emulator::clearEvents();
        PUTTEXT("A", 2, 3, 0x1E);
        EXPECT_EQ(emulator::cell(2, 3), 0x1E41) << c.what;
        EXPECT_EQ(emulator::retraceWaits(), 1u) << c.what;
        const std::vector<emulator::Event>& log = emulator::events();
        if (c.expectLogged) {
            // status reads, interrupts off, reads, the store at (2, 3), interrupts on
            ASSERT_GE(log.size(), 5u) << c.what;
            EXPECT_EQ(log[log.size() - 2].kind, emulator::Event::RetraceStore) << c.what;
            EXPECT_EQ(log[log.size() - 2].offset, 164) << c.what;
            EXPECT_EQ(log.back().kind, emulator::Event::InterruptsOn) << c.what;
        } else {
            EXPECT_TRUE(log.empty()) << c.what << ": " << log.size() << " events";
        }
        EXPECT_FALSE(emulator::interruptsMasked()) << c.what;
    }
}

} // namespace
