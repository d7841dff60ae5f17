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

struct Stopped {
    std::string message;
};

[[noreturn]] void throwStop(const char* message) {
    throw Stopped{message};
}

class CInterface : public ::testing::Test {
  protected:
    void SetUp() override {
        pctext_emulator_powerCycle();
        previous = pctext_setStopHandler(throwStop);
    }
    void TearDown() override { pctext_setStopHandler(previous); }
    pctext_StopHandler previous = nullptr;
};

std::string cells(int row, int column, int count) {
    std::string out;
    for (int c = column; c < column + count; ++c)
        out += static_cast<char>(pctext_emulator_cell(row, c) & 0xFF);
    return out;
}

int script(const char* keys) {
    return pctext_emulator_scriptKeys(keys, std::strlen(keys));
}

#define EXPECT_ILLEGAL(call)                                                                       \
    do {                                                                                           \
        try {                                                                                      \
            call;                                                                                  \
            ADD_FAILURE() << "no stop: " #call;                                                    \
        } catch (const Stopped& s) {                                                               \
            EXPECT_EQ(s.message, "Illegal function call") << #call;                                \
        }                                                                                          \
    } while (0)

} // namespace

TEST_F(CInterface, ScreenRoutinesTakeIntegersByPointer) {
    const int16_t row = 2, column = 3, colour = 0x1E, top = 5, left = 10, bottom = 7, right = 14;
    const int16_t style = 2, fill = 0x1F;
    pctext_PUTTEXT("Hi there", 8, &row, &column, &colour);
    EXPECT_EQ(pctext_emulator_cell(2, 3), 0x1E00 | 'H');
    EXPECT_EQ(cells(2, 3, 8), "Hi there");
    pctext_FILLRECT(&top, &left, &bottom, &right, &fill);
    pctext_DRAWBOX(&top, &left, &bottom, &right, &style, &fill);
    EXPECT_EQ(pctext_emulator_cell(5, 10), 0x1FC9);
    EXPECT_EQ(pctext_emulator_cell(6, 11), 0x1F20);
    const int16_t paint = 0x4F;
    pctext_PAINTRCT(&top, &left, &top, &left, &paint);
    EXPECT_EQ(pctext_emulator_cell(5, 10), 0x4FC9);
    EXPECT_EQ(pctext_emulator_adapterClass(), 7);

    int16_t fg = 0, bg = 0;
    const int16_t attribute = 0x9E;
    pctext_ATTRSPLT(&attribute, &fg, &bg);
    EXPECT_EQ(fg, 30);
    EXPECT_EQ(bg, 1);
    EXPECT_EQ(pctext_ATTRJOIN(&fg, &bg), 0x9E);
}

TEST_F(CInterface, SaveAndRestoreAreBoundedByTheCount) {
    const int16_t top = 1, left = 1, bottom = 2, right = 3, colour = 7;
    pctext_PUTTEXT("abcdef", 6, &top, &left, &colour);
    const int16_t second = 2;
    pctext_PUTTEXT("ghi", 3, &second, &left, &colour);
    ASSERT_EQ(pctext_RECTSIZE(&top, &left, &bottom, &right), 6);

    std::vector<int16_t> buffer(8, -1);
    pctext_SAVERECT(&top, &left, &bottom, &right, buffer.data(), 4);
    EXPECT_EQ(buffer[0], 0x0700 | 'a');
    EXPECT_EQ(buffer[3], 0x0700 | 'g');
    EXPECT_EQ(buffer[4], -1); // beyond the count: untouched

    const std::vector<int16_t> stars(2, 0x0700 | '*');
    pctext_RESTRECT(&top, &left, &bottom, &right, stars.data(), stars.size());
    EXPECT_EQ(cells(1, 1, 6), "**cdef");
    EXPECT_EQ(cells(2, 1, 3), "ghi");
    pctext_SAVERECT(&top, &left, &bottom, &right, nullptr, 0);
    pctext_RESTRECT(&top, &left, &bottom, &right, nullptr, 0);
    EXPECT_ILLEGAL(pctext_SAVERECT(&top, &left, &bottom, &right, nullptr, 1));
    EXPECT_ILLEGAL(pctext_RESTRECT(&top, &left, &bottom, &right, nullptr, 1));
}

TEST_F(CInterface, TextHelpers) {
    char buffer[16] = "ab  \0\0";
    EXPECT_EQ(pctext_TRIMEND(buffer, 6, buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    char out[6];
    EXPECT_EQ(pctext_TRIMEND("  x ", 4, out, 4), 3u);
    EXPECT_EQ(std::string(out, 3), "  x");
    EXPECT_ILLEGAL(pctext_TRIMEND("  x ", 4, out, 3));
    EXPECT_EQ(pctext_ISBLANK(" \0 ", 3), -1);
    EXPECT_EQ(pctext_ISBLANK(nullptr, 0), -1);
    EXPECT_EQ(pctext_ISBLANK("a", 1), 0);
    const int16_t start = 3;
    EXPECT_EQ(pctext_FINDANY(&start, "a-b-c", 5, "-", 1), 4);
}

TEST_F(CInterface, BadArgumentsStopBeforeAnything) {
    const int16_t one = 1, colour = 7;
    const std::string longText(32768, 'x');
    EXPECT_ILLEGAL(pctext_PUTTEXT(longText.data(), longText.size(), &one, &one, &colour));
    EXPECT_ILLEGAL(pctext_PUTTEXT(nullptr, 1, &one, &one, &colour));
    EXPECT_ILLEGAL(pctext_PUTTEXT("x", 1, nullptr, &one, &colour));
    EXPECT_ILLEGAL(pctext_FILLRECT(&one, &one, &one, &one, nullptr));
    int16_t fg = 0;
    EXPECT_ILLEGAL(pctext_ATTRSPLT(&colour, &fg, nullptr));
    EXPECT_EQ(pctext_emulator_cell(1, 1), 0x0720) << pctext::emulator::screenDump();
    EXPECT_EQ(pctext_emulator_adapterClass(), 0); // no screen routine ran
}

TEST_F(CInterface, AlphaWritesBackTextAndKey) {
    const int16_t row = 4, column = 6;
    pctext_locate(&row, &column, nullptr);
    ASSERT_EQ(script("{End}ce{Down}"), 0);
    const int16_t maxLength = 8, width = 8, colour = 0x70, edges = 0, masked = 0;
    char text[8] = {'a', 'b'};
    size_t textLength = 2;
    char key[2];
    size_t keyLength = 0;
    const char exits[] = {80};
    pctext_ALPHA(&maxLength, &width, key, &keyLength, sizeof key, text, &textLength, sizeof text,
                 exits, 1, &colour, nullptr, 0, &edges, &masked);
    EXPECT_EQ(std::string(text, textLength), "abce");
    ASSERT_EQ(keyLength, 2u);
    EXPECT_EQ(key[0], '\0');
    EXPECT_EQ(key[1], 80);
    EXPECT_EQ(cells(4, 6, 4), "abce") << pctext::emulator::screenDump();
    EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 0u);
}

TEST_F(CInterface, AlphaNeedsRoomForWhatItMayWriteBack) {
    const int16_t maxLength = 8, width = 8, colour = 0x70, zero = 0;
    ASSERT_EQ(script("x{Enter}"), 0);
    char text[8] = {'a', 'b', 'c'};
    char key[2] = {'q', 'q'};
    size_t textLength = 3, keyLength = 0;
    // The text buffer below maxLength, the key buffer below 2, a text longer than its buffer.
    EXPECT_ILLEGAL(pctext_ALPHA(&maxLength, &width, key, &keyLength, 2, text, &textLength, 7,
                                nullptr, 0, &colour, nullptr, 0, &zero, &zero));
    EXPECT_ILLEGAL(pctext_ALPHA(&maxLength, &width, key, &keyLength, 1, text, &textLength, 8,
                                nullptr, 0, &colour, nullptr, 0, &zero, &zero));
    const int16_t shorter = 2;
    EXPECT_ILLEGAL(pctext_ALPHA(&shorter, &width, key, &keyLength, 2, text, &textLength, 2, nullptr,
                                0, &colour, nullptr, 0, &zero, &zero));
    EXPECT_ILLEGAL(pctext_ALPHA(&maxLength, &width, key, nullptr, 2, text, &textLength, 8, nullptr,
                                0, &colour, nullptr, 0, &zero, &zero));
    // Nothing happened: no key taken, nothing drawn, the buffers as they were.
    EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 2u);
    EXPECT_EQ(pctext_emulator_cell(1, 1), 0x0720);
    EXPECT_EQ(std::string(text, textLength), "abc");
    EXPECT_EQ(keyLength, 0u);
    EXPECT_EQ(key[0], 'q');
}

TEST_F(CInterface, MessageWritesBackTheCutText) {
    std::string text(80, 'm');
    size_t length = text.size();
    const int16_t colour = 0x4F;
    EXPECT_ILLEGAL(pctext_MESSAGE(text.data(), &length, 79, &colour));
    EXPECT_EQ(length, 80u);
    ASSERT_EQ(script("{Enter}"), 0);
    pctext_MESSAGE(text.data(), &length, text.size(), &colour);
    EXPECT_EQ(length, 75u);
    EXPECT_EQ(pctext_emulator_cell(25, 1), 0x0720) << pctext::emulator::screenDump();
}

TEST_F(CInterface, KeysAndTime) {
    EXPECT_EQ(script("a{NoSuchKey}"), -1);
    EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 0u);
    ASSERT_EQ(script("{F1}"), 0);
    ASSERT_EQ(pctext_emulator_typeAhead("zz", 2), 0);
    EXPECT_EQ(pctext_GETKEY(), -59); // the typed-ahead keys are dropped first
    const int16_t ticks = 3, frequency = 1000;
    const uint32_t before = pctext_emulator_ticks();
    pctext_TICKWAIT(&ticks);
    EXPECT_EQ(pctext_emulator_ticks(), before + 3);
    pctext_SPKTONE(&frequency, &ticks);
    ASSERT_FALSE(pctext::emulator::tones().empty());
    EXPECT_EQ(pctext::emulator::tones().back().askedFrequency, 1000);
}

TEST_F(CInterface, CursorAndAdapter) {
    const int16_t row = 3, column = 70, hidden = 0;
    pctext_locate(&row, &column, &hidden);
    EXPECT_EQ(pctext_cursorRow(), 3);
    EXPECT_EQ(pctext_cursorColumn(), 70);
    const int16_t badRow = 26;
    EXPECT_ILLEGAL(pctext_locate(&badRow, nullptr, nullptr));
    EXPECT_EQ(pctext_cursorRow(), 3);

    EXPECT_EQ(pctext_emulator_setAdapter("nonsuch", 7), -1);
    ASSERT_EQ(pctext_emulator_setAdapter("mda", 3), 0);
    const int16_t one = 1, colour = 7;
    pctext_PUTTEXT("m", 1, &one, &one, &colour);
    EXPECT_EQ(pctext_emulator_adapterClass(), 1);
}

TEST_F(CInterface, SetColumnsRefusesWhatTheBiosCannotReport) {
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
    pctext_PUTTEXT("\xC9Hi", 3, &one, &one, &colour);
    const std::string full = pctext::emulator::screenText();
    EXPECT_EQ(pctext_emulator_screenText(nullptr, 0), full.size());
    std::vector<char> all(full.size() + 1, 'x');
    EXPECT_EQ(pctext_emulator_screenText(all.data(), all.size()), full.size());
    EXPECT_EQ(std::string(all.data()), full);
    char some[5];
    EXPECT_EQ(pctext_emulator_screenText(some, sizeof some), full.size());
    EXPECT_STREQ(some, "\xE2\x95\x94H"); // U+2554, then 'H', then the NUL
    EXPECT_EQ(pctext_emulator_screenDump(nullptr, 0), pctext::emulator::screenDump().size());
}

TEST(CInterfaceDeath, RunningOutOfScriptedKeysEndsTheRun) {
    EXPECT_EXIT(
        {
            pctext_emulator_powerCycle();
            pctext_GETKEY();
        },
        ::testing::ExitedWithCode(3), "pctext: .*");
}

// ---- Stops that return, checks before copies, and the widgets --------------------------------

namespace {

// Counts allocations while `counting` is set, to show that a call that stops copies nothing
// first. Not under the sanitizers, which bring their own allocator.
#if defined(__SANITIZE_ADDRESS__)
#define PCTEXT_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PCTEXT_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef PCTEXT_COUNTS_ALLOCATIONS
#define PCTEXT_COUNTS_ALLOCATIONS 1
#endif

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
bool counting = false;
long allocations = 0;

struct Out {};
[[noreturn]] void leave(const char*) {
    throw Out{};
}
} // namespace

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
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

TEST_F(CStops, EveryArgumentIsCheckedBeforeAnythingIsCopied) {
    pctext_setStopHandler(leave);
    const std::string longText(100, 'x'); // past any short-string buffer
    char buffer[200];
    std::memcpy(buffer, longText.data(), longText.size());
    std::size_t length = longText.size(), keyLength = 0;
    char key[4] = {};
    const int16_t one = 1, width = 100, colour = 0x1F;
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"MESSAGE without a colour", [&] { pctext_MESSAGE(buffer, &length, 200, nullptr); }},
        {"PUTTEXT without a row",
         [&] { pctext_PUTTEXT(longText.data(), longText.size(), nullptr, &one, &colour); }},
        {"ALPHA without masked",
         [&] {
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
        allocations = 0;
        counting = true;
        bool stopped = false;
        try {
            c.call();
        } catch (const Out&) {
            stopped = true;
        }
        counting = false;
        EXPECT_TRUE(stopped);
        EXPECT_EQ(allocations, 0);
    }
}
#endif

TEST_F(CStops, InTheReturningModeAStoppedCallReturnsAndTellsWhy) {
    EXPECT_EQ(pctext_setStopMode(PCTEXT_STOP_RETURN), PCTEXT_STOP_EXIT);
    const int16_t row = 3, column = 5, colour = 0x1E, bad = 30;
    pctext_PUTTEXT("Hello", 5, &row, &column, &colour);
    EXPECT_EQ(pctext_lastStop(), nullptr);
    pctext_PUTTEXT("Lost", 4, nullptr, &column, &colour);
    ASSERT_NE(pctext_lastStop(), nullptr);
    EXPECT_STREQ(pctext_lastStop(), "Illegal function call");
    EXPECT_EQ(cells(3, 5, 5), "Hello"); // nothing else was drawn
    pctext_locate(&bad, nullptr, nullptr);
    ASSERT_NE(pctext_lastStop(), nullptr);
    EXPECT_STREQ(pctext_lastStop(), "Illegal function call");
    EXPECT_EQ(pctext_cursorRow(), 1);      // the cursor did not move
    EXPECT_EQ(pctext_lastStop(), nullptr); // a call that did not stop clears it
    pctext_locate(&bad, nullptr, nullptr);
    EXPECT_NE(pctext_lastStop(), nullptr);
    pctext_PUTTEXT("Again", 5, &row, &column, &colour); // a void call too
    EXPECT_EQ(pctext_lastStop(), nullptr);
    EXPECT_EQ(pctext_RECTSIZE(&row, nullptr, &row, &column), 0);
    EXPECT_NE(pctext_lastStop(), nullptr);
    EXPECT_EQ(pctext_ATTRJOIN(nullptr, &row), 0);
    EXPECT_NE(pctext_lastStop(), nullptr);
    script("{Esc}");
    EXPECT_EQ(pctext_menu("", 0, "a", 1, 0), -1);
    EXPECT_EQ(pctext_lastStop(), nullptr); // Escape is no stop
    EXPECT_EQ(pctext_messageBox(nullptr, 3, "", 0, "", 0, 0), -1);
    EXPECT_STREQ(pctext_lastStop(), "Illegal function call");
    // A thousand recovered stops: each frees what it had (the sanitizer build sees any leak).
    for (int i = 0; i < 1000; ++i) pctext_MESSAGE(nullptr, nullptr, 0, &colour);
    EXPECT_STREQ(pctext_lastStop(), "Illegal function call");
    EXPECT_EQ(pctext_setStopMode(7), PCTEXT_STOP_RETURN); // unknown: nothing changes
    EXPECT_EQ(pctext_setStopMode(PCTEXT_STOP_EXIT), PCTEXT_STOP_RETURN);
}

// Running out of scripted keys is a stop like any other: in the returning mode the call returns.
TEST_F(CStops, RunningOutOfScriptedKeysReturnsInTheReturningMode) {
    pctext_setStopMode(PCTEXT_STOP_RETURN);
    pctext_emulator_powerCycle();
    EXPECT_EQ(pctext_GETKEY(), 0);
    ASSERT_NE(pctext_lastStop(), nullptr);
    EXPECT_STREQ(pctext_lastStop(), "pctext: pctext emulated PC: the program waits for a key, but "
                                    "the key script is exhausted");
}

// A field of no cells stops before anything changes; a C++ exception from the host's own hook
// stops the call with its message instead of crossing into C.
TEST_F(CStops, NoExceptionCrossesIntoC) {
    pctext_setStopMode(PCTEXT_STOP_RETURN);
    const int16_t maxLength = 10, colour = 0x70, zero = 0;
    for (const int16_t width : {int16_t{0}, int16_t{-1}, int16_t{-32768}}) {
        SCOPED_TRACE(width);
        pctext_emulator_powerCycle();
        ASSERT_EQ(script("{End}{Enter}"), 0);
        char text[10] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
        char key[2];
        size_t textLength = 8, keyLength = 0;
        pctext_ALPHA(&maxLength, &width, key, &keyLength, sizeof key, text, &textLength,
                     sizeof text, nullptr, 0, &colour, nullptr, 0, &zero, &zero);
        EXPECT_STREQ(pctext_lastStop(), "Illegal function call");
        EXPECT_EQ(std::string(text, textLength), "xxxxxxxx");
        EXPECT_EQ(keyLength, 0u);
        EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 2u);
        EXPECT_EQ(pctext_emulator_cell(1, 1), 0x0720);
    }
    emulator::onKeyWait([] { throw std::runtime_error("host hook failed"); });
    script("{Enter}");
    EXPECT_EQ(pctext_menu("", 0, "a", 1, 0), -1);
    emulator::onKeyWait({});
    EXPECT_STREQ(pctext_lastStop(), "host hook failed");
}

TEST_F(CInterface, AlphaOfNoCellsStopsThroughTheHandler) {
    const int16_t maxLength = 10, width = 0, colour = 0x70, zero = 0;
    ASSERT_EQ(script("{End}{Enter}"), 0);
    char text[10] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    char key[2];
    size_t textLength = 8, keyLength = 0;
    EXPECT_ILLEGAL(pctext_ALPHA(&maxLength, &width, key, &keyLength, sizeof key, text, &textLength,
                                sizeof text, nullptr, 0, &colour, nullptr, 0, &zero, &zero));
}

TEST_F(CStops, MenuAndMessageBox) {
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
        EXPECT_EQ(pctext_emulator_scriptedKeysLeft(), 0u);
    }
    // What the menu shows: the marks are not drawn, the hot keys are highlighted.
    std::string shown;
    std::uint16_t hot = 0;
    emulator::onKeyWait([&] {
        shown = emulator::rowText(13);
        hot = emulator::cell(13, 39);
    });
    script("{Enter}");
    EXPECT_EQ(pctext_menu("File", 4, "&Open\nSa&ve", 11, 0), 0);
    emulator::onKeyWait({});
    // 4 x 10 centred: rows 11-14 from column 35; Save on row 13, its v in the hot colour.
    EXPECT_EQ(shown.substr(34, 14), "║ Save   ║");
    EXPECT_EQ(hot, 0x1E00 | 'v');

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
