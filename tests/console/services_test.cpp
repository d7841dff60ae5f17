// The console services: error stops, cursor, non-blocking key read, console tone, arrays, strings.
#include <cmath>
#include <functional>
#include <limits>

#include "console/console.hpp"
#include "fixture.hpp"
#include "platform/platform.hpp"

using namespace pctext;
using console::IntArray;
using std::nullopt;

namespace {

// One expected stop: the call to make, the message it must raise, and a label that identifies the
// row when the check fails.
struct StopCase {
    const char* name;
    std::function<void()> call;
    const char* message;
};

// These are compared with the std::string that stopOf returns, so the text counts and not the
// pointer.
const char* const illegal = "Illegal function call";
const char* const subscript = "Subscript out of range";
const char* const memory = "Out of memory";

} // namespace

class StopTest : public ConsoleTest {};

// Each call runs under stopOf while the fixture's throwing handler is installed. A call that does
// not stop yields "", which matches none of the three messages, so a missing stop fails its row
// just as a wrong message does.
TEST_F(StopTest, EachMessageWithTheCaseThatRaisesIt) {
    // The two lengths sit on either side of the limit: full is the longest string allowed, so
    // appending one character to it must stop, and tooLong is already one past it.
    const std::string tooLong(console::maxString + 1, 'x');
    const std::string full(console::maxString, 'x');
    // The lambdas below capture these by reference. one takes indices 1 to 10, two takes 0 to 10
    // by 0 to 4, and empty is never dimensioned, so even index 0 lies outside it.
    IntArray one, two, empty;
    console::dim(one, 1, 10);
    console::dim(two, 0, 10, 0, 4);
    const StopCase cases[] = {
        {"row 0", [] { console::locate(0, nullopt, nullopt); }, illegal},
        {"row 26", [] { console::locate(26, nullopt, nullopt); }, illegal},
        {"column 0", [] { console::locate(nullopt, 0, nullopt); }, illegal},
        {"column 81", [] { console::locate(nullopt, 81, nullopt); }, illegal},
        {"visibility 2", [] { console::locate(nullopt, nullopt, 2); }, illegal},
        {"visibility -1", [] { console::locate(nullopt, nullopt, -1); }, illegal},
        {"tone 36 Hz", [] { console::sound(36, 1); }, illegal},
        {"tone -1 Hz", [] { console::sound(-1, 1); }, illegal},
        {"tone length -1", [] { console::sound(440, -1); }, illegal},
        {"tone length 65536", [] { console::sound(440, 65536); }, illegal},
        {"tone length NaN", [] { console::sound(440, std::nan("")); }, illegal},
        {"left -1", [] { console::left("abc", -1); }, illegal},
        {"right -1", [] { console::right("abc", -1); }, illegal},
        {"mid start 0", [] { console::mid("abc", 0); }, illegal},
        {"mid start 0 with count", [] { console::mid("abc", 0, 1); }, illegal},
        {"mid count -1", [] { console::mid("abc", 1, -1); }, illegal},
        {"string of -1", [] { console::stringOf(-1, 65); }, illegal},
        {"string of code 256", [] { console::stringOf(1, 256); }, illegal},
        {"string of code -1", [] { console::stringOf(1, -1); }, illegal},
        {"space -1", [] { console::space(-1); }, illegal},
        {"asc of empty", [] { console::asc(""); }, illegal},
        {"chr 256", [] { console::chr(256); }, illegal},
        {"chr -1", [] { console::chr(-1); }, illegal},
        {"concat past 32767", [&] { console::concat(full, "y"); }, illegal},
        {"len past 32767", [&] { console::len(tooLong); }, illegal},
        {"upper below lower",
         [] {
             // Upper 4 is just one below lower 5. Equal bounds are still valid and give one
             // element, as the next test shows with 7 to 7.
             IntArray a;
             console::dim(a, 5, 4);
         },
         subscript},
        {"second upper below lower",
         [] {
             // The first pair, 0 to 1, is in order, so the stop can come only from the second
             // pair, 3 to 2.
             IntArray a;
             console::dim(a, 0, 1, 3, 2);
         },
         subscript},
        {"re-dim 2-D as 1-D", [&] { console::dim(two, 0, 3); }, subscript},
        {"re-dim 1-D as 2-D", [&] { console::dim(one, 0, 3, 0, 3); }, subscript},
        {"element below lower", [&] { console::at(one, 0); }, subscript},
        {"element above upper", [&] { console::at(one, 11); }, subscript},
        {"element of 2-D outside", [&] { console::at(two, 0, 5); }, subscript},
        {"first index of 2-D outside", [&] { console::at(two, 11, 0); }, subscript},
        {"one index on 2-D", [&] { console::at(two, 0); }, subscript},
        {"two indices on 1-D", [&] { console::at(one, 1, 1); }, subscript},
        {"element of empty array", [&] { console::at(empty, 0); }, subscript},
        {"span from outside", [&] { console::from(one, 11); }, subscript},
        {"span of empty array", [&] { console::from(empty, 0); }, subscript},
        {"element count overflows",
         [] {
             // Both pairs of bounds are in order, so this is a matter of size and not of
             // subscripts. Each dimension spans 2^32 indices and the product is 2^64, which wraps
             // to 0 in an unsigned 64-bit count; an unchecked multiplication would take the array
             // for an empty one.
             IntArray a;
             constexpr auto lo = std::numeric_limits<std::int32_t>::min();
             constexpr auto hi = std::numeric_limits<std::int32_t>::max();
             console::dim(a, lo, hi, lo, hi);
         },
         memory},
        {"storage limit",
         [] {
             // Indices 0 to 10 are 11 elements of two bytes, 22 bytes against a limit of 20, even
             // before the storage of one and two is counted. The limit stays in force until the
             // next power cycle, so a row added after this one that creates an array would meet it
             // too.
             emulator::limitArrayStorage(20);
             IntArray a;
             console::dim(a, 0, 10);
         },
         memory},
    };
    for (const StopCase& c : cases) EXPECT_EQ(stopOf(c.call), c.message) << c.name;
}

// The accepted neighbours of the refused values above: column 80 against 81, 37 Hz against 36,
// length 65535 against 65536, and a joined length of 32766 + 1 = 32767. They show that the limits
// themselves are allowed.
TEST_F(StopTest, ArgumentsInRangeRunThrough) {
    IntArray a;
    EXPECT_EQ(stopOf([] { console::locate(25, 80, 0); }), "");
    EXPECT_EQ(stopOf([] { console::sound(32767, 65535); }), "");
    // The order matters: the line before leaves a tone of 65535 ticks sounding. Length 0 cuts it
    // off without waiting, while a positive length would first wait for its end.
    EXPECT_EQ(stopOf([] { console::sound(37, 0); }), "");
    EXPECT_EQ(stopOf([&] { console::dim(a, 7, 7); }), "");
    EXPECT_EQ(stopOf([] { console::concat(std::string(32766, 'x'), "y"); }), "");
}

TEST_F(StopTest, SetStopHandlerReturnsThePreviousOne) {
    // The lambda captures nothing, so it converts to a plain function pointer that can be compared
    // with what setStopHandler returns later.
    const StopHandler mine = [](const char*) { throw Stopped("mine"); };
    EXPECT_EQ(setStopHandler(mine), &throwingStop);
    // outOfMemory has its own text, so getting "mine" back proves that the new handler ran and not
    // the fixture's.
    EXPECT_EQ(stopOf([] { console::outOfMemory(); }), "mine");
    // Null selects the default stop and still returns the handler it replaces. TearDown then puts
    // back the handler that SetUp saved.
    EXPECT_EQ(setStopHandler(nullptr), mine);
}

// This uses no ConsoleTest fixture, because the throwing handler would hide the default stop.
// EXPECT_EXIT runs each call in a child process, so the exit ends only the child and the next
// check still runs. The pattern is anchored at both ends and is matched against standard error,
// which must hold the message and its line break and nothing else.
TEST(StopDeathTest, DefaultStopWritesTheMessageAndExitsWithStatus3) {
    setStopHandler(nullptr);
    EXPECT_EXIT(console::illegalFunctionCall(), ::testing::ExitedWithCode(3),
                "^Illegal function call\n$");
    EXPECT_EXIT(console::subscriptOutOfRange(), ::testing::ExitedWithCode(3),
                "^Subscript out of range\n$");
    EXPECT_EXIT(console::outOfMemory(), ::testing::ExitedWithCode(3), "^Out of memory\n$");
}

// A stop must not return to its caller even if the handler does; otherwise asc would carry on with
// an empty string that has no first character.
TEST(StopDeathTest, AHandlerThatReturnsFallsThroughToTheDefaultStop) {
    setStopHandler([](const char*) {});
    EXPECT_EXIT(console::asc(""), ::testing::ExitedWithCode(3), "^Illegal function call\n$");
    // No fixture restores the handler here, so it is reset by hand; otherwise the handler that
    // does nothing would stay installed for later tests in the same process.
    setStopHandler(nullptr);
}

// ---- Cursor -------------------------------------------------------------------------------------

class CursorTest : public ConsoleTest {};

TEST_F(CursorTest, OmittedArgumentsKeepTheirValueAndTheScreenStays) {
    // Taken before the first placement and compared at the end, so moving, hiding or showing the
    // cursor must not alter the screen contents.
    const std::string before = emulator::screenDump();
    console::locate(10, 20, nullopt);
    EXPECT_EQ(console::cursorRow(), 10);
    EXPECT_EQ(console::cursorColumn(), 20);
    EXPECT_TRUE(platform::cursor().visible);

    // Row is omitted and must stay 10 from the call before, while column and visibility change
    // together.
    console::locate(nullopt, 5, 0);
    EXPECT_EQ(console::cursorRow(), 10);
    EXPECT_EQ(console::cursorColumn(), 5);
    EXPECT_FALSE(platform::cursor().visible);

    console::locate(25, nullopt, nullopt);
    EXPECT_EQ(console::cursorRow(), 25);
    EXPECT_EQ(console::cursorColumn(), 5);
    EXPECT_FALSE(platform::cursor().visible);

    console::locate(nullopt, nullopt, 1);
    EXPECT_TRUE(platform::cursor().visible);
    EXPECT_EQ(emulator::screenDump(), before);
}

// Row 7 and visibility 0 are valid by themselves and only column 81 is not. The old row, column
// and visibility must survive, so locate has to check its arguments before it applies the first of
// them.
TEST_F(CursorTest, ARefusedPlacementMovesNothing) {
    console::locate(3, 4, 1);
    EXPECT_EQ(stopOf([] { console::locate(7, 81, 0); }), illegal);
    EXPECT_EQ(console::cursorRow(), 3);
    EXPECT_EQ(console::cursorColumn(), 4);
    EXPECT_TRUE(platform::cursor().visible);
}

// ---- Keyboard -----------------------------------------------------------------------------------

class InkeyTest : public ConsoleTest {};

// A word carries the scan code in its high byte and the character code in its low byte. A low byte
// of 0 gives a two-character string, NUL and then the scan code as a character: 0x4400 becomes NUL
// and "D" (0x44). Low byte 0xE0 is treated the same way only when the scan code is not 0, which
// separates 0x48E0 from 0x00E0.
TEST_F(InkeyTest, KeyStringsFromTheBiosBuffer) {
    struct Case {
        std::uint16_t word;
        std::string key;
    };
    // The two-character keys are built with an explicit length, because a std::string made from
    // the bare literal would end at its leading NUL.
    const Case cases[] = {
        {0x1E61, "a"},                   // a letter: its character code
        {0x1C0D, "\r"},                  // Enter
        {0x4400, std::string("\0D", 2)}, // F10: code 0, scan 0x44
        {0x48E0, std::string("\0H", 2)}, // grey Up: like the keypad's Up
        {0x00E0, "\xE0"},                // character 224 typed on the keypad
        {0x2D00, std::string("\0-", 2)}, // Alt-X
    };
    // The words are all queued before the first is read, so the loop after this also checks that
    // keys come out in the order they were typed.
    for (const Case& c : cases) emulator::typeAhead({c.word});
    for (const Case& c : cases) EXPECT_EQ(console::inkey(), c.key) << std::hex << c.word;
    // The buffer is drained by now, and an empty buffer gives "" instead of a wait.
    EXPECT_EQ(console::inkey(), "");
}

// Scripted keys are handed out only by a wait, whereas inkey looks only at keys already typed
// ahead. The hook counts waits, so both the key count and the wait count must stay unchanged after
// inkey.
TEST_F(InkeyTest, NeverTakesAScriptedKeyAndNeverWaits) {
    emulator::scriptKeys(emulator::parseKeys("xy"));
    int waits = 0;
    emulator::onKeyWait([&] { ++waits; });
    EXPECT_EQ(console::inkey(), "");
    EXPECT_EQ(emulator::scriptedKeysLeft(), 2u);
    EXPECT_EQ(waits, 0);

    const std::optional<std::uint16_t> word = console::nextKey(); // the one wait: a scripted key
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(emulator::scriptedKeysLeft(), 1u);
    ASSERT_TRUE(word);
    EXPECT_EQ(console::keyString(*word), "x");
    // "y" is still in the script, yet inkey finds nothing: the earlier wait did not move the rest
    // of the script into the buffer.
    EXPECT_EQ(console::inkey(), "");
    EXPECT_EQ(emulator::ticks(), 0u); // key waits take no ticks
}

// A typed-ahead key takes precedence over the script: nextKey returns "q" and leaves "z" unused.
TEST_F(InkeyTest, WaitReturnsAtOnceWhenAKeyIsTypedAhead) {
    emulator::typeAhead(emulator::parseKeys("q"));
    emulator::scriptKeys(emulator::parseKeys("z"));
    const std::optional<std::uint16_t> word = console::nextKey();
    EXPECT_EQ(emulator::scriptedKeysLeft(), 1u);
    ASSERT_TRUE(word);
    EXPECT_EQ(console::keyString(*word), "q");
}

// Running out of keys must raise an exception, because a wait that nothing can satisfy would hang
// the test run. FAIL records the failure and returns from the test, so it is not caught below.
TEST_F(InkeyTest, WaitWithAnExhaustedScriptFailsClearly) {
    try {
        console::nextKey();
        FAIL() << "the wait returned without a key";
    } catch (const emulator::KeyScriptExhausted& e) {
        EXPECT_NE(std::string(e.what()).find("key script is exhausted"), std::string::npos);
    }
}

// ---- Console tone -------------------------------------------------------------------------------

class ConsoleToneTest : public ConsoleTest {
  protected:
    // Lets emulated time pass by waiting for one tick change after another; no real delay is
    // needed to test tone timing.
    static void advance(int ticks) {
        for (int i = 0; i < ticks; ++i) platform::waitTickChange();
    }
    // at() throws if the tone was never logged, so a wrong index shows up as a test failure and
    // not as a read past the end.
    static const emulator::Tone& tone(std::size_t i) { return emulator::tones().at(i); }
};

// The log keeps the arguments as asked (askedFrequency, askedLength) apart from what sounded
// (frequency, lengthTicks). For a tone that runs undisturbed the two agree; they differ when a
// tone is cut short.
TEST_F(ConsoleToneTest, StartsAndReturnsAtOnce) {
    console::sound(440, 5);
    EXPECT_EQ(emulator::ticks(), 0u);
    ASSERT_EQ(emulator::tones().size(), 1u);
    const emulator::Tone& t = tone(0);
    EXPECT_EQ(t.source, emulator::Tone::Source::Console);
    EXPECT_EQ(t.askedFrequency, 440);
    EXPECT_EQ(t.askedLength, 5.0);
    EXPECT_TRUE(t.sounded);
    EXPECT_EQ(t.frequency, 440.0);
    EXPECT_EQ(t.lengthTicks, 5.0);
    EXPECT_EQ(t.startTick, 0u);
}

// The second tone starts at the larger of the elapsed ticks and the first length rounded up. With
// 2.5 and 0 elapsed it starts at tick 3; with 5 and 2 elapsed it waits three more ticks, to 5;
// with 5 and 9 elapsed the first tone is long over and it starts at 9 without waiting.
TEST_F(ConsoleToneTest, WaitsForTheFirstWholeTickAtOrAfterTheEarlierToneEnds) {
    struct Case {
        double first;
        int elapsed;         // ticks that pass between the two calls
        std::uint32_t start; // tick at which the second tone starts
    };
    const Case cases[] = {{5, 0, 5}, {2.5, 0, 3}, {0.25, 0, 1}, {5, 2, 5}, {5, 5, 5}, {5, 9, 9}};
    for (const Case& c : cases) {
        // Sets the tick count and the tone log back to zero for each case, so start ticks count
        // from 0 and the two tones have indices 0 and 1.
        emulator::powerCycle();
        console::sound(440, c.first);
        advance(c.elapsed);
        console::sound(880, 1);
        EXPECT_EQ(emulator::ticks(), c.start) << c.first << " after " << c.elapsed;
        ASSERT_EQ(emulator::tones().size(), 2u);
        EXPECT_EQ(tone(1).startTick, c.start);
        // Only the waiting is rounded up to a whole tick. The first tone keeps its own length, 2.5
        // and not 3.
        EXPECT_EQ(tone(0).lengthTicks, c.first);
    }
}

// The tone was due to end at tick 10 but is stopped at tick 3. The request with length 0 gets its
// own log entry, so the tone after it has index 2.
TEST_F(ConsoleToneTest, LengthZeroStopsTheSoundingToneWithoutWaiting) {
    console::sound(440, 10);
    advance(3);
    console::sound(500, 0);
    EXPECT_EQ(emulator::ticks(), 3u);
    ASSERT_EQ(emulator::tones().size(), 2u);
    EXPECT_EQ(tone(0).lengthTicks, 3.0); // cut short
    EXPECT_FALSE(tone(1).sounded);       // asked, nothing sounds
    EXPECT_EQ(tone(1).askedFrequency, 500);
    EXPECT_EQ(tone(1).askedLength, 0.0);

    console::sound(600, 2); // nothing sounds any more: no wait
    EXPECT_EQ(emulator::ticks(), 3u);
    EXPECT_EQ(tone(2).startTick, 3u);
}

TEST_F(ConsoleToneTest, LengthZeroWithNothingSoundingIsLoggedOnly) {
    console::sound(440, 0);
    EXPECT_EQ(emulator::ticks(), 0u);
    ASSERT_EQ(emulator::tones().size(), 1u);
    EXPECT_FALSE(tone(0).sounded);
}

// If the 100-tick tone were remembered, the second call would wait for its end and the tick count
// would not be 0.
TEST_F(ConsoleToneTest, PowerCycleForgetsTheSoundingTone) {
    console::sound(440, 100);
    emulator::powerCycle();
    console::sound(440, 1);
    EXPECT_EQ(emulator::ticks(), 0u);
}

// ---- Dynamic arrays -----------------------------------------------------------------------------

class ArrayTest : public ConsoleTest {};

// Both bounds are inclusive, so -3 to 3 is 3 - (-3) + 1 = 7 elements. An index is stored at its
// distance from the lower bound: -3 is the front element and 3, at offset 6, is the back. At two
// bytes each they take 14 bytes.
TEST_F(ArrayTest, CreatedZeroFilledWithItsBounds) {
    IntArray a;
    console::dim(a, -3, 3);
    ASSERT_EQ(a.elements.size(), 7u);
    for (std::int32_t i = -3; i <= 3; ++i) EXPECT_EQ(console::at(a, i), 0);
    console::at(a, -3) = 11;
    console::at(a, 3) = 33;
    EXPECT_EQ(a.elements.front(), 11);
    EXPECT_EQ(a.elements.back(), 33);
    EXPECT_EQ(emulator::arrayStorageInUse(), 14u);
}

// The index goes well past 32767, so bounds and offsets need more than a signed 16-bit integer.
// from gives the elements from an index through the upper bound: 65000 to 65025 is 26 elements.
TEST_F(ArrayTest, SaveBufferOfAFullScreenAndMore) {
    IntArray a;
    console::dim(a, 0, 65025);
    EXPECT_EQ(a.elements.size(), 65026u);
    console::at(a, 65025) = -1;
    EXPECT_EQ(console::from(a, 65000).size(), 26u);
    EXPECT_EQ(console::from(a, 65000).back(), -1);
    EXPECT_EQ(emulator::arrayStorageInUse(), 2u * 65026);
}

TEST_F(ArrayTest, TwoDimensionsKeepEveryElementApart) {
    IntArray t;
    console::dim(t, 0, 10, 0, 4);
    ASSERT_EQ(t.elements.size(), 55u);
    // Every element is written before the first is read back. The second index stays below 10, so
    // k * 10 + f differs for each pair, and two pairs sharing one place would show as a wrong
    // value.
    for (std::int32_t k = 0; k <= 10; ++k)
        for (std::int32_t f = 0; f <= 4; ++f)
            console::at(t, k, f) = static_cast<std::int16_t>(k * 10 + f);
    for (std::int32_t k = 0; k <= 10; ++k)
        for (std::int32_t f = 0; f <= 4; ++f) EXPECT_EQ(console::at(t, k, f), k * 10 + f);
}

// The second dim keeps neither contents nor bounds. Indices 1 to 4 leave four elements, 8 bytes in
// use instead of 28, and index 0, valid before, is now refused.
TEST_F(ArrayTest, ReCreatingFreesFirstAndZeroFills) {
    IntArray a;
    console::dim(a, 0, 9);
    console::at(a, 5) = 7;
    console::dim(a, 1, 4);
    EXPECT_EQ(a.elements.size(), 4u);
    EXPECT_EQ(console::at(a, 4), 0);
    EXPECT_EQ(emulator::arrayStorageInUse(), 8u);
    EXPECT_EQ(stopOf([&] { console::at(a, 0); }), subscript);
}

// Each array holds 10 elements, 20 bytes, so erasing a leaves the 20 bytes of b. The second erase
// must not subtract a's storage again, or the count would be wrong for b.
TEST_F(ArrayTest, EraseFreesAndEraseOfNothingDoesNothing) {
    IntArray a, b;
    console::dim(a, 0, 9);
    console::dim(b, 0, 4, 0, 1);
    console::erase(a);
    EXPECT_EQ(a.dimensions, 0);
    EXPECT_TRUE(a.elements.empty());
    EXPECT_EQ(emulator::arrayStorageInUse(), 20u);
    console::erase(a);
    EXPECT_EQ(emulator::arrayStorageInUse(), 20u);
    // An array that holds nothing may take another number of dimensions.
    console::dim(a, 0, 1, 0, 1);
    EXPECT_EQ(a.dimensions, 2);
}

// Reversed bounds are detected before the old array is freed, so contents and storage count
// survive. A creation refused for lack of storage behaves differently, as the next test shows.
TEST_F(ArrayTest, ARefusedCreationLeavesTheArrayAsItWas) {
    IntArray a;
    console::dim(a, 0, 3);
    console::at(a, 2) = 9;
    EXPECT_EQ(stopOf([&] { console::dim(a, 3, 0); }), subscript);
    EXPECT_EQ(console::at(a, 2), 9);
    EXPECT_EQ(emulator::arrayStorageInUse(), 8u);
}

// The limit covers the arrays together: the 50 elements of a use up the 100 bytes, so even a
// single element for b is refused. Later 20 elements in a and 30 in b make 40 + 60 = 100 bytes and
// fit exactly.
TEST_F(ArrayTest, StorageLimitCountsTwoBytesPerElement) {
    emulator::limitArrayStorage(100);
    IntArray a, b;
    console::dim(a, 1, 50); // exactly the limit
    EXPECT_EQ(stopOf([&] { console::dim(b, 0, 0); }), memory);
    EXPECT_EQ(b.dimensions, 0);
    console::dim(a, 1, 50); // re-creating frees first, so the same size fits again
    console::dim(a, 1, 20);
    console::dim(b, 1, 30);
    EXPECT_EQ(emulator::arrayStorageInUse(), 100u);
    // A re-creation that does not fit has freed the old array.
    EXPECT_EQ(stopOf([&] { console::dim(a, 1, 21); }), memory);
    // The 21 elements need 42 bytes, which with b's 60 makes 102. The old array was freed before
    // that check, so a is left without dimensions and only b's 60 bytes remain counted.
    EXPECT_EQ(a.dimensions, 0);
    EXPECT_EQ(emulator::arrayStorageInUse(), 60u);
}

TEST_F(ArrayTest, PowerCycleLiftsTheLimit) {
    emulator::limitArrayStorage(2);
    IntArray a;
    console::dim(a, 0, 0);
    // Besides lifting the limit, this sets the storage count to 0 although a is still in scope. A
    // fresh array is then used to show that 1000 elements fit where two bytes were the limit.
    emulator::powerCycle();
    EXPECT_EQ(emulator::arrayStorageInUse(), 0u);
    IntArray b;
    EXPECT_EQ(stopOf([&] { console::dim(b, 0, 999); }), "");
}

// ---- Strings ------------------------------------------------------------------------------------

TEST(Strings, Results) {
    using namespace console;
    const std::string abc = "abc";
    struct Case {
        const char* name;
        std::string got, expected;
    };
    // The calls run while the table is built, before the first comparison. Positions in mid count
    // from 1, and without a count it takes the rest of the string. Counts and starts past the end
    // are cut down to what is there and do not stop.
    const Case cases[] = {
        {"left 2", left(abc, 2), "ab"},
        {"left 0", left(abc, 0), ""},
        {"left past length", left(abc, 9), "abc"},
        {"right 2", right(abc, 2), "bc"},
        {"right past length", right(abc, 9), "abc"},
        {"right 0", right(abc, 0), ""},
        {"mid 2", mid(abc, 2), "bc"},
        {"mid at end", mid(abc, 3), "c"},
        {"mid past end", mid(abc, 4), ""},
        {"mid 2 for 1", mid(abc, 2, 1), "b"},
        {"mid count past end", mid(abc, 2, 9), "bc"},
        {"mid past end with count", mid(abc, 5, 1), ""},
        {"mid count 0", mid(abc, 1, 0), ""},
        {"string of", stringOf(3, 205), "\xCD\xCD\xCD"},
        {"string of 0", stringOf(0, 65), ""},
        {"space", space(2), "  "},
        {"concat", concat("ab", "cd"), "abcd"},
        {"chr 0", chr(0), std::string(1, '\0')},
        {"chr 255", chr(255), "\xFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;

    EXPECT_EQ(len(""), 0);
    EXPECT_EQ(len(std::string(32767, 'x')), 32767);
    // The character code is read as an unsigned byte: 0xFF gives 255, not -1.
    EXPECT_EQ(asc("\xFF"), 255);
    EXPECT_EQ(asc(std::string(1, '\0')), 0);
    // instr returns a position counted from 1, so 0 is free to mean not found. The comparison is
    // case-sensitive. An empty search string is found at position 1, except in an empty string,
    // where the result is 0.
    EXPECT_EQ(instr("hello", "l"), 3);
    EXPECT_EQ(instr("hello", "lo"), 4);
    EXPECT_EQ(instr("hello", "L"), 0);
    EXPECT_EQ(instr("hello", ""), 1);
    EXPECT_EQ(instr("", ""), 0);
    EXPECT_EQ(instr("", "a"), 0);
    EXPECT_EQ(instr("ab", "abc"), 0);
}
