// Frames.
#include "pctext/pctext.hpp"
#include "screen/screen.hpp"

namespace pctext {

namespace {

// horizontal, vertical, top-left, top-right, bottom-left, bottom-right
constexpr std::uint8_t frameSets[4][6] = {
    {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9}, // 1 single
    {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC}, // 2 double
    {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE}, // 3 double horizontal, single vertical
    {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD}, // 4 single horizontal, double vertical
};

} // namespace

void DRAWBOX(const std::int16_t& topRow, const std::int16_t& leftColumn,
             const std::int16_t& bottomRow, const std::int16_t& rightColumn,
             const std::int16_t& frameStyle, const std::int16_t& colour) {
    const screen::Target t = screen::target();
    const int innerWidth = rightColumn - leftColumn - 1;
    const int innerHeight = bottomRow - topRow - 1;
    // A frame needs at least one inner cell each way; a smaller or reversed one draws nothing.
    if (innerWidth >= 1 && innerHeight >= 1) {
        const auto style = static_cast<std::uint8_t>(frameStyle);
        std::uint8_t set[6];
        for (int i = 0; i < 6; ++i)
            set[i] = (style >= 1 && style <= 4) ? frameSets[style - 1][i] : style;
        const auto attribute = static_cast<std::uint8_t>(colour);

        auto edge = [&](std::int16_t row, std::uint8_t left, std::uint8_t right) {
            std::uint16_t position = screen::cellOffset(t, row, leftColumn);
            BOXLINE(position, left, attribute, t);
            for (int i = 0; i < innerWidth; ++i) BOXLINE(position, set[0], attribute, t);
            BOXLINE(position, right, attribute, t);
        };
        edge(topRow, set[2], set[3]);
        for (int row = topRow + 1; row <= bottomRow - 1; ++row) {
            std::uint16_t position = screen::cellOffset(t, static_cast<std::int16_t>(row), leftColumn);
            BOXLINE(position, set[1], attribute, t);
            position = screen::cellOffset(t, static_cast<std::int16_t>(row), rightColumn);
            BOXLINE(position, set[1], attribute, t);
        }
        edge(bottomRow, set[4], set[5]);
    }
    platform::routineDone();
}

} // namespace pctext
