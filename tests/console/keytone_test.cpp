// GETKEY, SPKTONE and TICKWAIT on the emulated PC: key codes, port writes, virtual ticks.
#include <vector>

#include "console/console.hpp"
#include "fixture.hpp"
#include "platform/platform.hpp"

using namespace pctext;
using emulator::Event;

namespace {

// Checks three routines on the emulated PC through what they leave behind: the key code returned,
// the port accesses and tone records, and the count of virtual ticks. Keys come from a script and
// time moves only when the code under test waits, so the expected counts are exact. The port tests
// reduce the event log to its reads and writes and compare the whole sequence, order included.
// Loops over several cases power-cycle the machine first when they check ticks or tones, since
// both add up from call to call.
struct PortAccess {
    Event::Kind kind;
    std::uint16_t port;
    std::uint8_t value;
    bool operator==(const PortAccess&) const = default;
};

// Other kinds of event are skipped, and the rest keep the order in which they happened.
std::vector<PortAccess> portAccesses() {
    std::vector<PortAccess> out;
    for (const Event& e : emulator::events())
        if (e.kind == Event::PortRead || e.kind == Event::PortWrite)
            out.push_back({e.kind, e.port, e.value});
    return out;
}

// Used by the test library to print a mismatch. The value is cast to int because an 8-bit one
// would print as a character; both numbers come out in hexadecimal.
std::ostream& operator<<(std::ostream& os, const PortAccess& a) {
    return os << (a.kind == Event::PortRead ? "in " : "out ") << std::hex << a.port << ' '
              << int{a.value};
}

} // namespace

// ---- GETKEY -------------------------------------------------------------------------------------

class GetkeyTest : public ConsoleTest {};

TEST_F(GetkeyTest, KeyCodes) {
    struct Case {
        std::uint16_t word;
        std::int16_t code;
    };
    // The high byte is the scan code and the low byte the character. A nonzero character is the
    // answer; with character 0 it is the negated scan code, so 0x4400 gives -68. A low byte of
    // 0xE0 also counts as no character, unless the scan code is 0.
    const Case cases[] = {
        {0x1C0D, 13},  {0x1E61, 97},  {0x011B, 27},  {0x0E08, 8},   {0x0F09, 9},
        {0x00FF, 255}, {0x4400, -68}, {0x3B00, -59}, {0x4800, -72}, {0x4B00, -75},
        {0x4D00, -77}, {0x5000, -80}, {0x4700, -71}, {0x4F00, -79}, {0x5300, -83},
        {0x2D00, -45}, {0x0000, 0},   {0x48E0, -72}, // grey Up, like the keypad's
        {0x00E0, 224},                               // character 224 typed on the keypad
    };
    for (const Case& c : cases) {
        emulator::scriptKeys({c.word});
        EXPECT_EQ(GETKEY(), c.code) << std::hex << c.word;
    }
}

TEST_F(GetkeyTest, DropsKeysTypedAheadAndAnswersTheNextOne) {
    emulator::typeAhead(emulator::parseKeys("abc"));
    emulator::scriptKeys(emulator::parseKeys("{F10}{Enter}"));
    std::vector<std::uint16_t> seenAtWait;
    // The hook looks at the buffer at the moment of waiting, which shows that "abc" was dropped
    // before the wait and not after the key had come.
    emulator::onKeyWait([&] {
        seenAtWait = emulator::biosBuffer();
        EXPECT_EQ(emulator::scriptedKeysLeft(), 2u); // the hook runs before the key is taken
    });
    EXPECT_EQ(GETKEY(), -68);
    EXPECT_TRUE(seenAtWait.empty());
    EXPECT_TRUE(emulator::biosBuffer().empty());
    EXPECT_EQ(emulator::scriptedKeysLeft(), 1u);
    EXPECT_EQ(emulator::ticks(), 0u); // a key wait takes no ticks
}

TEST_F(GetkeyTest, ExhaustedScriptFailsClearlyEvenWithKeysTypedAhead) {
    emulator::typeAhead(emulator::parseKeys("xyz"));
    // The typed-ahead keys don't count as an answer, so with no script the wait fails instead of
    // returning "x". The buffer has been emptied by then.
    EXPECT_THROW(GETKEY(), emulator::KeyScriptExhausted);
    EXPECT_TRUE(emulator::biosBuffer().empty());
}

TEST_F(GetkeyTest, AThrowingHookAbandonsTheWait) {
    struct Abandon {};
    emulator::scriptKeys(emulator::parseKeys("a"));
    emulator::onKeyWait([] { throw Abandon{}; });
    EXPECT_THROW(GETKEY(), Abandon);
    // The hook throws before the key is taken, so "a" is still there for a later wait.
    EXPECT_EQ(emulator::scriptedKeysLeft(), 1u);
}

// ---- SPKTONE ------------------------------------------------------------------------------------

class SpktoneTest : public ConsoleTest {};

TEST_F(SpktoneTest, DivisorsAndTheToneAsItSounds) {
    struct Case {
        std::int16_t frequency;
        std::uint16_t divisor;
    };
    // The divisor is 1190000 / frequency with the fraction dropped: 800 gives 1487. A negative
    // frequency is read as unsigned, so -1 becomes 65535 and gives 18.
    const Case cases[] = {{37, 32162},  {40, 29750}, {800, 1487},
                          {1000, 1190}, {-1, 18},    {32767, 36}};
    for (const Case& c : cases) {
        emulator::powerCycle();
        SPKTONE(c.frequency, 3);
        EXPECT_EQ(emulator::timerDivisor(), c.divisor) << c.frequency;
        ASSERT_EQ(emulator::tones().size(), 1u) << c.frequency;
        const emulator::Tone& t = emulator::tones()[0];
        EXPECT_EQ(t.source, emulator::Tone::Source::Speaker);
        EXPECT_EQ(t.askedFrequency, c.frequency);
        EXPECT_EQ(t.askedLength, 3.0);
        EXPECT_TRUE(t.sounded);
        EXPECT_EQ(t.divisor, c.divisor);
        // The tone sounds at the timer's real clock rate, not at the 1190000 used for the divisor,
        // so 1000 asked for comes out near 1002.7.
        EXPECT_DOUBLE_EQ(t.frequency, 1193182.0 / c.divisor);
        EXPECT_EQ(t.lengthTicks, 3.0);
        EXPECT_EQ(t.startTick, 0u);
        EXPECT_EQ(emulator::ticks(), 3u);
    }
}

TEST_F(SpktoneTest, PortWriteOrderKeepsTheOtherGateBits) {
    // Sets other bits of the port with the low two clear; the events are then cleared so that this
    // write stays out of the comparison.
    platform::outPort(0x61, 0x4C);
    emulator::clearEvents();
    SPKTONE(800, 10);
    // The mode byte goes first, then the divisor's low byte 0xCF and high byte 0x05. The port is
    // read before each change, so only the low two bits move: 0x4C to 0x4F and back.
    const std::vector<PortAccess> expected = {
        {Event::PortWrite, 0x43, 0xB6},      {Event::PortWrite, 0x42, 1487 & 0xFF},
        {Event::PortWrite, 0x42, 1487 >> 8}, {Event::PortRead, 0x61, 0x4C},
        {Event::PortWrite, 0x61, 0x4F},      {Event::PortRead, 0x61, 0x4F},
        {Event::PortWrite, 0x61, 0x4C},
    };
    EXPECT_EQ(portAccesses(), expected);
    EXPECT_EQ(emulator::ticks(), 10u);
    EXPECT_EQ(emulator::tones().back().lengthTicks, 10.0);
}

TEST_F(SpktoneTest, LeavesTheGateClosedEvenWhenItWasOpen) {
    platform::outPort(0x61, 0x03);
    SPKTONE(440, 2);
    // The low two bits end up cleared, not put back to the 0x03 found at the start.
    EXPECT_EQ(emulator::speakerPort(), 0x00);
    // The new tone has its own record; the one sounding before ends where it began.
    ASSERT_EQ(emulator::tones().size(), 2u);
    EXPECT_EQ(emulator::tones()[1].askedFrequency, 440);
    EXPECT_EQ(emulator::tones()[1].divisor, 2704); // 1190000 / 440, the fraction dropped
    EXPECT_EQ(emulator::tones()[1].lengthTicks, 2.0);
}

TEST_F(SpktoneTest, BelowTheLowestFrequencyOnlyTheModeByteIsWritten) {
    // 36 is the highest frequency refused, as 37 still sounds. The request is recorded all the
    // same, marked as not sounded, and takes no ticks.
    for (const std::int16_t f : {std::int16_t{36}, std::int16_t{0}, std::int16_t{1}}) {
        emulator::powerCycle();
        SPKTONE(f, 10);
        const std::vector<PortAccess> expected = {{Event::PortWrite, 0x43, 0xB6}};
        EXPECT_EQ(portAccesses(), expected) << f;
        EXPECT_EQ(emulator::ticks(), 0u);
        ASSERT_EQ(emulator::tones().size(), 1u);
        EXPECT_FALSE(emulator::tones()[0].sounded);
        EXPECT_EQ(emulator::tones()[0].askedFrequency, f);
        EXPECT_EQ(emulator::tones()[0].askedLength, 10.0);
    }
}

TEST_F(SpktoneTest, NoLengthSwitchesOnAndStraightOff) {
    for (const std::int16_t ticks : {std::int16_t{0}, std::int16_t{-3}}) {
        emulator::powerCycle();
        // The gate is opened and closed with no wait between, so the tone counts as sounded with
        // length 0.
        SPKTONE(800, ticks);
        EXPECT_EQ(emulator::ticks(), 0u);
        EXPECT_EQ(emulator::speakerPort() & 3, 0);
        ASSERT_EQ(emulator::tones().size(), 1u);
        EXPECT_TRUE(emulator::tones()[0].sounded);
        EXPECT_EQ(emulator::tones()[0].lengthTicks, 0.0);
    }
}

TEST_F(SpktoneTest, AndTheConsoleToneNeverWaitForEachOther) {
    console::sound(440, 20);
    SPKTONE(800, 2); // sounds over the console tone
    // Only the 2 ticks of SPKTONE have passed, so it didn't wait for the 20 of the console tone.
    EXPECT_EQ(emulator::ticks(), 2u);
    console::sound(440, 0);
    SPKTONE(800, 5);
    console::sound(500, 1); // nothing of its own sounds: starts at once
    // 2 + 5 = 7: the console calls added no ticks, and the last tone starts right there.
    EXPECT_EQ(emulator::ticks(), 7u);
    EXPECT_EQ(emulator::tones().back().startTick, 7u);
}

// ---- TICKWAIT -----------------------------------------------------------------------------------

class TickwaitTest : public ConsoleTest {};

TEST_F(TickwaitTest, CountsExactlyNTicks) {
    struct Case {
        std::int16_t n;
        std::uint32_t ticks;
    };
    // Zero and negative counts return at once; the largest count must run in full.
    const Case cases[] = {{0, 0},   {-5, 0},    {-32768, 0},   {1, 1},
                          {18, 18}, {300, 300}, {32767, 32767}};
    for (const Case& c : cases) {
        emulator::powerCycle();
        TICKWAIT(c.n);
        EXPECT_EQ(emulator::ticks(), c.ticks) << c.n;
    }
}

TEST_F(TickwaitTest, OnlyTheLowByteIsWatched) {
    // Brings the tick count to 255, so that the wait crosses the point where the low byte returns
    // to 0. Two more ticks make 257.
    for (int i = 0; i < 255; ++i) platform::waitTickChange();
    TICKWAIT(2); // 255 -> 0 is a change like any other
    EXPECT_EQ(emulator::ticks(), 257u);
}
