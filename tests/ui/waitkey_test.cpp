// waitKey: a timed key wait on the emulated PC's virtual clock, and pauses in key scripts.
#include <chrono>
#include <optional>
#include <stdexcept>
#include <vector>

#include "fixture.hpp"
#include "pctext/display.hpp"
#include "pctext/pctext.hpp"

using namespace pctext;
using namespace pctext::ui;
using std::chrono::milliseconds;

namespace {

class WaitKeyTest : public UiTest {};

// The PC's clock ticks 1193182 / 65536 = 18.2065 times a second: 1 s is 18 whole ticks, 2 s 36,
// 55 ms 1 (1.0014), 54 ms none (0.983).
TEST_F(WaitKeyTest, TimeoutsAdvanceTheVirtualClock) {
    const struct {
        const char* script;
        std::vector<long> waits;                 // ms, in turn
        std::vector<std::optional<Key>> results; // of each wait
        std::uint32_t ticks;                     // after them all
        std::size_t hookRuns;
    } cases[] = {
        {"", {0}, {std::nullopt}, 0, 0}, // a look: no wait, no time
        {"", {1000}, {std::nullopt}, 18, 1},
        {"", {1000, 1000}, {std::nullopt, std::nullopt}, 36, 2},
        {"", {54}, {std::nullopt}, 0, 1},
        {"", {54, 54}, {std::nullopt, std::nullopt}, 1, 2}, // fractions carried
        {"x", {5000}, {Key::character('x')}, 0, 1},         // a key without a pause: at once
        {"x", {0}, {std::nullopt}, 0, 0},                   // it arrives only at a wait
        {"{Wait 2000}{Enter}", {1000, 1000}, {std::nullopt, Key::Enter}, 36, 2},
        {"{Wait 2000}{Enter}", {3000}, {Key::Enter}, 36, 1}, // the clock stops at the key
        {"{Wait 500}{Wait 500}a", {900, 200}, {std::nullopt, Key::character('a')}, 18, 2},
        {"a{Wait 1000}b",
         {10, 10, 990},
         {Key::character('a'), std::nullopt, Key::character('b')},
         18,
         3},
        {"{F10}", {-5}, {std::nullopt}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        fresh();
        keys(c.script);
        for (std::size_t i = 0; i < c.waits.size(); ++i)
            EXPECT_EQ(waitKey(milliseconds(c.waits[i])), c.results[i]) << "wait " << i;
        EXPECT_EQ(emulator::ticks(), c.ticks);
        EXPECT_EQ(static_cast<std::size_t>(waits), c.hookRuns);
    }
}

TEST_F(WaitKeyTest, KeysTypedAheadComeFirstAndPlainWaitsIgnorePauses) {
    emulator::typeAhead(emulator::parseKeys("{Wait 300}q"));
    EXPECT_EQ(emulator::biosBuffer(), (std::vector<std::uint16_t>{0x1071})); // the pause dropped
    EXPECT_EQ(waitKey(milliseconds(0)), Key::character('q'));
    keys("{Wait 3000}{F1}");
    EXPECT_EQ(GETKEY(), -59); // a plain wait takes the key at once
    EXPECT_EQ(emulator::ticks(), 0u);
}

// Every key read waits through the one key wait: the display's observer runs at a timed wait as
// at an untimed one (a recording's frames see what a timed wait shows), once per wait, and not at
// a look or when a key was typed ahead; keys typed ahead come out in order, none dropped.
TEST_F(WaitKeyTest, EveryWaitRunsTheObserversAndKeepsKeysTypedAhead) {
    const struct {
        const char* name;
        std::optional<Key> (*read)();
        const char* typedAhead;
        int observed; // observer runs
    } cases[] = {
        {"readKey", [] { return std::optional<Key>(readKey()); }, "", 1},
        {"waitKey 1000", [] { return waitKey(milliseconds(1000)); }, "", 1},
        {"waitKey 1000, typed ahead", [] { return waitKey(milliseconds(1000)); }, "z", 0},
        {"waitKey 0", [] { return waitKey(milliseconds(0)); }, "z", 0},
        {"GETKEY",
         [] { return std::optional<Key>(Key::fromKeyString(std::string(1, char(GETKEY())))); }, "",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        int observed = 0;
        display::onKeyWait([&] { ++observed; });
        emulator::typeAhead(emulator::parseKeys(c.typedAhead));
        keys("z");
        EXPECT_EQ(c.read(), Key::character('z'));
        EXPECT_EQ(observed, c.observed);
        display::onKeyWait({});
    }
    fresh();
    emulator::typeAhead(emulator::parseKeys("abc"));
    EXPECT_EQ(waitKey(milliseconds(100)), Key::character('a'));
    EXPECT_EQ(waitKey(milliseconds(100)), Key::character('b'));
    EXPECT_EQ(readKey(), Key::character('c'));
    EXPECT_EQ(waitKey(milliseconds(100)), std::nullopt);
}

TEST_F(WaitKeyTest, PauseNames) {
    EXPECT_EQ(emulator::parseKeys("{Wait 500}a"),
              (std::vector<std::uint16_t>{emulator::pauseMark, 500, 0x1E61}));
    EXPECT_EQ(emulator::parseKeys("{wait 65535}"),
              (std::vector<std::uint16_t>{emulator::pauseMark, 65535}));
    for (const char* bad :
         {"{Wait 0}", "{Wait 65536}", "{Wait x}", "{Wait }", "{Wait -5}", "{Wait 99999999999}"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(emulator::parseKeys(bad), std::invalid_argument);
    }
}

} // namespace
