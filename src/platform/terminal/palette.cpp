// PC attributes to SGR sequences, one combined sequence per change.
#include "platform/terminal/render.hpp"

namespace pctext::terminal {

namespace {

// clang-format off
constexpr std::uint32_t palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// clang-format on

// What one attribute asks of the terminal, as SGR parameter values (0: not used).
struct Pen {
    int foreground = 0; // 30-37, 90-97, or -1 for a 24-bit colour in `rgbForeground`
    // 40-47, 100-107 or -1 for `rgbBackground`; Mono leaves both colours 0.
    int background = 0;
    std::uint32_t rgbForeground = 0, rgbBackground = 0;
    bool bold = false, blink = false, reverse = false;
};

// Bits 0-3 are the foreground, 4-6 the background, and bit 7 is blink or, with blinkBright, a
// bright background. With blinkBright in Truecolour, 0x9E gives palette[14] on palette[9] and no
// blink.
Pen penOf(std::uint8_t attribute, const Caps& caps) {
    Pen p;
    const int fg = attribute & 15;
    const int bg = (attribute >> 4) & 7;
    const bool blinkBit = (attribute & 0x80) != 0;
    const bool brightBackground = caps.blinkBright && blinkBit;
    p.blink = blinkBit && !caps.blinkBright;
    switch (caps.colour) {
    case ColourMode::Mono:
        p.bold = fg & 8;
        // Without colours, any background but black shows as reverse video.
        p.reverse = bg != 0;
        p.blink = blinkBit;
        break;
    case ColourMode::Eight:
        p.foreground = 30 + ansiColour(fg & 7);
        p.bold = fg & 8;
        p.background = 40 + ansiColour(bg);
        p.blink = blinkBit; // the Linux console shows blink its own way
        break;
    case ColourMode::Sixteen:
        p.foreground = (fg & 8 ? 90 : 30) + ansiColour(fg & 7);
        p.background = (brightBackground ? 100 : 40) + ansiColour(bg);
        break;
    case ColourMode::Truecolour:
        p.foreground = p.background = -1;
        p.rgbForeground = palette[fg];
        p.rgbBackground = palette[bg + (brightBackground ? 8 : 0)];
        break;
    }
    return p;
}

// The parameters of one SGR sequence, written into an Escape.
struct Sequence {
    Escape& e;
    bool first = true;
    void parameter(unsigned v) {
        if (!first) e.add(';');
        first = false;
        e.number(v);
    }
    void rgb(unsigned selector, std::uint32_t colour) {
        parameter(selector);
        parameter(2);
        parameter(colour >> 16);
        parameter((colour >> 8) & 0xFF);
        parameter(colour & 0xFF);
    }
};

} // namespace

void sgr(Escape& e, int from, std::uint8_t to, const Caps& caps) {
    if (from == to) return;
    const bool full = from < 0;
    const Pen b = penOf(to, caps);
    const Pen a = full ? Pen{} : penOf(static_cast<std::uint8_t>(from), caps);
    const std::size_t start = e.size;
    Sequence s{e};
    e.add('\x1b');
    e.add('[');
    if (from == -1) s.parameter(0);
    if (full ? b.bold : a.bold != b.bold) s.parameter(b.bold ? 1 : 22);
    if (full ? b.blink : a.blink != b.blink) s.parameter(b.blink ? 5 : 25);
    if (full ? b.reverse : a.reverse != b.reverse) s.parameter(b.reverse ? 7 : 27);
    if (b.foreground == -1) {
        if (full || a.rgbForeground != b.rgbForeground) s.rgb(38, b.rgbForeground);
        if (full || a.rgbBackground != b.rgbBackground) s.rgb(48, b.rgbBackground);
    } else {
        if (b.foreground && (full || a.foreground != b.foreground))
            s.parameter(static_cast<unsigned>(b.foreground));
        if (b.background && (full || a.background != b.background))
            s.parameter(static_cast<unsigned>(b.background));
    }
    if (s.first) { // the two attributes look the same here
        e.size = start;
        return;
    }
    e.add('m');
}

} // namespace pctext::terminal
