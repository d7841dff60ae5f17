// The store rule's checked paths: cells off the visible screen, the word that wraps at the end of
// the segment, and the retrace wait of the colour graphics adapter.
#include "screen/screen.hpp"

namespace pctext::screen {

namespace {

// Wait for the end of any retrace in progress, then, with interrupts masked, for the start of a
// fresh one. The caller moves its byte or word and then calls retraceDone.
void retraceBegin(std::uint16_t port) {
    while (platform::inPort(port) & 1u) {
    }
    platform::disableInterrupts();
    while (!(platform::inPort(port) & 1u)) {
    }
}
void retraceDone(std::uint16_t offset) {
    platform::noteRetraceStore(offset);
    platform::enableInterrupts();
}

} // namespace

void checkedStoreWord(const Target& t, std::uint16_t offset, std::uint16_t word) {
    if (!visibleWord(t, offset)) return;
    if (t.retracePort == 0) {
        rawWord(t.memory, offset, word);
        return;
    }
    retraceBegin(t.retracePort);
    rawWord(t.memory, offset, word);
    retraceDone(offset);
}

void checkedStoreByte(const Target& t, std::uint16_t offset, std::uint8_t value) {
    if (!visibleByte(t, offset)) return;
    if (t.retracePort == 0) {
        t.memory[offset] = value;
        return;
    }
    retraceBegin(t.retracePort);
    t.memory[offset] = value;
    retraceDone(offset);
}

std::uint16_t checkedLoadWord(const Target& t, std::uint16_t offset) {
    if (!visibleWord(t, offset)) return 0;
    if (t.retracePort == 0) return rawReadWord(t.memory, offset);
    retraceBegin(t.retracePort);
    const std::uint16_t word = rawReadWord(t.memory, offset);
    retraceDone(offset);
    return word;
}

} // namespace pctext::screen
