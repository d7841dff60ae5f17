// Colour conversion: attribute bytes to foreground/background numbers and back.
#include "screen_fixture.hpp"

namespace screentest {
namespace {

// Checks that ATTRSPLT and ATTRJOIN are inverses over the whole valid range, 256 attributes and 32
// by 8 number pairs, and then pins down with tables what each does with values outside it. The
// round trips alone would accept a consistent but wrong bit layout; the tables fix the layout
// itself.
TEST(Attributes, JoinUndoesSplitForEveryAttribute) {
    for (int a = 0; a < 256; ++a) {
        const auto attribute = static_cast<i16>(a);
        // -99 lies outside both ranges, so an output that was never assigned fails the range
        // checks.
        i16 foreground = -99, background = -99;
        ATTRSPLT(attribute, foreground, background);
        EXPECT_TRUE(foreground >= 0 && foreground <= 31) << "attribute " << a;
        EXPECT_TRUE(background >= 0 && background <= 7) << "attribute " << a;
        EXPECT_EQ(ATTRJOIN(foreground, background), a);
    }
}

TEST(Attributes, SplitUndoesJoinForEveryNumberPair) {
    for (i16 foreground = 0; foreground < 32; ++foreground) {
        for (i16 background = 0; background < 8; ++background) {
            i16 f = -1, b = -1;
            ATTRSPLT(ATTRJOIN(foreground, background), f, b);
            EXPECT_EQ(f, foreground);
            EXPECT_EQ(b, background);
        }
    }
}

struct SplitCase {
    i16 attribute, foreground, background;
};
TEST(Attributes, SplitTakesTheLowByteOnly) {
    // 143 is 0x8F: the low four bits give 15, bit 7 adds 16 to make 31, and bits 4 to 6 give
    // background 0. 0x171 is cut to 0x71, hence 1 on 7.
    const SplitCase cases[] = {
        {143, 31, 0},  {30, 14, 1},    {511, 31, 7},  {0, 0, 0},     {15, 15, 0},
        {128, 16, 0},  {112, 0, 7},    {255, 31, 7},  {-1, 31, 7},   {0x7F00, 0, 0},
        {0x171, 1, 7}, {-32768, 0, 0}, {0x4E, 14, 4}, {0xCE, 30, 4},
    };
    for (const SplitCase& c : cases) {
        i16 foreground = -99, background = -99;
        ATTRSPLT(c.attribute, foreground, background);
        EXPECT_EQ(foreground, c.foreground) << "attribute " << c.attribute;
        EXPECT_EQ(background, c.background) << "attribute " << c.attribute;
    }
}

struct JoinCase {
    i16 foreground, background, attribute;
};
TEST(Attributes, JoinFoldsNumbersOutOfRange) {
    // The foreground counts modulo 32 and the background modulo 8: 47 and 15 become 15 and 7, and
    // 7 x 16 + 15 is 127. 48 becomes 16, which is bit 7 alone, 128.
    const JoinCase cases[] = {
        {30, 4, 206}, {32, 8, 0},   {-1, -1, 255},       {15, 7, 127},
        {16, 0, 128}, {31, 7, 255}, {47, 15, 127},       {48, 0, 128},
        {7, 9, 0x17}, {0, 0, 0},    {-32768, -32768, 0}, {0x7FFF, 0x7FFF, 255},
    };
    for (const JoinCase& c : cases)
        EXPECT_EQ(ATTRJOIN(c.foreground, c.background), c.attribute)
            << "foreground " << c.foreground << " background " << c.background;
}

} // namespace
} // namespace screentest
