// TRIMEND, ISBLANK and FINDANY.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "pctext/pctext.hpp"

using namespace pctext;
using namespace std::string_literals;

TEST(Trimend, RemovesTrailingBlanksAndNulsOnly) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"\0\0"s, ""},
        {" \0 \0"s, ""},
        {"  ab  ", "  ab"},
        {"ab\0"s, "ab"},
        {"a\0b"s, "a\0b"s},
        {"a b \0 "s, "a b"},
        {"ab\xFF", "ab\xFF"}, // 255 shows empty but is no blank
        {"ab\t", "ab\t"},
        {"ab\xA0", "ab\xA0"}, // 0xA0 & 0xDF would be 0x80, not 0
        {"x", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(TRIMEND(c.in), c.out) << '"' << c.in << '"';
}

TEST(Isblank, TrueOnlyForBlanksAndNuls) {
    struct Case {
        std::string in;
        std::int16_t result;
    };
    const Case cases[] = {
        {"", -1},     {" ", -1},   {"\0"s, -1},    {" \0 \0 "s, -1}, {"a", 0},
        {"   a"s, 0}, {"a   ", 0}, {" \0x\0"s, 0}, {"\xFF", 0},      {"\x80", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ISBLANK(c.in), c.result) << '"' << c.in << '"';
}

TEST(Findany, FirstMatchAtOrAfterStart) {
    struct Case {
        std::int16_t start;
        std::string s, set;
        std::int16_t result;
    };
    const Case cases[] = {
        {1, "abc", "c", 3},   {4, "abc", "c", 0},     {0, "abc", "c", 0},     {-1, "abc", "abc", 0},
        {3, "abc", "c", 3},   {1, "abc", "", 0},      {1, "", "abc", 0},      {5, "", "", 0},
        {1, "abc", "C", 0},   {1, "ABC", "b", 0},     {2, "abab", "a", 3},    {1, "abab", "ba", 1},
        {1, "xyz", "zyx", 1}, {1, "a\0b"s, "\0"s, 2}, {1, "\xFF", "\xFF", 1}, {32767, "a", "a", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FINDANY(c.start, c.s, c.set), c.result)
            << c.start << " \"" << c.s << "\" \"" << c.set << '"';
}

// The helpers change none of their arguments: they take them by const reference, as every
// routine takes its arguments by reference (a signature by value or by plain reference fails to
// compile here), and a caller's own variables, aliased into several arguments at once, come back
// as they went in.
static_assert(std::is_same_v<decltype(&TRIMEND), std::string (*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&ISBLANK), std::int16_t (*)(const std::string&)>);
static_assert(
    std::is_same_v<decltype(&FINDANY),
                   std::int16_t (*)(const std::int16_t&, const std::string&, const std::string&)>);

TEST(TextHelpers, ArgumentsStayAsTheyWere) {
    std::string s = "  ab \0"s;
    std::int16_t start = 2;
    const std::string trimmed = TRIMEND(s);
    EXPECT_EQ(trimmed, "  ab");
    EXPECT_EQ(ISBLANK(s), 0);
    EXPECT_EQ(FINDANY(start, s, s), 2); // the string is its own set
    start = FINDANY(start, s, "ba"s);   // the result into the start itself
    EXPECT_EQ(start, 3);
    EXPECT_EQ(s, "  ab \0"s);
    EXPECT_EQ(trimmed, "  ab");
}
