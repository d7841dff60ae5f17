// The web page backend: the emulated PC shown on a canvas, fed by the page's keyboard, with the
// speaker through Web Audio. The program's waits yield to the browser's event loop (Asyncify), so
// `main` runs unchanged and nothing spins while it waits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pctext/display.hpp"
#include "pctext/screenshot.hpp"
#include "platform/machine.hpp"

namespace pctext::web {

// Starts the backend (the page's canvas, clock and keyboard) and gives its hooks.
const platform::Backend& start();

// ---- Glyphs: made at build time from the PC ROM fonts, the same bitmaps the PNG pictures use ---
struct AtlasFont {
    int width;
    int height;
    const std::uint16_t* rows; // code page 437: rows[code * height + y], bit x (1 << x) lit
    // The other pages' codes 128 to 255, in the order of codepage::pages after 437:
    // upper[i][(code - 128) * height + y].
    const std::uint16_t* upper[5];
};
extern const AtlasFont atlasVga; // 9 x 16
extern const AtlasFont atlasMda; // 9 x 14
extern const AtlasFont atlasCga; // 8 x 8

// ---- Drawing ------------------------------------------------------------------------------------
// How a phase is chosen: by the clock (as the adapter blinks), or held by the page's test switch.
enum class Hold : std::int8_t { Run = -1, Hidden = 0, Shown = 1 };

// ---- Glyphs of the characters kept beside the cells: GNU Unifont, fetched by the page from the
// folder pctext-unifont/ beside its script a block of 256 characters at a time (XXXX.hex, the
// code divided by 256), when a screen first shows a character of the block. Until its block is
// in (and when it has none) a character shows its cells' bytes.
struct KeptGlyphs {
    std::unordered_map<char32_t, screenshot::UnifontGlyph> glyphs;
    std::vector<std::uint8_t> blocks =
        std::vector<std::uint8_t>(0x1100); // 0 not asked, 1 asked, 2 in
};
// A block the page fetched (empty text: it has none).
void glyphsArrived(int block, std::string_view hex);

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;       // width x height pixels, 4 bytes each
    std::vector<std::uint64_t> drawn;     // what each cell shows now (see draw.cpp)
    std::vector<std::uint32_t> drawnKept; // and the kept character drawn in its place, if any
    int kind = -1;                        // the display kind drawn, -1 before the first frame
    Hold blink = Hold::Run, cursor = Hold::Run;
};

// Draws what changed since the last frame and hands the changed rectangle to the page. Returns
// the milliseconds until the blink or the cursor next changes, or 0 when nothing on screen blinks.
double drawFrame(Picture& picture, double nowMs);

// ---- The backend's state
// --------------------------------------------------------------------------
struct State {
    bool started = false;
    double epochMs = 0;         // the tick counter's zero
    double lastYieldMs = 0;     // when the program last gave the browser its turn
    platform::KeyQueue arrived; // keys from the page, not yet in the BIOS buffer
    display::Statistics counters{};
    Picture picture;
    KeptGlyphs kept;
};
extern State state;

// Keys from the page: one key word, or a paste as typed text (UTF-8).
void keyArrived(std::uint16_t word, std::uint32_t paste = 0);
void pasted(std::string_view utf8);

} // namespace pctext::web
