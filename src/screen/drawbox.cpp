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

struct Frame {
    std::uint16_t start; // offset of the top-left corner
    int innerWidth, innerHeight;
    std::uint8_t set[6];
    std::uint8_t attribute;
};

// Cell by cell through BOXLINE, in the order of the frame: top edge, sides row by row, bottom.
// Each further row is reached from the top-left cell by the row stride, in 16 bits, as FILLRECT
// and SAVERECT walk theirs: computing each row's offset afresh would wrap its one-byte row at 256,
// and a frame reaching past row 256 or above row 1 would then land on cells its fill and its
// window's save never touched.
void drawCells(const screen::Target& t, const Frame& f) {
    const std::uint16_t start = f.start;
    const auto across = static_cast<std::uint16_t>(2 * (f.innerWidth + 1));
    auto edge = [&](std::uint16_t position, std::uint8_t left, std::uint8_t right) {
        BOXLINE(position, left, f.attribute, t);
        for (int i = 0; i < f.innerWidth; ++i) BOXLINE(position, f.set[0], f.attribute, t);
        BOXLINE(position, right, f.attribute, t);
    };
    edge(start, f.set[2], f.set[3]);
    std::uint16_t rowStart = start;
    for (int row = 1; row <= f.innerHeight; ++row) {
        rowStart = static_cast<std::uint16_t>(rowStart + t.stride);
        std::uint16_t position = rowStart;
        BOXLINE(position, f.set[1], f.attribute, t);
        position = static_cast<std::uint16_t>(rowStart + across);
        BOXLINE(position, f.set[1], f.attribute, t);
    }
    edge(static_cast<std::uint16_t>(rowStart + t.stride), f.set[4], f.set[5]);
}

// The same stores when every cell from the top-left to the bottom-right corner lies below
// Target::plainBytes, so that no offset wraps and none needs the store rule. Takes the frame by
// value and works on locals only: a store into video memory could otherwise alias what it reads.
bool drawPlain(const screen::Target& t, const Frame f) {
    const std::uint16_t start = f.start;
    const std::size_t stride = t.stride;
    const auto width = static_cast<std::size_t>(f.innerWidth) + 2u;
    const auto height = static_cast<std::size_t>(f.innerHeight);
    if (!screen::plainRun(t, start, stride * (height + 1u) + 2u * width)) return false;

    std::uint8_t* const first = t.memory + start;
    std::uint8_t* const last = first + stride * (height + 1u);
    const std::size_t across = 2u * (width - 1u);
    const std::uint8_t horizontal = f.set[0], vertical = f.set[1];
    if (f.attribute == screen::keepAttribute) {
        auto edge = [=](std::uint8_t* p, std::uint8_t left, std::uint8_t right) {
            p[0] = left;
            for (std::size_t i = 1; i < width - 1u; ++i) p[2 * i] = horizontal;
            p[across] = right;
        };
        edge(first, f.set[2], f.set[3]);
        for (std::uint8_t* p = first + stride; p != last; p += stride) p[0] = p[across] = vertical;
        edge(last, f.set[4], f.set[5]);
        return true;
    }
    const auto high = static_cast<std::uint16_t>(f.attribute << 8);
    auto edge = [=](std::uint8_t* p, std::uint8_t left, std::uint8_t right) {
        screen::putWord(p, high | left);
        screen::fillWords(p + 2, high | horizontal, width - 2u);
        screen::putWord(p + across, high | right);
    };
    const auto side = static_cast<std::uint16_t>(high | vertical);
    edge(first, f.set[2], f.set[3]);
    for (std::uint8_t* p = first + stride; p != last; p += stride) {
        screen::putWord(p, side);
        screen::putWord(p + across, side);
    }
    edge(last, f.set[4], f.set[5]);
    return true;
}

} // namespace

void DRAWBOX(const std::int16_t& topRow, const std::int16_t& leftColumn,
             const std::int16_t& bottomRow, const std::int16_t& rightColumn,
             const std::int16_t& frameStyle, const std::int16_t& colour) {
    const screen::Target t = screen::target();
    Frame f{screen::cellOffset(t, topRow, leftColumn),
            rightColumn - leftColumn - 1,
            bottomRow - topRow - 1,
            {},
            static_cast<std::uint8_t>(colour)};
    // A frame needs at least one inner cell each way; a smaller or reversed one draws nothing.
    if (f.innerWidth >= 1 && f.innerHeight >= 1) {
        const auto style = static_cast<std::uint8_t>(frameStyle);
        for (int i = 0; i < 6; ++i)
            f.set[i] = (style >= 1 && style <= 4) ? frameSets[style - 1][i] : style;
        if (!drawPlain(t, f)) drawCells(t, f);
        platform::stored(f.start, static_cast<std::uint32_t>(f.innerWidth) + 2u,
                         static_cast<std::uint32_t>(f.innerHeight) + 2u);
    }
    platform::routineDone();
}

} // namespace pctext
