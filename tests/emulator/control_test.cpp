// The emulated PC's control header: every state a test sets up and every effect it reads.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pctext/console.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace pctext::emulator {
// How a failing expectation shows a cursor.
void PrintTo(const CursorState& c, std::ostream* os) {
    *os << "(" << c.row << ", " << c.column << (c.visible ? ", shown)" : ", hidden)");
}
} // namespace pctext::emulator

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

namespace {

struct Stopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};
void throwingStop(const char* message) {
    throw Stopped(message);
}

class Control : public ::testing::Test {
  protected:
    void SetUp() override {
        emulator::powerCycle();
        previous = setStopHandler(&throwingStop);
    }
    void TearDown() override {
        setStopHandler(previous);
        emulator::powerCycle();
    }
    StopHandler previous = nullptr;
};

struct Place {
    int row, column;
    bool visible;
};
bool operator==(const emulator::CursorState& c, const Place& p) {
    return c.row == p.row && c.column == p.column && c.visible == p.visible;
}

TEST_F(Control, CursorReadsBackAsTheConsolePlacedIt) {
    EXPECT_EQ(emulator::cursor(), (Place{1, 1, true})); // program start
    struct Step {
        std::optional<std::int16_t> row, column, visible;
        Place after;
    };
    const Step steps[] = {
        {3, 70, 0, {3, 70, false}},
        {std::nullopt, std::nullopt, 1, {3, 70, true}},
        {25, std::nullopt, std::nullopt, {25, 70, true}},
        {std::nullopt, 80, 0, {25, 80, false}},
        {1, 1, std::nullopt, {1, 1, false}},
    };
    for (const Step& s : steps) {
        console::locate(s.row, s.column, s.visible);
        EXPECT_EQ(emulator::cursor(), s.after);
    }
}

// MESSAGE hides the cursor while it waits, and shows it at its old place afterwards, also when it
// was hidden before.
TEST_F(Control, MessageHidesTheCursorWhileItWaits) {
    for (const bool shownBefore : {true, false}) {
        emulator::powerCycle();
        console::locate(7, 33, shownBefore ? 1 : 0);
        std::vector<emulator::CursorState> seen;
        emulator::onKeyWait([&] { seen.push_back(emulator::cursor()); });
        emulator::scriptKeys(emulator::parseKeys("x{Enter}"));
        MESSAGE("Disk full", 0x4F);
        ASSERT_FALSE(seen.empty());
        for (const emulator::CursorState& c : seen)
            EXPECT_FALSE(c.visible) << "shown " << shownBefore;
        EXPECT_EQ(emulator::cursor(), (Place{7, 33, true})) << "shown " << shownBefore;
    }
}

// ALPHA shows the cursor on the field, and hides it once its screen column would pass column 80.
TEST_F(Control, AlphaHidesTheCursorPastColumn80) {
    console::locate(4, 78, 1);
    std::vector<emulator::CursorState> seen;
    emulator::onKeyWait([&] { seen.push_back(emulator::cursor()); });
    emulator::scriptKeys(emulator::parseKeys("{End}{Left}{Enter}"));
    std::string key, text = "abcd";
    ALPHA(10, 10, key, text, "", 0x70, "", 0, 0);
    // Before each key: at the text's start, after End (text position 5: column 82), after Left
    // (position 4: column 81).
    const Place expected[] = {{4, 78, true}, {4, 78, false}, {4, 78, false}};
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], expected[i]) << "key " << i;
}

TEST_F(Control, CursorGoesWhereverTheBiosCanPutIt) {
    const Place accepted[] = {{1, 1, true}, {256, 256, false}, {26, 81, true}, {200, 3, false}};
    for (const Place& p : accepted) {
        emulator::placeCursor({p.row, p.column, p.visible});
        EXPECT_EQ(emulator::cursor(), p);
        // The console reads what the BIOS holds, with no range check of its own.
        EXPECT_EQ(console::cursorRow(), p.row);
        EXPECT_EQ(console::cursorColumn(), p.column);
    }
    emulator::placeCursor({12, 40, true});
    const Place refused[] = {
        {0, 1, true}, {1, 0, true}, {257, 1, true}, {1, 257, false}, {-1, 5, true}};
    for (const Place& p : refused) {
        EXPECT_THROW(emulator::placeCursor({p.row, p.column, p.visible}), std::invalid_argument)
            << p.row << ", " << p.column;
        EXPECT_EQ(emulator::cursor(), (Place{12, 40, true})) << p.row << ", " << p.column;
    }
}

// SPKTONE sets bits 0 and 1 of port 0x61 keeping the others, and leaves them clear when it
// returns even when they were set before it began.
TEST_F(Control, SpeakerPortStartsWithTheByteSet) {
    struct Case {
        std::uint8_t initial, during, after;
    };
    const Case cases[] = {{0x00, 0x03, 0x00}, {0x03, 0x03, 0x00}, {0x4B, 0x4B, 0x48},
                          {0xFC, 0xFF, 0xFC}, {0x01, 0x03, 0x00}, {0xB2, 0xB3, 0xB0}};
    for (const Case& c : cases) {
        emulator::powerCycle();
        emulator::setSpeakerPort(c.initial);
        EXPECT_EQ(emulator::speakerPort(), c.initial);
        EXPECT_TRUE(emulator::events().empty()) << "setting the byte is no port write";
        EXPECT_TRUE(emulator::tones().empty()) << "setting the byte sounds nothing";
        std::vector<std::uint8_t> reads, writes;
        SPKTONE(440, 2);
        for (const emulator::Event& e : emulator::events()) {
            if (e.port != 0x61) continue;
            if (e.kind == emulator::Event::PortRead) reads.push_back(e.value);
            if (e.kind == emulator::Event::PortWrite) writes.push_back(e.value);
        }
        EXPECT_EQ(reads, (std::vector<std::uint8_t>{c.initial, c.during})) << int{c.initial};
        EXPECT_EQ(writes, (std::vector<std::uint8_t>{c.during, c.after})) << int{c.initial};
        EXPECT_EQ(emulator::speakerPort(), c.after) << int{c.initial};
    }
    emulator::setSpeakerPort(0x4B);
    emulator::powerCycle();
    EXPECT_EQ(emulator::speakerPort(), 0x00);
}

TEST_F(Control, ColumnsAreWhatOneByteOfTheBiosHolds) {
    for (const int columns : {1, 40, 80, 132, 255}) {
        emulator::setColumns(columns);
        EXPECT_EQ(emulator::columns(), columns);
    }
    emulator::setColumns(80);
    for (const int columns : {0, 256, -1, 336, 65616, std::numeric_limits<int>::min()}) {
        EXPECT_THROW(emulator::setColumns(columns), std::invalid_argument) << columns;
        EXPECT_EQ(emulator::columns(), 80) << columns;
    }
}

int otherStops = 0;
void countingStop(const char* message) {
    ++otherStops;
    throw Stopped(message);
}

// What a power cycle puts back and what it keeps.
TEST_F(Control, PowerCycleResetsTheMachineAndKeepsTheStopHandler) {
    int hookCalls = 0;
    emulator::onKeyWait([&] { ++hookCalls; });
    emulator::limitArrayStorage(10);
    setStopHandler(&countingStop);
    emulator::setSpeakerPort(0x4B);
    emulator::placeCursor({30, 100, false});
    emulator::setColumns(40);
    emulator::setAdapter(*emulator::presetAdapter("mda"));
    emulator::typeAhead({0x1C0D});
    emulator::powerCycle();

    EXPECT_EQ(emulator::cursor(), (Place{1, 1, true}));
    EXPECT_EQ(emulator::columns(), 80);
    EXPECT_EQ(emulator::rows(), 25);
    EXPECT_EQ(emulator::speakerPort(), 0x00);
    EXPECT_EQ(emulator::adapter().crtPortByte, 0xD4);
    EXPECT_EQ(emulator::adapter().displayCombinationAL, 0x1A);
    EXPECT_TRUE(emulator::biosBuffer().empty());
    EXPECT_EQ(emulator::arrayStorageInUse(), 0u);

    // The key-wait hook is gone.
    emulator::scriptKeys({0x1C0D});
    EXPECT_EQ(GETKEY(), 13);
    EXPECT_EQ(hookCalls, 0);
    // The storage limit is lifted: a 25 x 80 window saves 2000 cells (4000 bytes).
    std::int16_t frame = 0;
    WINDOMGR(1, 1, 1, 1, 25, 80, 0x1F, frame, 0);
    EXPECT_TRUE(emulator::windowManager().slotOpen[1]);
    EXPECT_GE(emulator::arrayStorageInUse(), 4000u);
    // The stop handler stays.
    otherStops = 0;
    EXPECT_THROW(console::locate(26, 1, 1), Stopped);
    EXPECT_EQ(otherStops, 1);
}

} // namespace

// All the visible cells at once: row after row from offset 0 of the segment on show, wrapping
// within it when the screen is larger than the segment.
TEST(Cells, TheVisibleScreenRowAfterRow) {
    emulator::powerCycle();
    emulator::setColumns(40);
    emulator::pokeWord(0xB800, 0, 0x1E41);    // row 1, column 1
    emulator::pokeWord(0xB800, 80, 0x2F42);   // row 2, column 1 at 40 columns
    emulator::pokeWord(0xB800, 40, 0x3F44);   // row 1, column 21
    emulator::pokeWord(0xB800, 1998, 0x4E43); // row 25, column 40
    emulator::pokeWord(0xB000, 0, 0x0758);    // not on show
    std::vector<std::uint16_t> expected(1000, 0x0720);
    expected[0] = 0x1E41;
    expected[40] = 0x2F42;
    expected[20] = 0x3F44;
    expected[999] = 0x4E43;
    EXPECT_EQ(emulator::cells(), expected);
    emulator::setColumns(80);
    emulator::setRows(410); // 32,800 cells: the last 32 are the first 32 again
    const std::vector<std::uint16_t> all = emulator::cells();
    ASSERT_EQ(all.size(), 32800u);
    EXPECT_EQ(all[32768], 0x1E41);
    EXPECT_EQ(all[32768 + 20], 0x3F44);
    EXPECT_EQ(all[40], 0x2F42); // now row 1, column 41
    EXPECT_EQ(all[32767], 0x0720);
    emulator::powerCycle();
}
