// The store rule: on the colour graphics adapter every store waits for a fresh retrace with
// interrupts masked only from the retrace start to the store; on every other adapter none waits.
#include "screen_fixture.hpp"

namespace screentest {
namespace {

using Event = emulator::Event;

// Checks that the event log is nothing but complete retrace waits: status reads with bit 0 set
// (a retrace still running), one with it clear, interrupts off, clear reads, the first set read
// (a fresh retrace), the store, interrupts on. Returns the offsets stored, in order.
::testing::AssertionResult onlyRetraceWaits(const std::vector<Event>& log,
                                            std::vector<std::uint16_t>& offsets) {
    auto isRead = [](const Event& e) { return e.kind == Event::PortRead && e.port == 0x3DA; };
    std::size_t i = 0;
    while (i < log.size()) {
        const std::size_t start = i;
        while (i < log.size() && isRead(log[i]) && (log[i].value & 1)) ++i;
        if (i >= log.size() || !isRead(log[i]) || (log[i].value & 1))
            return ::testing::AssertionFailure()
                   << "event " << i << " (wait from " << start << "): no clear status read";
        ++i;
        if (i >= log.size() || log[i].kind != Event::InterruptsOff)
            return ::testing::AssertionFailure() << "event " << i << ": interrupts not masked";
        ++i;
        while (i < log.size() && isRead(log[i]) && !(log[i].value & 1)) ++i;
        if (i >= log.size() || !isRead(log[i]))
            return ::testing::AssertionFailure() << "event " << i << ": no set status read";
        ++i;
        if (i >= log.size() || log[i].kind != Event::RetraceStore)
            return ::testing::AssertionFailure() << "event " << i << ": no store after the wait";
        offsets.push_back(log[i].offset);
        ++i;
        if (i >= log.size() || log[i].kind != Event::InterruptsOn)
            return ::testing::AssertionFailure() << "event " << i << ": interrupts stay masked";
        ++i;
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::uint16_t> cells(std::initializer_list<std::pair<int, int>> rowColumns,
                                 int plus = 0) {
    std::vector<std::uint16_t> out;
    for (const auto& [r, c] : rowColumns)
        out.push_back(static_cast<std::uint16_t>(offsetOf(r, c) + plus));
    return out;
}

// A plain function pointer, not PrimitiveCall's std::function: GCC 12 at -O3 takes the table of
// std::function values for uninitialised (-Wmaybe-uninitialized, a false positive).
struct WaitCall {
    const char* name;
    void (*run)();
};
struct WaitCase {
    WaitCall call;
    std::vector<std::uint16_t> offsets; // stored (or, for a save, read) in this order
};

std::vector<WaitCase> waitCases() {
    static std::vector<i16> six(6, 0x0741);
    static std::vector<i16> four(4, 0x0741);
    const auto rect = cells({{2, 3}, {2, 4}, {2, 5}, {3, 3}, {3, 4}, {3, 5}});
    return {
        {{"PUTTEXT", [] { PUTTEXT("abc", 2, 3, 0x1E); }}, cells({{2, 3}, {2, 4}, {2, 5}})},
        {{"PUTTEXT keep", [] { PUTTEXT("abc", 2, 3, -1); }}, cells({{2, 3}, {2, 4}, {2, 5}})},
        {{"PUTTEXT past the screen", [] { PUTTEXT("abc", 25, 79, 7); }},
         cells({{25, 79}, {25, 80}})},
        {{"FILLRECT", [] { FILLRECT(2, 3, 3, 5, 0x17); }}, rect},
        {{"FILLRECT keep", [] { FILLRECT(2, 3, 3, 5, 255); }}, rect},
        {{"PAINTRCT", [] { PAINTRCT(2, 3, 3, 5, 8); }},
         cells({{2, 3}, {2, 4}, {2, 5}, {3, 3}, {3, 4}, {3, 5}}, 1)},
        {{"FILLRECT below the screen", [] { FILLRECT(25, 1, 27, 2, 7); }},
         cells({{25, 1}, {25, 2}})},
        {{"DRAWBOX", [] { DRAWBOX(1, 1, 3, 4, 1, 7); }},
         cells({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 4}, {3, 1}, {3, 2}, {3, 3}, {3, 4}})},
        {{"DRAWBOX keep", [] { DRAWBOX(1, 1, 3, 3, 1, -1); }},
         cells({{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}})},
        {{"DRAWBOX too small", [] { DRAWBOX(1, 1, 2, 9, 1, 7); }}, {}},
        {{"SAVERECT", [] { SAVERECT(2, 3, 3, 5, std::span<i16>(six)); }}, rect},
        {{"SAVERECT short buffer", [] { SAVERECT(2, 3, 3, 5, std::span<i16>(four)); }},
         cells({{2, 3}, {2, 4}, {2, 5}, {3, 3}})},
        {{"SAVERECT below the screen", [] { SAVERECT(25, 5, 26, 5, std::span<i16>(six)); }},
         cells({{25, 5}})},
        {{"RESTRECT", [] { RESTRECT(2, 3, 3, 5, std::span<const i16>(six)); }}, rect},
        {{"RESTRECT short buffer", [] { RESTRECT(2, 3, 3, 5, std::span<const i16>(four)); }},
         cells({{2, 3}, {2, 4}, {2, 5}, {3, 3}})},
    };
}

class StoreRule : public ScreenTest {};

TEST_F(StoreRule, ColourGraphicsAdapterWaitsForAFreshRetraceBeforeEveryStore) {
    usePreset("cga");
    detect();
    for (const WaitCase& c : waitCases()) {
        emulator::clearEvents();
        const std::uint64_t waitsBefore = emulator::retraceWaits();
        c.call.run();
        std::vector<std::uint16_t> offsets;
        EXPECT_TRUE(onlyRetraceWaits(emulator::events(), offsets)) << c.call.name;
        EXPECT_EQ(offsets, c.offsets) << c.call.name;
        EXPECT_EQ(emulator::retraceWaits() - waitsBefore, c.offsets.size()) << c.call.name;
        EXPECT_FALSE(emulator::interruptsMasked()) << c.call.name;
    }
}

TEST_F(StoreRule, StoresStillLandUnderTheWait) {
    usePreset("cga");
    PUTTEXT("Hi", 3, 4, 0x4F);
    PAINTRCT(3, 5, 3, 5, 0x21);
    EXPECT_EQ(emulator::cell(3, 4), 0x4F48);
    EXPECT_EQ(emulator::cell(3, 5), 0x2169);
}

TEST_F(StoreRule, NoOtherAdapterWaitsOrMasksInterrupts) {
    for (const emulator::Preset& p : emulator::presets()) {
        if (p.expectedClass == 3) continue;
        emulator::powerCycle();
        emulator::setAdapter(p.adapter);
        detect();
        emulator::clearEvents();
        for (const WaitCase& c : waitCases()) c.call.run();
        EXPECT_TRUE(emulator::events().empty())
            << p.name << ": " << emulator::events().size() << " port or interrupt events";
        EXPECT_EQ(emulator::retraceWaits(), 0u) << p.name;
        EXPECT_FALSE(emulator::interruptsMasked()) << p.name;
        EXPECT_EQ(emulator::cell(1, 1) & 0xFF, 0xDA) << p.name; // the stores were made
    }
}

TEST_F(StoreRule, ColourAdapterWaitsFromItsVeryFirstStore) {
    usePreset("cga");
    PUTTEXT("x", 1, 1, 7); // detection and the store in one call
    std::vector<std::uint16_t> offsets;
    EXPECT_TRUE(onlyRetraceWaits(emulator::events(), offsets));
    EXPECT_EQ(offsets, std::vector<std::uint16_t>{0});
}

} // namespace
} // namespace screentest
