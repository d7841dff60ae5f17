// A framed, shadowed window with text, drawn on the emulated PC and printed as text.
#include <iostream>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"

int main() {
    using namespace pctext;
    emulator::powerCycle(); // headless: the emulated PC, whatever the terminal

    const std::int16_t top = 8, left = 20, bottom = 14, right = 58;
    const std::int16_t shadowTop = top + 1, shadowLeft = left + 2;
    const std::int16_t shadowBottom = bottom + 1, shadowRight = right + 2;
    FILLRECT(1, 1, 25, 80, 0x17);
    for (std::int16_t row = 1; row <= 25; ++row) PUTTEXT(std::string(80, '\xB1'), row, 1, 0x17);
    PAINTRCT(shadowTop, shadowLeft, shadowBottom, shadowRight, 8);
    FILLRECT(top, left, bottom, right, 0x1F);
    DRAWBOX(top, left, bottom, right, 2, 0x1F);
    PUTTEXT(" pctext ", top, 35, 0x1E);
    PUTTEXT("Windows with shadows and frames,", 10, 23, 0x1F);
    PUTTEXT("straight into the video buffer.", 11, 23, 0x1F);
    PUTTEXT("80 x 25 cells, code page 437.", 12, 23, 0x1F);

    std::cout << emulator::screenText();
    return 0;
}
