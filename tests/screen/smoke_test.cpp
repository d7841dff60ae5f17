/*
 * Draws a framed window over its shadow on a freshly powered-up screen, shadow first because the
 * fill must cover the overlap, then checks the detected class, one letter and one corner.
 */
#include <gtest/gtest.h>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"

using namespace pctext;

TEST(Smoke, WindowFace) {
    emulator::powerCycle();
    std::int16_t t = 5, l = 10, b = 9, r = 30, c = 0x1F, s = 2, sh = 8;
    std::int16_t t1 = t + 1, l2 = l + 2, b1 = b + 1, r2 = r + 2;
    PAINTRCT(t1, l2, b1, r2, sh);
    FILLRECT(t, l, b, r, c);
    DRAWBOX(t, l, b, r, s, c);
    PUTTEXT("Hello", 6, 12, 0x1E);
    EXPECT_EQ(emulator::screenState().adapterClass, 7);
    EXPECT_EQ(emulator::cell(6, 12), 0x1E00 | 'H');
    EXPECT_EQ(emulator::cell(5, 10), 0x1F00 | 0xC9);
    std::cout << emulator::screenText();
}
