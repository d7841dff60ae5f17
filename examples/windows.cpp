// Cascaded windows in the four frame styles with shadows, closed in reverse order: the screen
// must come back exactly as it was. Prints the screen with every window open, then the verdict.
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"

namespace {

std::vector<std::uint16_t> screenCells() {
    std::vector<std::uint16_t> cells;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            cells.push_back(pctext::emulator::cell(row, column));
    return cells;
}

} // namespace

int main() {
    using namespace pctext;
    emulator::powerCycle(); // headless: the emulated PC, whatever the terminal

    // A desktop to cover: a shaded background with a line of text on every row.
    FILLRECT(1, 1, 25, 80, 0x17);
    for (std::int16_t row = 1; row <= 25; ++row) {
        PUTTEXT(std::string(80, '\xB0'), row, 1, 0x17);
        PUTTEXT(" row " + std::to_string(row) + " ", row, 2, 0x1E);
    }
    const std::vector<std::uint16_t> before = screenCells();

    const char* const names[] = {" single ", " double ", " double-single ", " single-double "};
    for (std::int16_t style = 1; style <= 4; ++style) {
        const auto i = static_cast<std::int16_t>(style - 1);
        const auto top = static_cast<std::int16_t>(2 + 4 * i);
        const auto left = static_cast<std::int16_t>(4 + 12 * i);
        const auto bottom = static_cast<std::int16_t>(top + 8);
        const auto right = static_cast<std::int16_t>(left + 30);
        const auto colour = static_cast<std::int16_t>(0x1F + 0x10 * i);
        WINDOMGR(0, 1, top, left, bottom, right, colour, style, 1);
        PUTTEXT(names[i], top, static_cast<std::int16_t>(left + 2), colour);
        PUTTEXT("window " + std::to_string(style), static_cast<std::int16_t>(top + 2),
                static_cast<std::int16_t>(left + 3), colour);
    }
    std::cout << emulator::screenText();

    for (int i = 0; i < 4; ++i) WINDOMGR(0, 0, 0, 0, 0, 0, 0, 0, 0);

    const bool restored = screenCells() == before && emulator::windowManager().counter == 0;
    std::cout << (restored ? "screen restored exactly after closing 4 windows\n"
                           : "screen NOT restored after closing 4 windows\n");
    return restored ? 0 : 1;
}
