// Fuzz target: bytes become an adapter, a screen size and a sequence of screen primitive calls
// with arbitrary 16-bit arguments. After every call nothing outside the visible screen may have
// changed, in either video segment; the sanitizers catch any access outside the segments.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace {

using namespace pctext;
using i16 = std::int16_t;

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
    // A text of up to 65535 bytes: what the input still holds, repeated to the length asked.
    std::string text() {
        const std::size_t length = word();
        std::string s;
        s.reserve(length);
        const std::size_t taken = length < size ? length : size;
        s.assign(reinterpret_cast<const char*>(data), taken);
        data += taken;
        size -= taken;
        for (std::size_t i = 0; s.size() < length; ++i)
            s.push_back(taken ? s[i % taken] : static_cast<char>(i));
        return s;
    }
};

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
    const std::vector<emulator::Preset>& presets = emulator::presets();
    emulator::setAdapter(presets[in.byte() % presets.size()].adapter);
    emulator::setColumns(widths[in.byte() % std::size(widths)]);
    emulator::setRows(heights[in.byte() % std::size(heights)]);

    std::vector<std::uint8_t> mono(65536), colour(65536);
    for (int calls = 0; !in.empty() && calls < 64; ++calls) {
        std::memcpy(mono.data(), platform::segmentMemory(0xB000), 65536);
        std::memcpy(colour.data(), platform::segmentMemory(0xB800), 65536);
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
            std::vector<i16> buffer(in.word());
            SAVERECT(a, b, c, d, buffer);
            break;
        }
        case 5: {
            name = "RESTRECT";
            std::vector<i16> buffer(in.word());
            for (std::size_t i = 0; i < buffer.size(); ++i)
                buffer[i] = static_cast<i16>(i * 0x0101);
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
        const std::vector<std::uint8_t>& before = segment == 0xB000 ? mono : colour;
        const std::vector<std::uint8_t>& otherBefore = segment == 0xB000 ? colour : mono;
        const std::uint8_t* otherNow = platform::segmentMemory(segment == 0xB000 ? 0xB800 : 0xB000);
        if (segment == 0) fail("no detection", name);
        if (std::memcmp(otherNow, otherBefore.data(), 65536) != 0)
            fail("the other segment changed", name);
        if (visible < 65536 &&
            std::memcmp(now + visible, before.data() + visible, 65536 - visible) != 0)
            fail("memory past the visible screen changed", name);
        if (emulator::interruptsMasked()) fail("interrupts left masked", name);
        emulator::clearEvents();
    }
    return 0;
}
