// Colours and attribute names; the throwing stop and the stop handler with state.
#include <optional>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "pctext/pctext.hpp"

using namespace pctext;
using namespace pctext::ui;

namespace {

// attr() against the attribute bytes of the PC (foreground bits 0-3, background 4-6, blink 7).
static_assert(attr(Colour::White, Colour::Blue) == 0x1F);
static_assert(attr(Colour::Black, Colour::LightGrey) == 0x70);
static_assert(attr(Colour::Yellow, Colour::Blue, true) == 0x9E);
static_assert(attr(Colour::LightGrey) == 0x07);
static_assert(attr(Colour::White, Colour::DarkGrey) == 0x8F); // bright background: bit 7
static_assert(attr(Colour::Red, Colour::Brown) == 0x64);

TEST(ColourNames, ParseTable) {
    const struct {
        const char* name;
        std::optional<std::uint8_t> attribute;
    } cases[] = {
        {"white-on-blue", 0x1F},
        {"White-On-Blue", 0x1F},
        {"black-on-light-grey", 0x70},
        {"black-on-lightgray", 0x70},
        {"yellow-on-red", 0x4E},
        {"light-red", 0x0C},
        {"lightblue", 0x09},
        {"dark-grey-on-cyan", 0x38},
        {"brown-on-magenta", 0x56},
        {"blinking-white-on-red", 0xCF},
        {"grey", 0x07},
        {"light-magenta-on-green", 0x2D},
        {"white-on-yellow", std::nullopt}, // no bright background
        {"pink", std::nullopt},
        {"", std::nullopt},
        {"white-on-", std::nullopt},
        {"-on-blue", std::nullopt},
        {"-white", std::nullopt},
        {"white-on-blue-on-red", std::nullopt},
        {"blinking-", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseAttribute(c.name), c.attribute);
    }
    EXPECT_EQ(parseColour("Light-Cyan"), Colour::LightCyan);
    EXPECT_EQ(parseColour("gray"), Colour::LightGrey);
    EXPECT_EQ(parseColour("darkgray"), Colour::DarkGrey);
    EXPECT_EQ(parseColour("purple"), std::nullopt);
}

struct Counting {
    int calls = 0;
    std::string last;
};

TEST(Stops, ThrowingModeAndStatefulHandler) {
    emulator::powerCycle();
    const bool before = throwOnStop(true);
    try {
        console::locate(30, 1, 1);
        ADD_FAILURE() << "no stop";
    } catch (const Stopped& s) {
        EXPECT_STREQ(s.what(), "Illegal function call");
    }
    EXPECT_TRUE(throwOnStop(false));

    // A handler with state; it throws to get out, as a handler should not return.
    struct Out {};
    Counting counting;
    const StopFunction previous = setStopFunction([&counting](const char* message) {
        ++counting.calls;
        counting.last = message;
        throw Out{};
    });
    EXPECT_FALSE(previous);
    EXPECT_THROW(console::locate(1, 81, 1), Out);
    EXPECT_THROW(console::sound(10, 1), Out);
    EXPECT_EQ(counting.calls, 2);
    EXPECT_EQ(counting.last, "Illegal function call");

    // The throwing mode comes first: the handler does not run.
    throwOnStop(true);
    EXPECT_THROW(console::locate(0, 1, 1), Stopped);
    EXPECT_EQ(counting.calls, 2);
    throwOnStop(false);

    // The function runs instead of the plain handler; removing it brings the plain one back.
    static int plainCalls = 0;
    const StopHandler plainBefore = setStopHandler([](const char*) {
        ++plainCalls;
        throw Out{};
    });
    EXPECT_THROW(console::locate(0, 1, 1), Out);
    EXPECT_EQ(counting.calls, 3);
    EXPECT_EQ(plainCalls, 0);
    EXPECT_TRUE(setStopFunction({}));
    EXPECT_THROW(console::locate(0, 1, 1), Out);
    EXPECT_EQ(plainCalls, 1);
    setStopHandler(plainBefore);
    throwOnStop(before);
}

} // namespace
