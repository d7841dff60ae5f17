// The plain-memory runs of the screen primitives (fill, text, row copies), which store many cells
// at a time, against a cell-by-cell model written here: every length from 0 to past the block
// copy, each starting at an even and an odd address, with nothing stored before or after.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screen/screen.hpp"

namespace {

using namespace pctext;

constexpr std::size_t guard = 40; // bytes kept untouched on either side
constexpr std::uint8_t untouched = 0xA5;

struct Memory {
    std::vector<std::uint8_t> bytes;
    explicit Memory(std::size_t cells) : bytes(2 * guard + 2 * cells + 1, untouched) {}
    std::uint8_t* at(std::size_t misalign) { return bytes.data() + guard + misalign; }
};

// Cell i of the model: low byte first.
void modelCell(std::vector<std::uint8_t>& m, std::size_t at, std::uint16_t word) {
    m[at] = static_cast<std::uint8_t>(word & 0xFF);
    m[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

std::uint16_t patternWord(std::size_t i) {
    return static_cast<std::uint16_t>(0x1F00 + (i * 37 + 11) % 65000);
}

struct RunCase {
    const char* what;
    // Runs the helper on `count` cells at `p`; fills `model` (the same bytes, from `at` on).
    void (*run)(std::uint8_t* p, std::size_t count, std::vector<std::uint8_t>& model,
                std::size_t at);
};

const RunCase runCases[] = {
    {"fillWords",
     [](std::uint8_t* p, std::size_t n, std::vector<std::uint8_t>& m, std::size_t at) {
         screen::fillWords(p, 0x4E20, n);
         for (std::size_t i = 0; i < n; ++i) modelCell(m, at + 2 * i, 0x4E20);
     }},
    {"putCharacters",
     [](std::uint8_t* p, std::size_t n, std::vector<std::uint8_t>& m, std::size_t at) {
         std::string text;
         for (std::size_t i = 0; i < n; ++i) text += static_cast<char>(0x20 + (i * 7) % 224);
         screen::putCharacters(p, reinterpret_cast<const std::uint8_t*>(text.data()), n, 0x1E);
         for (std::size_t i = 0; i < n; ++i)
             modelCell(m, at + 2 * i,
                       static_cast<std::uint16_t>(0x1E00 | static_cast<std::uint8_t>(text[i])));
     }},
    {"copyToScreen",
     [](std::uint8_t* p, std::size_t n, std::vector<std::uint8_t>& m, std::size_t at) {
         std::vector<std::int16_t> from(n + 1);
         for (std::size_t i = 0; i < n; ++i) from[i] = static_cast<std::int16_t>(patternWord(i));
         screen::copyToScreen(p, from.data(), n);
         for (std::size_t i = 0; i < n; ++i) modelCell(m, at + 2 * i, patternWord(i));
     }},
};

TEST(Runs, EveryLengthStoresItsCellsAndNothingElse) {
    for (const RunCase& c : runCases) {
        for (std::size_t count = 0; count <= 300; ++count) {
            for (const std::size_t misalign : {std::size_t{0}, std::size_t{1}}) {
                Memory memory(count);
                std::vector<std::uint8_t> model = memory.bytes;
                c.run(memory.at(misalign), count, model, guard + misalign);
                ASSERT_EQ(memory.bytes, model)
                    << c.what << ", " << count << " cells, start misaligned by " << misalign;
            }
        }
    }
}

TEST(Runs, CopyFromScreenReadsEveryLength) {
    for (std::size_t count = 0; count <= 300; ++count) {
        std::vector<std::uint8_t> screenBytes(2 * count + 2);
        for (std::size_t i = 0; i < count; ++i) modelCell(screenBytes, 1 + 2 * i, patternWord(i));
        std::vector<std::int16_t> to(count + 2, static_cast<std::int16_t>(0x5A5A));
        screen::copyFromScreen(to.data() + 1, screenBytes.data() + 1, count);
        EXPECT_EQ(to.front(), 0x5A5A) << count << " cells: stored before the buffer";
        EXPECT_EQ(to.back(), 0x5A5A) << count << " cells: stored past the buffer";
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(static_cast<std::uint16_t>(to[1 + i]), patternWord(i))
                << count << " cells, element " << i;
    }
}

} // namespace
