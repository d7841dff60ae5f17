// The emulated PC's controls: the power cycle's video memory and the event log switch.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"

namespace {

using namespace pctext;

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
