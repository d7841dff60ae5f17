// Screen state, adapter detection and the store rule shared by the screen primitives.
#pragma once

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
    std::uint16_t retracePort;
    std::uint8_t stride; // 2W held in one byte
};

inline Target target() {
    if (state.videoSegment == 0) VIDINIT();
    const std::uint8_t columns = platform::videoColumns();
    return Target{platform::segmentMemory(state.videoSegment),
                  std::uint32_t{platform::visibleRows()} * columns * 2u, state.retracePort,
                  static_cast<std::uint8_t>(columns * 2u)};
}

// The cell offset of (row, column): (row - 1) as one byte times the one-byte stride, plus
// 2 x (column - 1), all in 16 bits.
inline std::uint16_t cellOffset(const Target& t, std::int16_t row, std::int16_t column) {
    const auto rowByte = static_cast<std::uint8_t>(row - 1);
    return static_cast<std::uint16_t>(rowByte * t.stride + 2 * (column - 1));
}

// The store rule's wait: an end of any retrace in progress, then, with interrupts masked, the
// start of a fresh one. The caller stores and then calls retraceDone.
inline void retraceBegin(std::uint16_t port) {
    while (platform::inPort(port) & 1u) {
    }
    platform::disableInterrupts();
    while (!(platform::inPort(port) & 1u)) {
    }
}
inline void retraceDone(std::uint16_t offset) {
    platform::noteRetraceStore(offset);
    platform::enableInterrupts();
}

// A cell word lies low byte first, as on the PC, whatever the host's byte order. The byte after
// offset 0xFFFF is offset 0 of the segment.
inline void rawWord(std::uint8_t* memory, std::uint16_t offset, std::uint16_t word) {
    const std::size_t high = offset == 0xFFFF ? 0 : std::size_t{offset} + 1;
    memory[offset] = static_cast<std::uint8_t>(word);
    memory[high] = static_cast<std::uint8_t>(word >> 8);
}
inline std::uint16_t rawReadWord(const std::uint8_t* memory, std::uint16_t offset) {
    const std::size_t high = offset == 0xFFFF ? 0 : std::size_t{offset} + 1;
    return static_cast<std::uint16_t>(memory[offset] | memory[high] << 8);
}

inline bool visibleByte(const Target& t, std::uint16_t offset) {
    return offset < t.visibleBytes;
}
inline bool visibleWord(const Target& t, std::uint16_t offset) {
    return std::uint32_t{offset} + 1 < t.visibleBytes;
}

// One word (character and attribute) under the store rule; skipped off the visible screen.
inline void storeWord(const Target& t, std::uint16_t offset, std::uint16_t word) {
    if (!visibleWord(t, offset)) return;
    if (t.retracePort == 0) {
        rawWord(t.memory, offset, word);
        return;
    }
    retraceBegin(t.retracePort);
    rawWord(t.memory, offset, word);
    retraceDone(offset);
}

// One byte under the store rule; skipped off the visible screen.
inline void storeByte(const Target& t, std::uint16_t offset, std::uint8_t value) {
    if (!visibleByte(t, offset)) return;
    if (t.retracePort == 0) {
        t.memory[offset] = value;
        return;
    }
    retraceBegin(t.retracePort);
    t.memory[offset] = value;
    retraceDone(offset);
}

// One word read for a region save under the store rule; 0 for a cell off the visible screen.
inline std::uint16_t loadWord(const Target& t, std::uint16_t offset) {
    if (!visibleWord(t, offset)) return 0;
    if (t.retracePort == 0) return rawReadWord(t.memory, offset);
    retraceBegin(t.retracePort);
    const std::uint16_t word = rawReadWord(t.memory, offset);
    retraceDone(offset);
    return word;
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
