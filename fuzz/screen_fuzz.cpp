// Fuzz target: bytes become an adapter, a screen size and a sequence of screen primitive calls
// with arbitrary 16-bit arguments. After every call nothing outside the visible screen may have
// changed, in either video segment; the sanitizers catch any access outside the segments.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace {

using namespace pctext;
using i16 = std::int16_t;

// Repeats the first `filled` bytes of `p` up to `length` by doubling copies: the harness's own
// loops are traced by the fuzzer's instrumentation, a block copy is not.
void repeat(char* p, std::size_t filled, std::size_t length) {
    if (filled == 0) return;
    while (filled < length) {
        const std::size_t n = filled < length - filled ? filled : length - filled;
        std::memcpy(p + filled, p, n);
        filled += n;
    }
}

struct Input {
    const std::uint8_t* data;
    std::size_t size;

    bool empty() const { return size == 0; }
    std::uint8_t byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    i16 arg() { return static_cast<i16>(word()); }
    // A text of up to 65535 bytes: what the input still holds, repeated to the length asked (the
    // bytes 0, 1, 2, ... when it holds nothing).
    std::string text() {
        const std::size_t length = word();
        std::string s(length, '\0');
        std::size_t taken = length < size ? length : size;
        std::memcpy(s.data(), data, taken);
        data += taken;
        size -= taken;
        if (taken == 0) {
            for (; taken < length && taken < 256; ++taken) s[taken] = static_cast<char>(taken);
        }
        repeat(s.data(), taken, length);
        return s;
    }
};

// The elements that RESTRECT lays down: element i is i x 0x0101.
const std::vector<i16>& restorePattern() {
    static const std::vector<i16> pattern = [] {
        std::vector<i16> v(65536);
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<i16>(i * 0x0101);
        return v;
    }();
    return pattern;
}

constexpr std::uint8_t widths[] = {80, 40, 1, 127, 128, 132, 255, 2};
constexpr std::uint16_t heights[] = {25, 43, 50, 1, 0, 300};

void fail(const char* what, const char* call) {
    std::fprintf(stderr, "screen_fuzz: %s after %s\n", what, call);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    emulator::powerCycle();
    emulator::logEvents(false); // nothing here reads the log
    const std::vector<emulator::Preset>& presets = emulator::presets();
    emulator::setAdapter(presets[in.byte() % presets.size()].adapter);
    emulator::setColumns(widths[in.byte() % std::size(widths)]);
    emulator::setRows(heights[in.byte() % std::size(heights)]);

    // Both segments as they were before the call: taken at power-on, and after each call brought
    // up to date by copying the visible screen alone (the checks found the rest unchanged).
    static std::vector<std::uint8_t> mono(65536), colour(65536);
    std::memcpy(mono.data(), platform::segmentMemory(0xB000), 65536);
    std::memcpy(colour.data(), platform::segmentMemory(0xB800), 65536);
    for (int calls = 0; !in.empty() && calls < 64; ++calls) {
        const std::uint8_t op = in.byte();
        const i16 a = in.arg(), b = in.arg(), c = in.arg(), d = in.arg();
        const char* name = "";
        switch (op % 8) {
        case 0:
            name = "PUTTEXT";
            PUTTEXT(in.text(), a, b, c);
            break;
        case 1:
            name = "FILLRECT";
            FILLRECT(a, b, c, d, in.arg());
            break;
        case 2:
            name = "PAINTRCT";
            PAINTRCT(a, b, c, d, in.arg());
            break;
        case 3: {
            name = "DRAWBOX";
            const i16 style = in.arg();
            DRAWBOX(a, b, c, d, style, in.arg());
            break;
        }
        case 4: {
            name = "SAVERECT";
            // Not value-initialised: SAVERECT only writes it, and the sanitizers see its end.
            const std::size_t n = in.word();
            const auto buffer = std::make_unique_for_overwrite<i16[]>(n);
            SAVERECT(a, b, c, d, std::span<i16>(buffer.get(), n));
            break;
        }
        case 5: {
            name = "RESTRECT";
            const std::size_t n = in.word();
            std::vector<i16> buffer(restorePattern().begin(),
                                    restorePattern().begin() + static_cast<std::ptrdiff_t>(n));
            RESTRECT(a, b, c, d, buffer);
            break;
        }
        case 6:
            // The BIOS reports 1 to 255 columns.
            emulator::setColumns(1 + static_cast<std::uint8_t>(a) % 255);
            continue;
        default:
            emulator::setRows(heights[op % std::size(heights)]);
            continue;
        }

        // The visible screen as the call saw it.
        const std::uint32_t visible = std::uint32_t{emulator::rows()} * emulator::columns() * 2u;
        const std::uint16_t segment = emulator::screenState().videoSegment;
        const std::uint8_t* now = platform::segmentMemory(segment);
        std::vector<std::uint8_t>& before = segment == 0xB000 ? mono : colour;
        const std::vector<std::uint8_t>& otherBefore = segment == 0xB000 ? colour : mono;
        const std::uint8_t* otherNow = platform::segmentMemory(segment == 0xB000 ? 0xB800 : 0xB000);
        if (segment == 0) fail("no detection", name);
        if (std::memcmp(otherNow, otherBefore.data(), 65536) != 0)
            fail("the other segment changed", name);
        if (visible < 65536 &&
            std::memcmp(now + visible, before.data() + visible, 65536 - visible) != 0)
            fail("memory past the visible screen changed", name);
        if (emulator::interruptsMasked()) fail("interrupts left masked", name);
        std::memcpy(before.data(), now, visible < 65536 ? visible : 65536);
    }
    return 0;
}
