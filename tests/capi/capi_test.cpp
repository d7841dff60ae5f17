// The C interface: its argument checks and that every routine reaches the C++ one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "pctext/emulator.hpp"
#include "pctext/pctext.h"

using namespace pctext;

namespace {

// Carries a stop's message out of a C call. The text is copied into a std::string, so it can be
// compared after the stack has unwound past the library.
struct Stopped {
    std::string message;
};

// Leaves the stopped call by throwing, so the library never gets control back from the handler.
// Control lands in the catch of EXPECT_STOP, and the line after the tested call is reached only
// when no stop came.
[[noreturn]] void throwStop(const char* message) {
    throw Stopped{message};
}

// Gives each test a freshly powered-up emulator and a handler that throws. Tests lean on that
// start: cell (1, 1) reads 0x0720 and the adapter class 0 until a screen routine has run.
class CInterface : public ::testing::Test {
  protected:
    void SetUp() override {
        pctext_emulator_powerCycle();
        // The setter hands back the handler it replaces. TearDown puts that one back, so a
        // throwing handler does not stay installed for tests that expect the process to exit.
        previous = pctext_setStopHandler(throwStop);
    }
    void TearDown() override { pctext_setStopHandler(previous); }
    pctext_StopHandler previous = nullptr;
};

// Reads `count` cells rightwards from a 1-based row and column and keeps only the low byte, the
// character. The high byte holds the colour, so compare the whole cell where colour matters.
std::string cells(int row, int column, int count) {
    std::string out;
    for (int c = column; c < column + count; ++c)
        out += static_cast<char>(pctext_emulator_cell(row, c) & 0xFF);
    return out;
}

// Queues keys for later waits: plain characters stand for themselves, names go in braces. The
// result is 0, or -1 when a name is unknown. The length comes from strlen, so a NUL cannot be
// scripted this way.
int script(const char* keys) {
    return pctext_emulator_scriptKeys(keys, std::strlen(keys));
}

// A stop's message names the function, then the argument or the routine's stop.
#define EXPECT_STOP(call, expected)                                                                \
    do {                                                                                           \
        try {                                                                                      \
            call;                                                                                  \
            ADD_FAILURE() << "no stop: " #call;                                                    \
        } catch (const Stopped& s) {                                                               \
            EXPECT_EQ(s.message, expected) << #call;                                               \
        }                                                                                          \
    } while (0)

} // namespace

TEST_F(CInterface, ScreenRoutinesTakeIntegersByPointer) {
    const int16_t row = 2, column = 3, colour = 0x1E, top = 5, left = 10, bottom = 7, right = 14;
    const int16_t style = 2, fill = 0x1F;
    pctext_PUTTEXT("Hi there", 8, &row, &column, &colour);
    // A cell is colour * 256 + character: colour 0x1E and 'H' (0x48) make 0x1E48.
    EXPECT_EQ(pctext_emulator_cell(2, 3), 0x1E00 | 'H');
    EXPECT_EQ(cells(2, 3, 8), "Hi there");
    pctext_FILLRECT(&top, &left, &bottom, &right, &fill);
    // The box goes over the filled rectangle, so the order matters for what is read next: the
    // corner holds the frame character 0xC9, while the inner cell (6, 11) is still the blank 0x20
    // from the fill.
    pctext_DRAWBOX(&top, &left, &bottom, &right, &style, &fill);
    EXPECT_EQ(pctext_emulator_cell(5, 10), 0x1FC9);
    EXPECT_EQ(pctext_emulator_cell(6, 11), 0x1F20);
    const int16_t paint = 0x4F;
    // Top-left serves as both corners, which makes a rectangle of one cell. Only the colour byte
    // may change: 0x1FC9 becomes 0x4FC9.
    pctext_PAINTRCT(&top, &left, &top, &left, &paint);
    EXPECT_EQ(pctext_emulator_cell(5, 10), 0x4FC9);
    EXPECT_EQ(pctext_emulator_adapterClass(), 7);

    int16_t fg = 0, bg = 0;
    const int16_t attribute = 0x9E;
    // 0x9E is binary 1001 1110. The low four bits give 14 and the top bit adds 16, so the
    // foreground is 30; the three bits between give background 1. Joining 30 and 1 must lead back
    // to 0x9E.
    pctext_ATTRSPLT(&attribute, &fg, &bg);
    EXPECT_EQ(fg, 30);
    EXPECT_EQ(bg, 1);
    EXPECT_EQ(pctext_ATTRJOIN(&fg, &bg), 0x9E);
}

// A rectangle of 2 rows by 3 columns has 6 cells, but the caller's count may be smaller. Both
// directions must then stop at the count, going row by row.
TEST_F(CInterface, SaveAndRestoreAreBoundedByTheCount) {
    const int16_t top = 1, left = 1, bottom = 2, right = 3, colour = 7;
    pctext_PUTTEXT("abcdef", 6, &top, &left, &colour);
    const int16_t second = 2;
    pctext_PUTTEXT("ghi", 3, &second, &left, &colour);
    ASSERT_EQ(pctext_RECTSIZE(&top, &left, &bottom, &right), 6);

    // Filled with -1, a value that none of the saved cells has, so a write past the count shows
    // up.
    std::vector<int16_t> buffer(8, -1);
    // Four of the six cells in row order are a, b, c and then g, the first of row 2. Entry 3 being
    // 'g' shows that the rest of row 1, \"def\", is skipped.
    pctext_SAVERECT(&top, &left, &bottom, &right, buffer.data(), 4);
    EXPECT_EQ(buffer[0], 0x0700 | 'a');
    EXPECT_EQ(buffer[3], 0x0700 | 'g');
    EXPECT_EQ(buffer[4], -1); // beyond the count: untouched

    // Two cells for a rectangle of six: only columns 1 and 2 of row 1 are replaced, and 'c' and
    // the whole second row keep what they had.
    const std::vector<int16_t> stars(2, 0x0700 | '*');
    pctext_RESTRECT(&top, &left, &bottom, &right, stars.data(), stars.size());
    EXPECT_EQ(cells(1, 1, 6), "**cdef");
    EXPECT_EQ(cells(2, 1, 3), "ghi");
    // A NULL buffer is accepted as long as the count is 0; the same pointer with a count of 1 is a
    // stop.
    pctext_SAVERECT(&top, &left, &bottom, &right, nullptr, 0);
    pctext_RESTRECT(&top, &left, &bottom, &right, nullptr, 0);
    EXPECT_STOP(pctext_SAVERECT(&top, &left, &bottom, &right, nullptr, 1),
                "pctext_SAVERECT: buffer is NULL, and count is 1");
    EXPECT_STOP(pctext_RESTRECT(&top, &left, &bottom, &right, nullptr, 1),
                "pctext_RESTRECT: buffer is NULL, and count is 1");
}

TEST_F(CInterface, TextHelpers) {
    char buffer[16] = "ab  \0\0";
    // Source and destination are the same buffer, so trimming in place must work. The two NULs and
    // the two blanks all go, leaving 2 of the 6 bytes.
    EXPECT_EQ(pctext_TRIMEND(buffer, 6, buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    char out[6];
    // Only the end is trimmed: the leading blanks stay, so 4 bytes become 3.
    EXPECT_EQ(pctext_TRIMEND("  x ", 4, out, 4), 3u);
    EXPECT_EQ(std::string(out, 3), "  x");
    // The capacity is measured against the incoming length, 4, and not against the 3 bytes that
    // would be left after trimming.
    EXPECT_STOP(pctext_TRIMEND("  x ", 4, out, 3), "pctext_TRIMEND: capacity 3 is below length 4");
    // True is -1 and false is 0. A NUL counts as blank, and so does a text of no length, even with
    // a NULL pointer.
    EXPECT_EQ(pctext_ISBLANK(" \0 ", 3), -1);
    EXPECT_EQ(pctext_ISBLANK(nullptr, 0), -1);
    EXPECT_EQ(pctext_ISBLANK("a", 1), 0);
    const int16_t start = 3;
    // Positions are 1-based. The search begins at 'b' in position 3, so the dash at 2 is passed
    // over and the one at 4 is found.
    EXPECT_EQ(pctext_FINDANY(&start, "a-b-c", 5, "-", 1), 4);
}

TEST_F(CInterface, BadArgumentsStopBeforeAnything) {
    const int16_t one = 1, colour = 7;
    // One more than an int16_t can hold (32767), the smallest length that has to be refused.
    const std::string longText(32768, 'x');
    EXPECT_STOP(pctext_PUTTEXT(longText.data(), longText.size(), &one, &one, &colour),
                "pctext_PUTTEXT: length 32768 is above 32767");
    EXPECT_STOP(pctext_PUTTEXT(nullptr, 1, &one, &one, &colour),
                "pctext_PUTTEXT: text is NULL, and length is 1");
    EXPECT_STOP(pctext_PUTTEXT("x", 1, nullptr, &one, &colour), "pctext_PUTTEXT: row is NULL");
    EXPECT_STOP(pctext_FILLRECT(&one, &one, &one, &one, nullptr),
                "pctext_FILLRECT: colour is NULL");
    int16_t fg = 0;
    EXPECT_STOP(pctext_ATTRSPLT(&colour, &fg, nullptr), "pctext_ATTRSPLT: background is NULL");
    // Read after all the stopped calls: had one of them drawn its 'x' at row 1, column 1 before
    // checking, this cell would no longer be a blank in colour 7.
    EXPECT_EQ(pctext_emulator_cell(1, 1), 0x0720) << pctext::emulator::screenDump();
    EXPECT_EQ(pctext_emulator_adapterClass(), 0); // no screen routine ran
}

TEST_F(CInterface, AlphaWritesBackTextAndKey) {
    const int16_t row = 4, column = 6;
    // The field is drawn where the cursor stands, so the cursor must be placed first; row 4,
    // column 6 is where the text is looked for below.
    pctext_locate(&row, &column, nullptr);
    // {End} moves behind \"ab\", the two letters are appended, and {Down} ends the edit because
    // its code is among the exit keys.
    ASSERT_EQ(script("{End}ce{Down}"), 0);
    const int16_t maxLength = 8, width = 8, colour = 0x70, edges = 0, masked = 0;
    char text[8] = {'a', 'b'};
    // Both in and out: 2 on entry, 4 after \"ce\" has been typed. The text comes back without a
    // promise of a closing NUL, so it is read through this length.
    size_t textLength = 2;
    char key[2];
    size_t keyLength = 0;
    // Code 80 is the second byte of the Down key, the same value that comes back in key[1].
    const char exits[] = {80};
    pctext_ALPHA(&maxLength, &width, key, &keyLength, sizeof key, text, &textLength, sizeof text,
                 exits, 1, &colour, nullptr, 0, &edges, &masked);
    EXPECT_EQ(std::string(text, textLength), "abce");
    // An assertion, since key[0] and key[1] mean something only when two bytes were written. An
    // extended key comes back as a NUL followed by its code.
    ASSERT_EQ(keyLength, 2u);
    EXPECT_EQ(key[0], '\0');
    EXPECT_EQ(key[1], 80);
    EXPECT_EQ(cells(4, 6, 4), "abce") << pctext::emulator::screenDump();
    EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 0u);
}

TEST_F(CInterface, AlphaNeedsRoomForWhatItMayWriteBack) {
    const int16_t maxLength = 8, width = 8, colour = 0x70, zero = 0;
    // Two keys are queued so that a call that got as far as editing would use them up. The count
    // read at the end tells that none did.
    ASSERT_EQ(script("x{Enter}"), 0);
    char text[8] = {'a', 'b', 'c'};
    // The 'q' marks let an unwanted write to the key buffer be noticed.
    char key[2] = {'q', 'q'};
    size_t textLength = 3, keyLength = 0;
    // The text buffer below maxLength, the key buffer below 2, a text longer than its buffer.
    EXPECT_STOP(pctext_ALPHA(&maxLength, &width, key, &keyLength, 2, text, &textLength, 7, nullptr,
                             0, &colour, nullptr, 0, &zero, &zero),
                "pctext_ALPHA: textCapacity 7 is below the 8 it may write back");
    // Two bytes are demanded before it is known which key will end the edit, because an extended
    // key needs a NUL and a code.
    EXPECT_STOP(pctext_ALPHA(&maxLength, &width, key, &keyLength, 1, text, &textLength, 8, nullptr,
                             0, &colour, nullptr, 0, &zero, &zero),
                "pctext_ALPHA: keyCapacity 1 is below the 2 it may write back");
    // With maxLength lowered to 2, a capacity of 2 passes the check against maxLength. What is
    // left to refuse is the incoming length of 3.
    const int16_t shorter = 2;
    EXPECT_STOP(pctext_ALPHA(&shorter, &width, key, &keyLength, 2, text, &textLength, 2, nullptr, 0,
                             &colour, nullptr, 0, &zero, &zero),
                "pctext_ALPHA: textCapacity 2 is below textLength 3");
    EXPECT_STOP(pctext_ALPHA(&maxLength, &width, key, nullptr, 2, text, &textLength, 8, nullptr, 0,
                             &colour, nullptr, 0, &zero, &zero),
                "pctext_ALPHA: keyLength is NULL");
    // Nothing happened: no key taken, nothing drawn, the buffers as they were.
    EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 2u);
    EXPECT_EQ(pctext_emulator_cell(1, 1), 0x0720);
    EXPECT_EQ(std::string(text, textLength), "abc");
    EXPECT_EQ(keyLength, 0u);
    EXPECT_EQ(key[0], 'q');
}

// MESSAGE takes the length by pointer because it may shorten the text: 80 characters go in and 75
// come back. When it stops, the length must stay as it was.
TEST_F(CInterface, MessageWritesBackTheCutText) {
    std::string text(80, 'm');
    size_t length = text.size();
    const int16_t colour = 0x4F;
    // Capacity is compared with the incoming length, so 79 for 80 characters stops the call
    // although the cut text of 75 would fit.
    EXPECT_STOP(pctext_MESSAGE(text.data(), &length, 79, &colour),
                "pctext_MESSAGE: capacity 79 is below length 80");
    EXPECT_EQ(length, 80u);
    ASSERT_EQ(script("{Enter}"), 0);
    pctext_MESSAGE(text.data(), &length, text.size(), &colour);
    EXPECT_EQ(length, 75u);
    // After the call the first cell of row 25 is a blank in colour 7 again, with nothing left of
    // the message's colour 0x4F.
    EXPECT_EQ(pctext_emulator_cell(25, 1), 0x0720) << pctext::emulator::screenDump();
}

TEST_F(CInterface, KeysAndTime) {
    // A script is taken whole or not at all: the unknown name also discards the valid 'a' in front
    // of it, so no keys are left.
    EXPECT_EQ(script("a{NoSuchKey}"), -1);
    EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 0u);
    ASSERT_EQ(script("{F1}"), 0);
    ASSERT_EQ(pctext_emulator_typeAhead("zz", 2), 0);
    // F1 is an extended key and comes back as minus its code, 59, which keeps it apart from
    // ordinary characters.
    EXPECT_EQ(pctext_GETKEY(), -59); // the typed-ahead keys are dropped first
    const int16_t ticks = 3, frequency = 1000;
    const uint32_t before = pctext_emulator_ticks();
    pctext_TICKWAIT(&ticks);
    // An exact comparison: the emulated clock has to advance by the 3 ticks waited and nothing
    // more.
    EXPECT_EQ(pctext_emulator_ticks(), before + 3);
    pctext_SPKTONE(&frequency, &ticks);
    // Has to be an assertion, since calling back() on an empty list is undefined.
    ASSERT_FALSE(pctext::emulator::tones().empty());
    EXPECT_EQ(pctext::emulator::tones().back().askedFrequency, 1000);
}

TEST_F(CInterface, CursorAndAdapter) {
    const int16_t row = 3, column = 70, hidden = 0;
    pctext_locate(&row, &column, &hidden);
    EXPECT_EQ(pctext_cursorRow(), 3);
    EXPECT_EQ(pctext_cursorColumn(), 70);
    const int16_t badRow = 26;
    // The screen has 25 rows, so 26 is refused, and the cursor must stay on row 3. NULL for the
    // other two arguments is allowed here and is not what stops the call.
    EXPECT_STOP(pctext_locate(&badRow, nullptr, nullptr), "pctext_locate: Illegal function call");
    EXPECT_EQ(pctext_cursorRow(), 3);

    // An unknown adapter name is reported by the result, -1, and not by a stop; otherwise the
    // handler would throw out of this test.
    EXPECT_EQ(pctext_emulator_setAdapter("nonsuch", 7), -1);
    ASSERT_EQ(pctext_emulator_setAdapter("mda", 3), 0);
    const int16_t one = 1, colour = 7;
    // The adapter class reads 0 until a screen routine has run, so something must be drawn before
    // the class is checked.
    pctext_PUTTEXT("m", 1, &one, &one, &colour);
    EXPECT_EQ(pctext_emulator_adapterClass(), 1);
}

TEST_F(CInterface, SetColumnsRefusesWhatTheBiosCannotReport) {
    // The rows depend on their order: a refused width leaves the one set before it. So 0 leaves
    // 40, and 256 and -80 leave 255. The accepted limits 1 and 255 are both tried.
    const struct {
        int columns, result, after;
    } cases[] = {{40, 0, 40},    {0, -1, 40},    {255, 0, 255},
                 {256, -1, 255}, {-80, -1, 255}, {1, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(pctext_emulator_setColumns(c.columns), c.result) << c.columns;
        EXPECT_EQ(pctext::emulator::columns(), c.after) << c.columns;
    }
}

TEST_F(CInterface, ScreenTextLikeSnprintf) {
    const int16_t one = 1, colour = 7;
    // 0xC9 is one byte on the screen, the double-line corner of code page 437, but three bytes in
    // the UTF-8 that screenText gives. The escape ends before 'H' because that is no hexadecimal
    // digit.
    pctext_PUTTEXT("\xC9Hi", 3, &one, &one, &colour);
    const std::string full = pctext::emulator::screenText();
    // With no buffer the call only reports the size needed, not counting the closing NUL; hence
    // the + 1 in the next buffer.
    EXPECT_EQ(pctext_emulator_screenText(nullptr, 0), full.size());
    // Filled with 'x' so that a missing NUL is noticed: the string built from all.data() would
    // then run on past the text.
    std::vector<char> all(full.size() + 1, 'x');
    EXPECT_EQ(pctext_emulator_screenText(all.data(), all.size()), full.size());
    EXPECT_EQ(std::string(all.data()), full);
    // Exactly room for the three bytes of the corner, the 'H' and the NUL. The result is still the
    // full size, which tells a caller that the text was cut.
    char some[5];
    EXPECT_EQ(pctext_emulator_screenText(some, sizeof some), full.size());
    EXPECT_STREQ(some, "\xE2\x95\x94H"); // U+2554, then 'H', then the NUL
    EXPECT_EQ(pctext_emulator_screenDump(nullptr, 0), pctext::emulator::screenDump().size());
}

// Uses no fixture, so no throwing handler is installed and the stop takes its default course,
// ending the process with code 3. EXPECT_EXIT runs the block in a child process and matches its
// stderr; the anchors ^ and $ demand this one line and nothing around it.
TEST(CInterfaceDeath, RunningOutOfScriptedKeysEndsTheRun) {
    EXPECT_EXIT(
        {
            pctext_emulator_powerCycle();
            pctext_GETKEY();
        },
        ::testing::ExitedWithCode(3),
        "^pctext_GETKEY: the key script ran out while the program waited for a key\n$");
}

// ---- Stops that return, checks before copies, and the widgets --------------------------------

namespace {

// Counts allocations while `counting` is set, to show that a call that stops copies nothing
// first. Not under the sanitizers, which bring their own allocator.
#if defined(__SANITIZE_ADDRESS__)
#define PCTEXT_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang's way of telling. It sits in an #if of its own, because a preprocessor without
// __has_feature could not parse the call even as part of a longer condition.
#define PCTEXT_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef PCTEXT_COUNTS_ALLOCATIONS
// Tested with #ifndef and not reached by an #else, because Clang without the sanitizer enters the
// branch above and leaves it without defining anything.
#define PCTEXT_COUNTS_ALLOCATIONS 1
#endif

// Unlike CInterface it installs no handler: each test picks its own way of stopping. TearDown goes
// back to the exiting mode without a handler, whatever the test has set.
class CStops : public ::testing::Test {
  protected:
    void SetUp() override { pctext_emulator_powerCycle(); }
    void TearDown() override {
        pctext_setStopMode(PCTEXT_STOP_EXIT);
        pctext_setStopHandler(nullptr);
    }
};

} // namespace

#if PCTEXT_COUNTS_ALLOCATIONS
namespace {
// Plain variables, so the count holds only while a single thread allocates during a measured call.
bool counting = false;
long allocations = 0;

// Holds no text on purpose of the measurement: copying a message into a std::string, as Stopped
// does, could itself be counted as an allocation.
struct Out {};
[[noreturn]] void leave(const char*) {
    throw Out{};
}
} // namespace

// Replaces the global operator new for the whole test program, and the standard new[] ends up here
// as well. It counts only while `counting` is set. A request for 0 bytes becomes 1, because
// malloc(0) may return NULL, which would be taken for a failure.
void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
// The allocation above is malloc's, so free() is its match (GCC cannot see that once inlined).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
// The form a compiler may call when it knows the size. free() has no use for the size, but the
// memory must go back to malloc by the same path as above.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

// Every case passes long, valid texts and exactly one NULL pointer. A routine that copied a text
// before finding the NULL would allocate, and the count would no longer be 0.
TEST_F(CStops, EveryArgumentIsCheckedBeforeAnythingIsCopied) {
    pctext_setStopHandler(leave);
    const std::string longText(100, 'x'); // past any short-string buffer
    char buffer[200];
    std::memcpy(buffer, longText.data(), longText.size());
    std::size_t length = longText.size(), keyLength = 0;
    char key[4] = {};
    const int16_t one = 1, width = 100, colour = 0x1F;
    // The functions are built before counting begins, since std::function may allocate for what it
    // captures.
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"MESSAGE without a colour", [&] { pctext_MESSAGE(buffer, &length, 200, nullptr); }},
        {"PUTTEXT without a row",
         [&] { pctext_PUTTEXT(longText.data(), longText.size(), nullptr, &one, &colour); }},
        {"ALPHA without masked",
         [&] {
             // Only the very last argument is bad, so all the texts before it must have been
             // looked at without being copied.
             pctext_ALPHA(&width, &width, key, &keyLength, 4, buffer, &length, 200, longText.data(),
                          longText.size(), &colour, longText.data(), longText.size(), &one,
                          nullptr);
         }},
        {"FINDANY without a start",
         [&] {
             pctext_FINDANY(nullptr, longText.data(), longText.size(), longText.data(),
                            longText.size());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case and only after the trace is set up, because gtest allocates as well.
        allocations = 0;
        counting = true;
        bool stopped = false;
        try {
            c.call();
        } catch (const Out&) {
            // Just a flag: reporting a failure from inside the counted stretch would add gtest's
            // own allocations.
            stopped = true;
        }
        // Switched off before the expectations run, and on both paths, whether the call threw or
        // returned.
        counting = false;
        EXPECT_TRUE(stopped);
        EXPECT_EQ(allocations, 0);
    }
}
#endif

TEST_F(CStops, InTheReturningModeAStoppedCallReturnsAndTellsWhy) {
    // The setter returns the mode that was in force before, here the exiting one that TearDown
    // restores.
    EXPECT_EQ(pctext_setStopMode(PCTEXT_STOP_RETURN), PCTEXT_STOP_EXIT);
    const int16_t row = 3, column = 5, colour = 0x1E, bad = 30;
    pctext_PUTTEXT("Hello", 5, &row, &column, &colour);
    EXPECT_EQ(pctext_lastStop(), nullptr);
    pctext_PUTTEXT("Lost", 4, nullptr, &column, &colour);
    // Asking for the last stop does not clear it, so it can be tested for NULL first and compared
    // after.
    ASSERT_NE(pctext_lastStop(), nullptr);
    EXPECT_STREQ(pctext_lastStop(), "pctext_PUTTEXT: row is NULL");
    EXPECT_EQ(cells(3, 5, 5), "Hello"); // nothing else was drawn
    pctext_locate(&bad, nullptr, nullptr);
    ASSERT_NE(pctext_lastStop(), nullptr);
    EXPECT_STREQ(pctext_lastStop(), "pctext_locate: Illegal function call");
    EXPECT_EQ(pctext_cursorRow(), 1);      // the cursor did not move
    EXPECT_EQ(pctext_lastStop(), nullptr); // a call that did not stop clears it
    // Stops once more only to leave a message behind, so that the drawing call after it has
    // something to clear.
    pctext_locate(&bad, nullptr, nullptr);
    EXPECT_NE(pctext_lastStop(), nullptr);
    pctext_PUTTEXT("Again", 5, &row, &column, &colour); // a void call too
    EXPECT_EQ(pctext_lastStop(), nullptr);
    // A stopped routine with a result returns 0 in this mode. As 0 may also be a valid answer,
    // only pctext_lastStop tells the two apart.
    EXPECT_EQ(pctext_RECTSIZE(&row, nullptr, &row, &column), 0);
    EXPECT_STREQ(pctext_lastStop(), "pctext_RECTSIZE: leftColumn is NULL");
    EXPECT_EQ(pctext_ATTRJOIN(nullptr, &row), 0);
    EXPECT_STREQ(pctext_lastStop(), "pctext_ATTRJOIN: foreground is NULL");
    // The widgets tell Escape from a stop.
    script("{Esc}");
    // Escape is -1, a normal answer, and PCTEXT_STOPPED is a value of its own, so a C caller can
    // tell them apart without asking for the last stop.
    EXPECT_EQ(pctext_menu("", 0, "a", 1, 0), PCTEXT_ESCAPE);
    EXPECT_EQ(pctext_lastStop(), nullptr); // Escape is no stop
    EXPECT_EQ(pctext_messageBox(nullptr, 3, "", 0, "", 0, 0), PCTEXT_STOPPED);
    EXPECT_STREQ(pctext_lastStop(), "pctext_messageBox: text is NULL, and textLength is 3");
    EXPECT_EQ(pctext_menu("", 0, nullptr, 4, 0), PCTEXT_STOPPED);
    EXPECT_STREQ(pctext_lastStop(), "pctext_menu: items is NULL, and itemsLength is 4");
    // A thousand recovered stops: each frees what it had (the sanitizer build sees any leak).
    for (int i = 0; i < 1000; ++i) pctext_MESSAGE(nullptr, nullptr, 0, &colour);
    EXPECT_STREQ(pctext_lastStop(), "pctext_MESSAGE: length is NULL");
    // An unknown mode is ignored, but the result is still the current mode. The next call confirms
    // that the returning mode was kept.
    EXPECT_EQ(pctext_setStopMode(7), PCTEXT_STOP_RETURN); // unknown: nothing changes
    EXPECT_EQ(pctext_setStopMode(PCTEXT_STOP_EXIT), PCTEXT_STOP_RETURN);
}

// Running out of scripted keys is a stop like any other: in the returning mode the call returns.
TEST_F(CStops, RunningOutOfScriptedKeysReturnsInTheReturningMode) {
    pctext_setStopMode(PCTEXT_STOP_RETURN);
    // The power cycle leaves the stop mode alone. Were it reset to exiting, the GETKEY that
    // follows would end the test program.
    pctext_emulator_powerCycle();
    EXPECT_EQ(pctext_GETKEY(), 0);
    ASSERT_NE(pctext_lastStop(), nullptr);
    // Said once, with the function's name (no doubled prefix).
    EXPECT_STREQ(pctext_lastStop(),
                 "pctext_GETKEY: the key script ran out while the program waited for a key");
}

// A field of no cells stops before anything changes; a C++ exception from the host's own hook
// stops the call with its message instead of crossing into C.
TEST_F(CStops, NoExceptionCrossesIntoC) {
    pctext_setStopMode(PCTEXT_STOP_RETURN);
    const int16_t maxLength = 10, colour = 0x70, zero = 0;
    // Zero, a negative width, and the lowest int16_t, whose negative does not fit in 16 bits.
    for (const int16_t width : {int16_t{0}, int16_t{-1}, int16_t{-32768}}) {
        SCOPED_TRACE(width);
        // Each width starts from an empty screen and a new script, so the two keys and the blank
        // cell checked below belong to this round alone.
        pctext_emulator_powerCycle();
        ASSERT_EQ(script("{End}{Enter}"), 0);
        char text[10] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
        char key[2];
        size_t textLength = 8, keyLength = 0;
        pctext_ALPHA(&maxLength, &width, key, &keyLength, sizeof key, text, &textLength,
                     sizeof text, nullptr, 0, &colour, nullptr, 0, &zero, &zero);
        EXPECT_STREQ(pctext_lastStop(), "pctext_ALPHA: Illegal function call");
        EXPECT_EQ(std::string(text, textLength), "xxxxxxxx");
        EXPECT_EQ(keyLength, 0u);
        EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 2u);
        EXPECT_EQ(pctext_emulator_cell(1, 1), 0x0720);
    }
    // The hook runs while the menu waits for a key, so the exception starts below the C interface
    // and must be turned into a stop before it reaches the caller.
    emulator::onKeyWait([] { throw std::runtime_error("host hook failed"); });
    script("{Enter}");
    EXPECT_EQ(pctext_menu("", 0, "a", 1, 0), PCTEXT_STOPPED);
    // Taken out at once: the fixture's TearDown does not do it, and a later wait would throw
    // again.
    emulator::onKeyWait({});
    EXPECT_STREQ(pctext_lastStop(), "pctext_menu: host hook failed");
}

// The same refusal with a handler installed: the stop must arrive there with the message that the
// returning mode keeps for pctext_lastStop.
TEST_F(CInterface, AlphaOfNoCellsStopsThroughTheHandler) {
    const int16_t maxLength = 10, width = 0, colour = 0x70, zero = 0;
    ASSERT_EQ(script("{End}{Enter}"), 0);
    char text[10] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    char key[2];
    size_t textLength = 8, keyLength = 0;
    EXPECT_STOP(pctext_ALPHA(&maxLength, &width, key, &keyLength, sizeof key, text, &textLength,
                             sizeof text, nullptr, 0, &colour, nullptr, 0, &zero, &zero),
                "pctext_ALPHA: Illegal function call");
}

TEST_F(CStops, MenuAndMessageBox) {
    // Items are separated by line breaks, '&' marks the hot key, and the result is 0-based. A hot
    // key picks at once: \"q\" gives 2 with no {Enter}. Default 2 with only {Enter} also gives 2,
    // and Escape gives -1.
    const struct {
        const char* keys;
        const char* items;
        size_t defaultItem;
        int picked;
    } menus[] = {
        {"{Enter}", "&Open\n&Save\n&Quit", 0, 0}, {"{Down}{Enter}", "&Open\n&Save\n&Quit", 0, 1},
        {"q", "&Open\n&Save\n&Quit", 0, 2},       {"{Esc}", "&Open\n&Save\n&Quit", 0, -1},
        {"{Enter}", "&Open\n&Save\n&Quit", 2, 2}, {"", "", 0, -1}, // no items: no wait
    };
    for (const auto& c : menus) {
        SCOPED_TRACE(c.keys);
        pctext_emulator_powerCycle();
        script(c.keys);
        EXPECT_EQ(pctext_menu("File", 4, c.items, std::strlen(c.items), c.defaultItem), c.picked);
        // No keys left means that each script was used up exactly; a menu that returned too early
        // would fail here.
        EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 0u);
    }
    // What the menu shows: the marks are not drawn, the hot keys are highlighted.
    std::string shown;
    std::uint16_t hot = 0;
    // The picture is taken during the wait, while the menu is still on the screen.
    emulator::onKeyWait([&] {
        // rowText is UTF-8, so positions in it are bytes. The 34 blanks before the box take one
        // byte each, and the piece compared has 14 bytes: 3 for each side of the frame and 8
        // between.
        shown = emulator::rowText(13);
        // The left side is in column 35 and a blank in 36, so \"Save\" starts in 37 and its 'v' is
        // in 39.
        hot = emulator::cell(13, 39);
    });
    script("{Enter}");
    EXPECT_EQ(pctext_menu("File", 4, "&Open\nSa&ve", 11, 0), 0);
    emulator::onKeyWait({});
    // 4 x 10 centred: rows 11-14 from column 35; Save on row 13, its v in the hot colour.
    EXPECT_EQ(shown.substr(34, 14), "║ Save   ║");
    EXPECT_EQ(hot, 0x1E00 | 'v');

    // No buttons named still gives one to press, number 0. A default beyond the last button, 9 of
    // 2, falls back to the first. Letters and arrows choose as they do for a user: 'n' needs no
    // {Enter}, {Right} does.
    const struct {
        const char* keys;
        const char* buttons;
        size_t defaultButton;
        int pressed;
    } boxes[] = {
        {"{Enter}", "", 0, 0},        {"{Esc}", "", 0, -1},
        {"n", "Yes\nNo", 0, 1},       {"{Right}{Enter}", "Yes\nNo", 0, 1},
        {"{Enter}", "Yes\nNo", 1, 1}, {"{Enter}", "Yes\nNo", 9, 0},
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.keys);
        pctext_emulator_powerCycle();
        script(c.keys);
        EXPECT_EQ(pctext_messageBox("Go on?", 6, "", 0, c.buttons, std::strlen(c.buttons),
                                    c.defaultButton),
                  c.pressed);
        EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 0u);
    }
}

// ---- Every widget from C ------------------------------------------------------------------------

namespace {

// Runs the widgets in the returning mode and can record the screen at each key wait. TearDown must
// remove the hook, because the one set by watch() holds `this`, and the fixture object is gone
// after the test.
class CWidgets : public ::testing::Test {
  protected:
    void SetUp() override {
        pctext_emulator_powerCycle();
        pctext_setStopMode(PCTEXT_STOP_RETURN);
    }
    void TearDown() override {
        pctext::emulator::onKeyWait({});
        pctext_setStopMode(PCTEXT_STOP_EXIT);
    }
    // The whole screen as code page 437 bytes, as last seen at a key wait.
    std::string seen;
    // Every wait overwrites `seen`, so after a widget returns it holds the screen just before the
    // last key was taken, with all earlier typing in it.
    void watch() {
        pctext::emulator::onKeyWait([this] { seen = wholeScreen(); });
    }
    // Puts a line break after each 80 columns, so a search cannot match a text that runs from the
    // end of one row into the next.
    static std::string wholeScreen() {
        std::string out;
        for (int r = 1; r <= 25; ++r) out += cells(r, 1, 80) + "\n";
        return out;
    }
};

// Compares bytes, so text beyond ASCII must be given in code page 437 and not in UTF-8.
bool has(const std::string& screen, const std::string& bytes) {
    return screen.find(bytes) != std::string::npos;
}

} // namespace

TEST_F(CWidgets, YesNoTellsYesNoAndEscape) {
    // Yes is 0, No is 1 and Escape -1. The same {Enter} gives 0 or 1 depending on the default,
    // while a letter overrules it.
    const struct {
        const char* keys;
        int defaultNo;
        int answer;
    } cases[] = {{"{Enter}", 0, 0}, {"{Enter}", 1, 1}, {"n", 0, 1}, {"y", 1, 0}, {"{Esc}", 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        pctext_emulator_powerCycle();
        script(c.keys);
        EXPECT_EQ(pctext_yesNo("Go on?", "Ready", c.defaultNo), c.answer);
        EXPECT_EQ(pctext_lastStop(), nullptr);
        EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 0u);
    }
}

TEST_F(CWidgets, InputAndPasswordWriteBackOnlyWhenAccepted) {
    // Room for 20 characters at up to three UTF-8 bytes each, plus the NUL: 61 bytes. sizeof works
    // in the calls because this is an array and not a pointer.
    char value[PCTEXT_FIELD_CAPACITY(20)] = "ab";
    watch();
    script("{End}cd{Enter}");
    EXPECT_EQ(pctext_inputBox("Your name?", "Sign up", value, sizeof value, 20), 0);
    EXPECT_STREQ(value, "abcd");
    EXPECT_TRUE(has(seen, "Your name?"));
    EXPECT_TRUE(has(seen, "abcd"));
    // The letters are typed into the field, but Escape drops them, and the caller's buffer must
    // still read \"abcd\".
    script("{End}xyz{Esc}");
    EXPECT_EQ(pctext_inputBox("Your name?", "Sign up", value, sizeof value, 20), PCTEXT_ESCAPE);
    EXPECT_STREQ(value, "abcd");

    char pin[PCTEXT_FIELD_CAPACITY(4)] = "";
    script("4321{Enter}");
    EXPECT_EQ(pctext_passwordBox("PIN", nullptr, pin, sizeof pin, 4), 0);
    EXPECT_STREQ(pin, "4321");
    // `seen` is from the wait for {Enter}, when all the digits had been typed, so showing them as
    // they are would be caught here.
    EXPECT_FALSE(has(seen, "432")) << "the typed digits were shown";
    EXPECT_TRUE(has(seen, "PIN"));
}

TEST_F(CWidgets, BadArgumentsStopNamingTheFunctionAndTheArgument) {
    char small[10] = "x";
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    int marks[2] = {};
    // Its capacity of 10 is too small for 5 characters, which need 5 * 3 + 1 = 16. It is the one
    // thing wrong in the \"field capacity\" case.
    pctext_FormField field{.label = "Port",
                           .value = small,
                           .capacity = sizeof small,
                           .maxLength = 5,
                           .masked = 0,
                           .allowed = nullptr,
                           .required = 0,
                           .minimum = 0,
                           .maximum = 0};
    // One key is on offer during all the cases. A widget that got as far as waiting would take it,
    // and the count after the loop would be 0.
    script("{Enter}");
    const struct {
        const char* name;
        std::function<int()> call;
        const char* message;
    } cases[] = {
        {"capacity", [&] { return pctext_inputBox("", "", small, sizeof small, 20); },
         "pctext_inputBox: value's capacity 10 is below 61, PCTEXT_FIELD_CAPACITY(20)"},
        {"no NUL", [&] { return pctext_passwordBox("", "", unterminated, 4, 1); },
         "pctext_passwordBox: value has no NUL within its capacity 4"},
        {"maxLength", [&] { return pctext_inputBox("", "", small, sizeof small, 0); },
         "pctext_inputBox: maxLength 0 is outside 1-255"},
        {"value", [&] { return pctext_inputBox("", "", nullptr, 0, 3); },
         "pctext_inputBox: value is NULL"},
        {"fields", [&] { return pctext_form("", nullptr, 2); },
         "pctext_form: fields is NULL, and count is 2"},
        {"field capacity", [&] { return pctext_form("", &field, 1); },
         "pctext_form: fields[0].capacity 10 is below 16, PCTEXT_FIELD_CAPACITY(5)"},
        {"marks", [&] { return pctext_checkList("", "a\nb\nc", marks, 2); },
         "pctext_checkList: count 2 is below the 3 items"},
        {"no marks", [&] { return pctext_checkList("", "a", nullptr, 0); },
         "pctext_checkList: marks is NULL"},
        {"text", [&] { return pctext_textView("", nullptr, 5); },
         "pctext_textView: text is NULL, and length is 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), PCTEXT_STOPPED);
        EXPECT_STREQ(pctext_lastStop(), c.message);
    }
    EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 1u); // no widget waited
    EXPECT_EQ(pctext_emulator_cell(13, 40), 0x0720);   // nor drew
    EXPECT_STREQ(small, "x");
    // Returns nothing, so pctext_lastStop is the only sign of the stop.
    pctext_gaugeSet(nullptr, 5);
    EXPECT_STREQ(pctext_lastStop(), "pctext_gaugeSet: gauge is NULL");
}

TEST_F(CWidgets, FormRefusesEmptyAndOutOfRangeValuesAndWritesBackWhenAccepted) {
    char host[PCTEXT_FIELD_CAPACITY(20)] = "";
    char port[PCTEXT_FIELD_CAPACITY(5)] = "22";
    pctext_FormField fields[] = {
        {.label = "Host",
         .value = host,
         .capacity = sizeof host,
         .maxLength = 20,
         .masked = 0,
         .allowed = nullptr,
         .required = 1,
         .minimum = 0,
         .maximum = 0},
        {.label = "Port",
         .value = port,
         .capacity = sizeof port,
         .maxLength = 5,
         .masked = 0,
         .allowed = "0123456789",
         .required = 1,
         .minimum = 1,
         .maximum = 65535},
    };
    // Keeps the screen of every wait and not just the last, since the refusals appear on the way
    // and are gone by the end.
    std::vector<std::string> screens;
    pctext::emulator::onKeyWait([&] { screens.push_back(wholeScreen()); });
    // Accept with no host; then a host, a port of 70000 (refused), then 8080.
    script("{F10}pc{Tab}{End}{Backspace}{Backspace}70000{F10}"
           "{End}{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}8080{F10}");
    EXPECT_EQ(pctext_form("Settings", fields, 2), 0);
    EXPECT_EQ(pctext_lastStop(), nullptr);
    EXPECT_STREQ(host, "pc");
    EXPECT_STREQ(port, "8080");
    // Guards the index used next: screens[0] is the untouched form, and screens[1] the one after
    // the first {F10}, refused for the empty host.
    ASSERT_GE(screens.size(), 3u);
    EXPECT_TRUE(has(screens[1], "Host: please fill this in")) << screens[1];
    bool refusedPort = false;
    // 70000 fits the five digits but not the range. Which wait shows the refusal depends on the
    // number of keys before it, so all the screens are searched.
    for (const std::string& s : screens) refusedPort |= has(s, "Port: a number from 1 to 65535");
    EXPECT_TRUE(refusedPort);
    EXPECT_TRUE(has(screens.back(), "8080"));

    // The 'x' goes into the form's own copy of a field; Escape discards it, and both buffers keep
    // the accepted values.
    script("x{Esc}");
    EXPECT_EQ(pctext_form("Settings", fields, 2), PCTEXT_ESCAPE);
    EXPECT_STREQ(host, "pc"); // as they were
    EXPECT_STREQ(port, "8080");
}

// One ranged port field: empty is the required check's to refuse, else let through; F8 empties
// the field; the typed characters are digits only, as the range asks.
TEST_F(CWidgets, AFormsRangedFieldAndItsClearKey) {
    // An empty value passes a range of 1 to 65535 when the field is not required, while a typed 0
    // is refused. In the last row 'x' and '-' are dropped although `allowed` is NULL, which leaves
    // 9.
    const struct {
        int required;
        const char* initial;
        const char* keys;
        const char* refusal; // seen on the way, if any
        const char* value;   // written back
    } cases[] = {
        {1, "", "{F10}80{F10}", "Port: please fill this in", "80"},
        {0, "", "{F10}", nullptr, ""},
        {0, "", "0{F10}{Backspace}7{F10}", "Port: a number from 1 to 65535", "7"},
        {1, "22", "{F8}8080{F10}", nullptr, "8080"},
        {1, "22", "{F8}x-9{F10}", nullptr, "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        pctext_emulator_powerCycle();
        char port[PCTEXT_FIELD_CAPACITY(5)] = {};
        // Fits with ease: the longest initial text has 2 characters and the buffer 16 bytes.
        std::strcpy(port, c.initial);
        pctext_FormField field{.label = "Port",
                               .value = port,
                               .capacity = sizeof port,
                               .maxLength = 5,
                               .masked = 0,
                               .allowed = nullptr,
                               .required = c.required,
                               .minimum = 1,
                               .maximum = 65535};
        std::vector<std::string> screens;
        pctext::emulator::onKeyWait([&] { screens.push_back(wholeScreen()); });
        script(c.keys);
        EXPECT_EQ(pctext_form("Settings", &field, 1), 0);
        EXPECT_STREQ(port, c.value);
        // Stays false when no refusal is expected; the NULL is tested before has(), which could
        // not make a string from it.
        bool refused = false;
        for (const std::string& screen : screens)
            refused |= c.refusal != nullptr && has(screen, c.refusal);
        EXPECT_EQ(refused, c.refusal != nullptr);
        EXPECT_TRUE(has(screens.front(), "F8 clear"));
    }
}

TEST_F(CWidgets, CheckAndRadioLists) {
    int marks[3] = {1, 0, 0};
    // {Down} goes to Milk, the blank turns its mark on, and {Enter} accepts: {1, 0, 0} becomes {1,
    // 1, 0}.
    script("{Down} {Enter}");
    EXPECT_EQ(pctext_checkList("Shopping", "&Bread\n&Milk\n&Eggs", marks, 3), 0);
    EXPECT_EQ(std::vector<int>(marks, marks + 3), (std::vector<int>{1, 1, 0}));
    // The blank takes the mark off Bread in the widget only. Escape must leave the caller's array
    // as it was.
    script(" {Esc}");
    EXPECT_EQ(pctext_checkList("Shopping", "&Bread\n&Milk\n&Eggs", marks, 3), PCTEXT_ESCAPE);
    EXPECT_EQ(std::vector<int>(marks, marks + 3), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(pctext_checkList("Shopping", "", marks, 3), PCTEXT_ESCAPE); // no items, no wait

    // Two steps down from Small reach Large, and the blank chooses it: item 2, counted from 0.
    script("{Down}{Down} {Enter}");
    EXPECT_EQ(pctext_radioList("Size", "Small\nMedium\nLarge", 0), 2);
    // With {Enter} alone the item chosen at the start is the answer.
    script("{Enter}");
    EXPECT_EQ(pctext_radioList("Size", "Small\nMedium\nLarge", 1), 1);
    script("{Esc}");
    EXPECT_EQ(pctext_radioList("Size", "Small\nMedium\nLarge", 1), PCTEXT_ESCAPE);
    EXPECT_EQ(pctext_lastStop(), nullptr);
}

TEST_F(CWidgets, TextViewAndGauge) {
    const char licence[] = "Line one\nLine two";
    watch();
    script("{Enter}");
    // The length leaves out the NUL that sizeof counts.
    EXPECT_EQ(pctext_textView("Licence", licence, sizeof licence - 1), 0);
    EXPECT_TRUE(has(seen, "Line two"));
    script("{Esc}");
    EXPECT_EQ(pctext_textView("Licence", licence, sizeof licence - 1), PCTEXT_ESCAPE);

    pctext_Gauge* g = pctext_gaugeOpen("Copying", "file 1", 30);
    ASSERT_NE(g, nullptr);
    pctext_gaugeSet(g, 50);
    pctext_gaugeSetText(g, "file 2");
    // A gauge waits for no key, so the hook sees nothing of it and the screen is read directly.
    const std::string shown = wholeScreen();
    EXPECT_TRUE(has(shown, "50%"));
    EXPECT_TRUE(has(shown, "file 2"));
    // Closing a gauge closes those opened after it, as windows close; their own close then
    // only frees them.
    pctext_Gauge* inner = pctext_gaugeOpen("Inner", "", 0);
    ASSERT_NE(inner, nullptr);
    pctext_gaugeClose(g);
    EXPECT_EQ(pctext_lastStop(), nullptr);
    pctext_gaugeClose(inner);
    EXPECT_EQ(pctext_lastStop(), nullptr);
    // Built in the layout of wholeScreen, 25 rows of 80 blanks with a line break after each, so
    // the two can be compared as they are.
    std::string blank;
    for (int r = 0; r < 25; ++r) blank += std::string(80, ' ') + "\n";
    EXPECT_EQ(wholeScreen(), blank); // the screen given back
    pctext_gaugeClose(nullptr);      // nothing
    EXPECT_EQ(pctext_lastStop(), nullptr);
}

TEST_F(CWidgets, StringsAreUtf8InAndOut) {
    // Code page 437: ï is 0x8B, é 0x82, ü 0x81; © and — it lacks (shown as a stand-in).
    watch();
    script("{Enter}");
    // Lengths are in bytes, not characters: \"Café\" has 5, and the items 7 + 5 = 12 with their
    // line break. The literal is split before \"de\" because both letters are hexadecimal digits
    // and would be read as part of the escape.
    EXPECT_EQ(pctext_menu("Caf\xC3\xA9", 5,
                          "Na\xC3\xAFve\nM\xC3\xBC"
                          "de",
                          12, 0),
              0);
    EXPECT_TRUE(has(seen, "Na\x8Bve"));
    EXPECT_TRUE(has(seen, "M\x81"
                          "de"));
    EXPECT_TRUE(has(seen, "Caf\x82"));

    char value[PCTEXT_FIELD_CAPACITY(10)] = "caf\xC3\xA9";
    script("{End}!{Enter}");
    EXPECT_EQ(
        pctext_inputBox("\xC2\xA9 \xE2\x80\x94 na\xC3\xAFve", nullptr, value, sizeof value, 10), 0);
    // A round trip: the é is shown as the single byte 0x82 and must come back as its two UTF-8
    // bytes, with the typed '!' after it.
    EXPECT_STREQ(value, "caf\xC3\xA9!");
    EXPECT_TRUE(has(seen, "caf\x82!"));
    EXPECT_TRUE(has(seen, " na\x8Bve"));
    EXPECT_FALSE(has(seen, "\xC3")) << "UTF-8 bytes shown as they are";

    // A hot key beyond ASCII after "&": é, the key that types code 0x82 under 437.
    const char items[] = "&\xC3\xA9"
                         "cole\n&autre";
    script("\x82");
    // The default is item 1, so an answer of 0 can only come from the hot key. The next call is
    // the other way round, with default 0 and answer 1.
    EXPECT_EQ(pctext_menu("", 0, items, sizeof items - 1, 1), 0);
    script("a");
    EXPECT_EQ(pctext_menu("", 0, items, sizeof items - 1, 0), 1);
}
