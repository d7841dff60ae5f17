// Screen state, adapter detection and the store rule shared by the screen primitives.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/platform.hpp"

namespace pctext::screen {

// The screen state: zero at program start, set once by the first detection.
struct State {
    std::uint16_t videoSegment = 0;
    std::uint16_t retracePort = 0;
    std::uint16_t adapterClass = 0;
};
extern State state;
void resetState();

} // namespace pctext::screen

namespace pctext {

// Runs the adapter detection once per run; later calls return at once.
void VIDINIT();

} // namespace pctext

namespace pctext::screen {

inline constexpr std::uint8_t keepAttribute = 0xFF;

// What one primitive call stores into: detection done, the screen width asked of the BIOS.
struct Target {
    std::uint8_t* memory;       // 64 KiB segment
    std::uint32_t visibleBytes; // rows x columns x 2: stores at or past this are skipped
    std::uint32_t plainBytes;   // bytes below this may be stored with no check and no wait
    std::uint16_t retracePort;
    std::uint8_t stride; // 2W held in one byte
};

inline Target target() {
    if (state.videoSegment == 0) VIDINIT();
    const std::uint8_t columns = platform::videoColumns();
    const std::uint32_t visible = std::uint32_t{platform::visibleRows()} * columns * 2u;
    // Without a retrace wait a run of cells that ends on the visible screen, and before the end
    // of the segment, needs neither the skip nor the wrap: it is plain memory.
    const std::uint32_t plain = state.retracePort != 0 ? 0 : visible < 65536u ? visible : 65536u;
    return Target{platform::segmentMemory(state.videoSegment), visible, plain, state.retracePort,
                  static_cast<std::uint8_t>(columns * 2u)};
}

// Whether `bytes` bytes from `offset` on are plain memory (see Target::plainBytes).
inline bool plainRun(const Target& t, std::uint16_t offset, std::uint64_t bytes) {
    return offset + bytes <= t.plainBytes;
}

// The cell offset of (row, column): (row - 1) as one byte times the one-byte stride, plus
// 2 x (column - 1), all in 16 bits.
inline std::uint16_t cellOffset(const Target& t, std::int16_t row, std::int16_t column) {
    const auto rowByte = static_cast<std::uint8_t>(row - 1);
    return static_cast<std::uint16_t>(rowByte * t.stride + 2 * (column - 1));
}

// A cell word lies low byte first, as on the PC, whatever the host's byte order. The byte after
// offset 0xFFFF is offset 0 of the segment.
inline void rawWord(std::uint8_t* memory, std::uint16_t offset, std::uint16_t word) {
    platform::storeWord(memory, offset, word);
}
inline std::uint16_t rawReadWord(const std::uint8_t* memory, std::uint16_t offset) {
    return platform::loadWord(memory, offset);
}
// The same for a word that does not wrap: one 16-bit access on a little-endian host.
inline void putWord(std::uint8_t* p, std::uint16_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &word, 2);
    } else {
        p[0] = static_cast<std::uint8_t>(word);
        p[1] = static_cast<std::uint8_t>(word >> 8);
    }
}
inline std::uint16_t getWord(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint16_t word;
        std::memcpy(&word, p, 2);
        return word;
    } else {
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
}

inline bool visibleByte(const Target& t, std::uint16_t offset) {
    return offset < t.visibleBytes;
}
inline bool visibleWord(const Target& t, std::uint16_t offset) {
    return std::uint32_t{offset} + 1 < t.visibleBytes;
}

// The store rule for the cells that are not plain memory: skipped off the visible screen, wrapped
// at the end of the segment, or stored (read) under the retrace wait. Out of line: rare or slow.
void checkedStoreWord(const Target& t, std::uint16_t offset, std::uint16_t word);
void checkedStoreByte(const Target& t, std::uint16_t offset, std::uint8_t value);
std::uint16_t checkedLoadWord(const Target& t, std::uint16_t offset);

// One word (character and attribute) under the store rule; skipped off the visible screen.
inline void storeWord(const Target& t, std::uint16_t offset, std::uint16_t word) {
    if (plainRun(t, offset, 2))
        putWord(t.memory + offset, word);
    else
        checkedStoreWord(t, offset, word);
}

// One byte under the store rule; skipped off the visible screen.
inline void storeByte(const Target& t, std::uint16_t offset, std::uint8_t value) {
    if (plainRun(t, offset, 1))
        t.memory[offset] = value;
    else
        checkedStoreByte(t, offset, value);
}

// One word read for a region save under the store rule; 0 for a cell off the visible screen.
inline std::uint16_t loadWord(const Target& t, std::uint16_t offset) {
    return plainRun(t, offset, 2) ? getWord(t.memory + offset) : checkedLoadWord(t, offset);
}

// Runs of cells that plainRun allows: the same stores as one storeWord per cell, made faster.
// `count` copies of `word` from `p` on, sixteen cells to a step of two 16-byte stores (a plain loop
// vectorises too at -O3, but costs a small rectangle's rows more).
inline void fillWords(std::uint8_t* p, std::uint16_t word, std::size_t count) {
    std::uint8_t eight[16];
    for (int i = 0; i < 8; ++i) putWord(eight + 2 * i, word);
    for (; count >= 16; count -= 16, p += 32) {
        std::memcpy(p, eight, 16);
        std::memcpy(p + 16, eight, 16);
    }
    if (count >= 8) {
        std::memcpy(p, eight, 16);
        count -= 8;
        p += 16;
    }
    if (count >= 4) {
        std::memcpy(p, eight, 8);
        count -= 4;
        p += 8;
    }
    for (; count > 0; --count, p += 2) putWord(p, word);
}
// `count` characters from `text` on, each with `attribute`, from `p` on: a plain loop of cell
// stores, which the compiler vectorises (at -O3), unlike four cells to a 64-bit store.
inline void putCharacters(std::uint8_t* p, const std::uint8_t* text, std::size_t count,
                          std::uint8_t attribute) {
    const auto high = static_cast<std::uint16_t>(attribute << 8);
    for (std::size_t i = 0; i < count; ++i)
        putWord(p + 2 * i, static_cast<std::uint16_t>(high | text[i]));
}
// Region rows: 32 bytes to a step in fixed-size copies, which compile to register moves without a
// call (a window's row of 60 cells is 120 bytes); a block copy for a run long enough to pay for the
// call (full-width rectangles are one run); a cell's two bytes at a time on a big-endian host.
inline void copyCells(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
    std::size_t bytes = count * 2;
    if (bytes >= 512) {
        std::memcpy(to, from, bytes);
        return;
    }
    for (; bytes >= 32; bytes -= 32, to += 32, from += 32) std::memcpy(to, from, 32);
    if (bytes >= 16) {
        std::memcpy(to, from, 16);
        bytes -= 16;
        to += 16;
        from += 16;
    }
    if (bytes >= 8) {
        std::memcpy(to, from, 8);
        bytes -= 8;
        to += 8;
        from += 8;
    }
    if (bytes >= 4) {
        std::memcpy(to, from, 4);
        bytes -= 4;
        to += 4;
        from += 4;
    }
    if (bytes >= 2) std::memcpy(to, from, 2);
}
inline void copyToScreen(std::uint8_t* p, const std::int16_t* from, std::size_t count) {
    if (count == 0) return; // an empty buffer may have no address
    if constexpr (std::endian::native == std::endian::little) {
        copyCells(p, reinterpret_cast<const std::uint8_t*>(from), count);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            putWord(p + 2 * i, static_cast<std::uint16_t>(from[i]));
    }
}
inline void copyFromScreen(std::int16_t* to, const std::uint8_t* p, std::size_t count) {
    if (count == 0) return; // an empty buffer may have no address
    if constexpr (std::endian::native == std::endian::little) {
        copyCells(reinterpret_cast<std::uint8_t*>(to), p, count);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            to[i] = static_cast<std::int16_t>(getWord(p + 2 * i));
    }
}

// The walk shared by the region save and restore: the rectangle's cells row by row, as many as
// the caller's buffer holds. `run(offset, first, n)` moves n cells that lie in plain memory from
// element `first` on; `cell(offset, element)` moves one cell under the full store rule.
template <typename Run, typename Cell>
void walkRegion(const Target& t, std::int16_t topRow, std::int16_t leftColumn,
                std::int16_t bottomRow, std::int16_t rightColumn, std::size_t bufferSize, Run run,
                Cell cell) {
    const auto rows = static_cast<std::uint8_t>(bottomRow - topRow + 1);
    const auto columns = static_cast<std::uint8_t>(rightColumn - leftColumn + 1);
    std::uint16_t rowStart = cellOffset(t, topRow, leftColumn);
    const std::size_t cells = std::min(bufferSize, std::size_t{rows} * columns);
    if (2u * columns == t.stride && plainRun(t, rowStart, 2u * cells)) {
        run(rowStart, std::size_t{0}, cells); // full-width rows lie back to back: one run
        return;
    }
    std::size_t next = 0;
    for (unsigned r = 0; r < rows && next < cells;
         ++r, rowStart = static_cast<std::uint16_t>(rowStart + t.stride)) {
        const std::size_t n = std::min<std::size_t>(columns, cells - next);
        if (plainRun(t, rowStart, 2u * n)) {
            run(rowStart, next, n);
            next += n;
            continue;
        }
        std::uint16_t position = rowStart;
        for (std::size_t c = 0; c < n; ++c, position = static_cast<std::uint16_t>(position + 2))
            cell(position, next++);
    }
}

} // namespace pctext::screen

namespace pctext {

// The single stores of the frame drawing. `t` carries the screen state's video segment and retrace
// port. VIDPOKEB stores one byte at `position` under the store rule and advances it by 1; VIDPOKEW
// stores a cell word and advances it by 2. Both store whatever they are given.
inline void VIDPOKEB(std::uint16_t& position, std::uint8_t value, const screen::Target& t) {
    screen::storeByte(t, position, value);
    ++position;
}
inline void VIDPOKEW(std::uint16_t& position, std::uint16_t cell, const screen::Target& t) {
    screen::storeWord(t, position, cell);
    position = static_cast<std::uint16_t>(position + 2);
}
// One frame cell: with the keep-attribute value the character alone (then `position` steps past
// the attribute byte), otherwise character and attribute together. Either way one cell on.
inline void BOXLINE(std::uint16_t& position, std::uint8_t character, std::uint8_t attribute,
                    const screen::Target& t) {
    if (attribute == screen::keepAttribute) {
        VIDPOKEB(position, character, t);
        ++position;
    } else {
        VIDPOKEW(position, static_cast<std::uint16_t>(character | attribute << 8), t);
    }
}

} // namespace pctext
