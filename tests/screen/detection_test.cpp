// Adapter detection: the class, video segment and retrace port found once per run.
#include "screen/screen.hpp"
#include "screen_fixture.hpp"

namespace screentest {
namespace {

// Describes one emulated adapter after another, runs detection and compares the three values it
// leaves behind: class, video segment and retrace port. Two tables hold the expected values, one
// for the named presets and one for hand-built adapters; the other tests cover how often ports are
// read, which calls trigger detection and what makes it start over. A result, once found, is kept
// until the power is cycled. The loops therefore cycle the power first, then describe the adapter,
// and only then call VIDINIT or a primitive that detects by itself.
class Detection : public ScreenTest {
  protected:
    // The adapter has to be described before VIDINIT looks at it. If detection has already run
    // since the last power cycle, VIDINIT keeps the old result and the state returned belongs to
    // the earlier adapter, so callers in a loop cycle the power first.
    static emulator::ScreenState detectWith(const emulator::Adapter& adapter) {
        emulator::setAdapter(adapter);
        VIDINIT();
        return emulator::screenState();
    }
    // Counts over the emulator's event log, so the result covers everything since the log was last
    // emptied, by clearEvents or by a power cycle.
    static std::size_t portReads(std::uint16_t port) {
        std::size_t n = 0;
        for (const emulator::Event& e : emulator::events())
            if (e.kind == emulator::Event::PortRead && e.port == port) ++n;
        return n;
    }
};

// A retracePort of 0 means that detection found no port to wait on; among the presets only class 3
// has one.
struct PresetCase {
    const char* name;
    std::uint16_t adapterClass, segment, retracePort;
};
constexpr PresetCase presetCases[] = {
    {"mda", 1, 0xB000, 0},
    {"hercules", 2, 0xB000, 0},
    {"cga", 3, 0xB800, 0x3DA},
    {"ega-mono", 4, 0xB000, 0},
    {"ega", 5, 0xB800, 0},
    {"vga-mono", 6, 0xB000, 0},
    {"vga", 7, 0xB800, 0},
    {"mcga-mono", 8, 0xB800, 0},
    {"mcga", 9, 0xB800, 0},
    {"ega-switches", 10, 0xB800, 0},
    {"vga-mono-colour-port", 11, 0xB800, 0},
};

// Class 0 stands for "not detected yet", which is why the zeros are checked before VIDINIT. The
// fixture describes no adapter here, so class 7 comes from the emulator's default.
TEST_F(Detection, StartsAtZeroAndFindsVgaByDefault) {
    const emulator::ScreenState before = emulator::screenState();
    EXPECT_EQ(before.videoSegment, 0);
    EXPECT_EQ(before.retracePort, 0);
    EXPECT_EQ(before.adapterClass, 0);
    VIDINIT();
    const emulator::ScreenState s = emulator::screenState();
    EXPECT_EQ(s.adapterClass, 7);
    EXPECT_EQ(s.videoSegment, 0xB800);
    EXPECT_EQ(s.retracePort, 0);
}

TEST_F(Detection, EveryPresetReachesItsClass) {
    for (const PresetCase& c : presetCases) {
        // Without this, the first preset's class would be kept and every later row would be
        // compared with it.
        emulator::powerCycle();
        const emulator::ScreenState s = detectWith(preset(c.name));
        EXPECT_EQ(s.adapterClass, c.adapterClass) << c.name;
        EXPECT_EQ(s.videoSegment, c.segment) << c.name;
        EXPECT_EQ(s.retracePort, c.retracePort) << c.name;
    }
    // The emulator's own list names the same classes.
    for (const emulator::Preset& p : emulator::presets()) {
        emulator::powerCycle();
        EXPECT_EQ(detectWith(p.adapter).adapterClass, p.expectedClass) << p.name;
    }
}

// There is no VIDINIT here: PUTTEXT has to detect before its first store. Cell (1, 2) is the word
// at byte offset 2, and "Z" in attribute 0x1E makes 0x1E5A. The segment not chosen must still hold
// 0x0720, a blank in attribute 7, so a store into the wrong one shows up.
TEST_F(Detection, PrimitivesStoreIntoTheSegmentFound) {
    for (const PresetCase& c : presetCases) {
        emulator::powerCycle();
        usePreset(c.name);
        PUTTEXT("Z", 1, 2, 0x1E);
        const std::uint16_t other = c.segment == 0xB000 ? 0xB800 : 0xB000;
        EXPECT_EQ(emulator::peekWord(c.segment, 2), 0x1E5A) << c.name;
        EXPECT_EQ(emulator::peekWord(other, 2), 0x0720) << c.name;
        EXPECT_EQ(emulator::cell(1, 2), 0x1E5A) << c.name;
    }
}

// Hand-built adapters at the edges of each detection step.
struct AdapterCase {
    // Printed when a row fails; it names the condition that the row isolates.
    const char* what;
    emulator::Adapter
        adapter; // crt, hercules sync, AL after 1Ah, display, 12h answers, mode, switches
    std::uint16_t adapterClass, segment, retracePort;
};
// Low byte of the CRT controller's port, 3B4h or 3D4h. Only an exact 0xB4 counts as monochrome:
// the last two rows of the table, with 0x00 and 0xB5, expect the colour path.
constexpr std::uint8_t mono = 0xB4, colour = 0xD4;
// Rows often carry answers for later steps too, to show that the earlier step wins. In this table
// the segment follows the port byte, not the class: class 4 appears with 0xB000 and with 0xB800.
// An example through several steps is EGA mono with switches 0x06 and 1Ah code 0x0B: the code is
// neither 7 nor 8, bits 1 and 2 together rule out the EGA, the port is colour, so the code is used
// at step 7 and gives class 8.
const AdapterCase adapterCases[] = {
    // step 3: the monochrome port's sync bit decides Hercules before anything else is asked
    {"hercules sync beats 1Ah and 12h", {mono, true, 0x1A, 8, true, 0, 0x09}, 2, 0xB000, 0},
    {"sync bit on the colour port is not looked at",
     {colour, true, 0, 0, false, 0, 0},
     3,
     0xB800,
     0x3DA},
    // step 4: display codes 7 and 8
    {"1Ah code 7 on the mono port", {mono, false, 0x1A, 7, false, 0, 0}, 6, 0xB000, 0},
    {"1Ah code 8 on the mono port", {mono, false, 0x1A, 8, false, 0, 0}, 6, 0xB000, 0},
    {"1Ah code 7 on the colour port", {colour, false, 0x1A, 7, false, 0, 0}, 11, 0xB800, 0},
    {"1Ah code 8 on the colour port", {colour, false, 0x1A, 8, false, 0, 0}, 7, 0xB800, 0},
    {"1Ah code 7 beats the EGA answer", {mono, false, 0x1A, 7, true, 0, 0x09}, 6, 0xB000, 0},
    {"a display code without 1Ah is ignored", {colour, false, 0, 7, false, 0, 0}, 3, 0xB800, 0x3DA},
    {"1Ah code 0x0B goes on to the EGA answer",
     {colour, false, 0x1A, 0x0B, true, 0, 0x09},
     5,
     0xB800,
     0},
    // step 5: switch bits 1 and 2
    {"EGA colour, switches 0", {colour, false, 0, 0, true, 0, 0x00}, 5, 0xB800, 0},
    {"EGA colour, only bit 1", {colour, false, 0, 0, true, 0, 0x02}, 5, 0xB800, 0},
    {"EGA colour, only bit 2", {colour, false, 0, 0, true, 0, 0x04}, 5, 0xB800, 0},
    {"EGA colour, other bits set", {colour, false, 0, 0, true, 0, 0xF9}, 5, 0xB800, 0},
    {"EGA mono, only bit 2", {mono, false, 0, 0, true, 1, 0x04}, 4, 0xB000, 0},
    {"EGA mono mode on the colour port", {colour, false, 0, 0, true, 1, 0x09}, 4, 0xB800, 0},
    {"EGA colour, bits 1 and 2", {colour, false, 0, 0, true, 0, 0x06}, 10, 0xB800, 0},
    {"EGA colour, bits 1 and 2 among others", {colour, false, 0, 0, true, 0, 0xFF}, 10, 0xB800, 0},
    {"EGA mono, bits 1 and 2, mono port", {mono, false, 0, 0, true, 1, 0x06}, 1, 0xB000, 0},
    {"EGA mono, bits 1 and 2, colour port", {colour, false, 0, 0, true, 1, 0x0E}, 3, 0xB800, 0x3DA},
    {"EGA mono, bits 1 and 2, 1Ah code 0x0B",
     {colour, false, 0x1A, 0x0B, true, 1, 0x06},
     8,
     0xB800,
     0},
    {"EGA fields without 12h are ignored", {colour, false, 0, 0, false, 1, 0x00}, 3, 0xB800, 0x3DA},
    // step 6
    {"mono port, nothing answers", {mono, false, 0, 0, false, 0, 0}, 1, 0xB000, 0},
    {"mono port, 1Ah code 0x0B", {mono, false, 0x1A, 0x0B, false, 0, 0}, 1, 0xB000, 0},
    // step 7
    {"1Ah code 0x0B", {colour, false, 0x1A, 0x0B, false, 0, 0}, 8, 0xB800, 0},
    {"1Ah code 0x0C", {colour, false, 0x1A, 0x0C, false, 0, 0}, 9, 0xB800, 0},
    {"1Ah code 0", {colour, false, 0x1A, 0x00, false, 0, 0}, 9, 0xB800, 0},
    {"1Ah code 2", {colour, false, 0x1A, 0x02, false, 0, 0}, 9, 0xB800, 0},
    {"1Ah code 0x0A", {colour, false, 0x1A, 0x0A, false, 0, 0}, 9, 0xB800, 0},
    // AL: the first reading counts as support only for 1Ah, the second as an answer for any AL
    // but 0
    {"AL 12h is no support: code 7 not taken at the first reading",
     {colour, false, 0x12, 7, false, 0, 0},
     9,
     0xB800,
     0},
    {"AL 12h answers the second reading: code 0x0B",
     {colour, false, 0x12, 0x0B, false, 0, 0},
     8,
     0xB800,
     0},
    {"AL 1Bh, code 8: no support, then an answer",
     {colour, false, 0x1B, 8, false, 0, 0},
     9,
     0xB800,
     0},
    {"AL 0FFh, code 8 on the mono port: step 4 skipped",
     {mono, false, 0xFF, 8, false, 0, 0},
     1,
     0xB000,
     0},
    {"AL 1 with the EGA answer: the EGA decides",
     {colour, false, 0x01, 7, true, 0, 0x09},
     5,
     0xB800,
     0},
    {"CRT port byte neither mono nor colour", {0x00, false, 0, 0, false, 0, 0}, 3, 0xB800, 0x3DA},
    {"CRT port byte 0xB5", {0xB5, true, 0x1A, 8, false, 0, 0}, 7, 0xB800, 0},
};

TEST_F(Detection, EachStepDecidesOnItsOwnConditions) {
    for (const AdapterCase& c : adapterCases) {
        emulator::powerCycle();
        const emulator::ScreenState s = detectWith(c.adapter);
        // All three values are compared because the class alone does not settle the segment.
        EXPECT_EQ(s.adapterClass, c.adapterClass) << c.what;
        EXPECT_EQ(s.videoSegment, c.segment) << c.what;
        EXPECT_EQ(s.retracePort, c.retracePort) << c.what;
    }
}

// The first reading is the reference for the later ones, hence 1 + 32768 = 32769 when the bit
// never changes. A change ends the loop early, so a Hercules takes the reference and 64 more, 65
// in all. The vga preset never gets as far as this port.
TEST_F(Detection, MonochromePortIsReadOnceThenUpTo32768MoreTimes) {
    usePreset("mda");
    VIDINIT();
    EXPECT_EQ(portReads(0x3BA), 32769u); // the bit never moved: every reading taken
    // Empties the event log as well as the result, so the next count starts from zero.
    emulator::powerCycle();
    usePreset("hercules");
    VIDINIT();
    EXPECT_EQ(portReads(0x3BA), 65u); // the emulated sync bit first moves on the 65th reading
    emulator::powerCycle();
    usePreset("vga");
    VIDINIT();
    EXPECT_EQ(portReads(0x3BA), 0u);
    EXPECT_EQ(portReads(0x3DA), 0u); // detection itself never polls the retrace port
}

// The second adapter of each pair must have no effect: neither another VIDINIT nor any primitive
// may look at the hardware again.
TEST_F(Detection, RunsOnceEvenWhenTheAdapterChanges) {
    const std::pair<const char*, const char*> changes[] = {
        {"vga", "mda"}, {"mda", "cga"}, {"cga", "vga"}, {"hercules", "ega"}};
    for (const auto& [first, then] : changes) {
        emulator::powerCycle();
        usePreset(first);
        VIDINIT();
        const emulator::ScreenState found = emulator::screenState();
        usePreset(then);
        // Drops the port reads of the first detection, so the counts below show only what happens
        // after the change.
        emulator::clearEvents();
        VIDINIT();
        for (const PrimitiveCall& call : primitiveCalls()) call.run();
        const emulator::ScreenState s = emulator::screenState();
        EXPECT_EQ(s.adapterClass, found.adapterClass) << first << " then " << then;
        EXPECT_EQ(s.videoSegment, found.videoSegment) << first << " then " << then;
        EXPECT_EQ(s.retracePort, found.retracePort) << first << " then " << then;
        EXPECT_EQ(portReads(0x3BA), 0u) << first << " then " << then;
        // Polling follows the port that was stored. With cga first the primitives go on reading
        // 0x3DA although a vga is now described; with mda first they never read it, although the
        // second adapter is a cga.
        EXPECT_EQ(portReads(0x3DA) > 0, found.retracePort != 0) << first << " then " << then;
        PUTTEXT("q", 10, 10, 0x1E);
        // "q" is 0x71. Reading the stored segment directly shows that the text went there and not
        // to the new adapter's segment.
        EXPECT_EQ(emulator::peekWord(found.videoSegment, offsetOf(10, 10)), 0x1E71)
            << first << " then " << then;
    }
}

TEST_F(Detection, EveryCellAddressingPrimitiveDetectsOnItsFirstCall) {
    std::vector<PrimitiveCall> calls = primitiveCalls();
    // These three calls draw or move nothing, yet must still detect: detection comes before the
    // checks that make them return early.
    calls.push_back({"DRAWBOX too small", [] { DRAWBOX(1, 1, 2, 2, 1, 7); }});
    calls.push_back({"SAVERECT empty buffer", [] { SAVERECT(1, 1, 1, 1, std::span<i16>()); }});
    calls.push_back(
        {"RESTRECT empty buffer", [] { RESTRECT(1, 1, 1, 1, std::span<const i16>()); }});
    for (const PrimitiveCall& call : calls) {
        emulator::powerCycle();
        // Class 1 differs both from the undetected 0 and from the default 7, so the expected
        // values can only come from detecting this preset.
        usePreset("mda");
        call.run();
        EXPECT_EQ(emulator::screenState().adapterClass, 1) << call.name;
        EXPECT_EQ(emulator::screenState().videoSegment, 0xB000) << call.name;
    }
}

// These routines compute from their arguments alone. Class 0 and segment 0 at the end show that
// none of them set off detection.
TEST_F(Detection, RoutinesThatDoNotAddressCellsLeaveTheStateAlone) {
    i16 foreground = 0, background = 0;
    ATTRSPLT(0x1E, foreground, background);
    EXPECT_EQ(ATTRJOIN(foreground, background), 0x1E);
    EXPECT_EQ(RECTSIZE(1, 1, 25, 80), 2000);
    EXPECT_EQ(emulator::screenState().adapterClass, 0);
    EXPECT_EQ(emulator::screenState().videoSegment, 0);
}

// What the emulator (and a backend) shows is the segment detection chose, not the one the CRT
// port byte points to now; before detection, and after a power cycle, it is the latter.
TEST_F(Detection, TheSegmentOnShowIsTheOneDetectionChose) {
    struct Case {
        const char* detected; // nullptr: no detection
        const char* describedAfter;
        std::uint16_t shown;
    };
    // In the third row vga is detected first, so 0xB800 stays on show although mda is described
    // afterwards. In the first two rows nothing is detected and the described adapter decides.
    const Case cases[] = {
        {nullptr, "vga", 0xB800}, {nullptr, "mda", 0xB000},    {"vga", "mda", 0xB800},
        {"mda", "vga", 0xB000},   {"cga", "hercules", 0xB800}, {"hercules", "cga", 0xB000},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.detected ? c.detected : "nothing detected") + " then " + c.describedAfter;
        emulator::powerCycle();
        if (c.detected) {
            usePreset(c.detected);
            VIDINIT();
        }
        // Only changes the description; with no VIDINIT after it, a choice already made has to
        // stand.
        usePreset(c.describedAfter);
        EXPECT_EQ(emulator::displaySegment(), c.shown) << what;
        // Stores straight into the expected segment; cell() must then read the same word, which
        // ties the emulator's picture to that segment.
        emulator::pokeWord(c.shown, offsetOf(3, 4), 0x4E21);
        EXPECT_EQ(emulator::cell(3, 4), 0x4E21) << what;
    }
    emulator::powerCycle();
    usePreset("mda");
    EXPECT_EQ(emulator::displaySegment(), 0xB000); // the choice of the last run is forgotten
}

TEST_F(Detection, PowerCycleForgetsTheAdapterFound) {
    usePreset("cga");
    VIDINIT();
    // An assertion, because the zeros below would prove nothing had the cga not been found first.
    ASSERT_EQ(emulator::screenState().adapterClass, 3);
    emulator::powerCycle();
    EXPECT_EQ(emulator::screenState().adapterClass, 0);
    EXPECT_EQ(emulator::screenState().retracePort, 0);
    VIDINIT();
    // The power cycle also drops the cga description, so detection finds the default adapter
    // again.
    EXPECT_EQ(emulator::screenState().adapterClass, 7);
}

} // namespace
} // namespace screentest
