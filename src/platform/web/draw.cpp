// The canvas picture: video memory drawn with the PC ROM font glyphs in the colours of the PNG
// pictures (screenshot::look), with blink and the text cursor as the adapter shows them.
#include <emscripten.h>

#include <iterator>

#include "pctext/codepage.hpp"
#include "pctext/screenshot.hpp"
#include "platform/web/web.hpp"

namespace pctext::web {

namespace {

using screenshot::Display;

EM_JS(void, pageResize, (int width, int height, int kind),
      { Module.pctextPage.resize(width, height, kind); });
// The whole picture is passed with its size, and x, y, w and h give in pixels the part that
// changed.
EM_JS(void, pageBlit, (const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h),
      { Module.pctextPage.blit(rgba, width, height, x, y, w, h); });

// The page's one timer for the blink and the cursor: to their next change, none for 0.
EM_JS(void, pageNextFrame, (double ms), { Module.pctextPage.nextFrame(ms); });
// Fetch a block of Unifont's glyphs; the page hands it to glyphsArrived and draws again.
EM_JS(void, pageWantGlyphs, (int block), { Module.pctextPage.wantGlyphs(block); });

const AtlasFont& fontOf(Display d) {
    return d == Display::Monochrome ? atlasMda : d == Display::Cga ? atlasCga : atlasVga;
}

// The adapters' vertical rates; the cursor changes every 8 frames and blinking text every 16.
double refreshHz(Display d) {
    return d == Display::Monochrome ? 50 : d == Display::Cga ? 60 : 70;
}
constexpr int cursorFrames = 8, blinkFrames = 16;

// Run follows the phase passed in; the other holds ignore it, Shown staying on and the remaining
// case off.
bool shown(Hold hold, bool running) {
    return hold == Hold::Run ? running : hold == Hold::Shown;
}

// The code page's place in codepage::pages (0 for 437), as the atlas orders the pages.
std::uint64_t pageIndex(codepage::Page page) {
    std::uint64_t i = 0;
    while (i < std::size(codepage::pages) && codepage::pages[i] != page) ++i;
    return i < std::size(codepage::pages) ? i : 0;
}

// The rows of a code's glyph on a page.
const std::uint16_t* glyphRows(const AtlasFont& font, std::uint64_t page, int code) {
    if (page == 0 || code < 128) return font.rows + code * font.height;
    return font.upper[page - 1] + (code - 128) * font.height;
}

// What a cell shows, packed: glyph code, foreground, background, underline, cursor lines, and
// the code page's index (the same byte is another glyph on another page).
std::uint64_t cellLook(std::uint16_t cell, Display d, bool blinkShown, bool cursorHere,
                       std::uint64_t page) {
    const auto attribute = static_cast<std::uint8_t>(cell >> 8);
    const screenshot::Look l = screenshot::look(attribute, d);
    const bool hidden = (attribute & 0x80) != 0 && !blinkShown;
    const std::uint64_t code = hidden ? 0 : (cell & 0xFF);
    const auto rgb = [](screenshot::Rgb c) {
        return static_cast<std::uint64_t>(c.r) << 16 | static_cast<std::uint64_t>(c.g) << 8 | c.b;
    };
    return code | rgb(l.foreground) << 8 | rgb(l.background) << 32 |
           static_cast<std::uint64_t>(l.underline && !hidden) << 56 |
           static_cast<std::uint64_t>(cursorHere) << 57 | page << 58;
}

// The glyph of a kept character, once its block is in; the first look asks the page for it.
const screenshot::UnifontGlyph* keptGlyph(char32_t c) {
    KeptGlyphs& k = state.kept;
    const std::size_t block = c >> 8;
    if (block >= k.blocks.size()) return nullptr;
    if (k.blocks[block] == 0) {
        k.blocks[block] = 1;
        pageWantGlyphs(static_cast<int>(block));
    }
    if (k.blocks[block] != 2) return nullptr;
    const auto found = k.glyphs.find(c);
    return found != k.glyphs.end() ? &found->second : nullptr;
}

// A cell as the PNG pictures draw it: its byte's glyph from the atlas, or in its place the kept
// character's `glyph` (part 1 narrow, 2 and 3 the halves of a wide one).
void drawCell(Picture& p, const AtlasFont& font, Display d, int row, int column,
              std::uint64_t lookBits, const screenshot::UnifontGlyph* glyph, unsigned part) {
    const auto code = static_cast<int>(lookBits & 0xFF);
    const auto fg = static_cast<std::uint32_t>((lookBits >> 8) & 0xFFFFFF);
    const auto bg = static_cast<std::uint32_t>((lookBits >> 32) & 0xFFFFFF);
    const bool underline = ((lookBits >> 56) & 1) != 0;
    const bool cursorHere = ((lookBits >> 57) & 1) != 0;
    const std::uint64_t page = lookBits >> 58;
    const screenshot::CursorLines cursor = screenshot::cursorLines(d);
    // Hidden by the blink, a kept character is hidden too.
    if (code == 0) glyph = nullptr;
    const int shift = part == 3 ? font.width : 0;
    for (int y = 0; y < font.height; ++y) {
        std::uint16_t bits = code == 0 ? 0 : glyphRows(font, page, code)[y];
        if (glyph != nullptr) {
            bits = 0;
            for (int x = 0; x < font.width; ++x)
                if (screenshot::unifontLit(*glyph, part != 1, font.width, font.height, x + shift,
                                           y))
                    bits = static_cast<std::uint16_t>(bits | 1u << x);
        }
        const bool solid = (underline && y == screenshot::monoUnderlineLine) ||
                           (cursorHere && y >= cursor.first && y <= cursor.last);
        std::uint8_t* out = &p.rgba[static_cast<std::size_t>(
            ((row * font.height + y) * p.width + column * font.width) * 4)];
        for (int x = 0; x < font.width; ++x) {
            const std::uint32_t c = solid || (bits >> x & 1u) != 0 ? fg : bg;
            *out++ = static_cast<std::uint8_t>(c >> 16);
            *out++ = static_cast<std::uint8_t>(c >> 8);
            *out++ = static_cast<std::uint8_t>(c);
            *out++ = 0xFF;
        }
    }
}

} // namespace

void glyphsArrived(int block, std::string_view hex) {
    KeptGlyphs& k = state.kept;
    if (block < 0 || static_cast<std::size_t>(block) >= k.blocks.size()) return;
    k.blocks[static_cast<std::size_t>(block)] = 2;
    // Only the block's own characters: the file may hold anything.
    screenshot::readUnifont(
        hex, [](char32_t c, void* b) { return static_cast<int>(c >> 8) == *static_cast<int*>(b); },
        &block,
        [](char32_t c, const screenshot::UnifontGlyph& g, void*) { state.kept.glyphs[c] = g; });
}

double drawFrame(Picture& p, double nowMs) {
    const screenshot::Snapshot s = screenshot::capture();
    const AtlasFont& font = fontOf(s.display);
    const int kind = static_cast<int>(s.display);
    const int width = s.columns * font.width, height = s.rows * font.height;
    if (kind != p.kind || width != p.width || height != p.height) {
        p.kind = kind;
        p.width = width;
        p.height = height;
        p.rgba.assign(static_cast<std::size_t>(width * height * 4), 0);
        p.drawn.assign(static_cast<std::size_t>(s.rows * s.columns), ~std::uint64_t{0});
        p.drawnKept.assign(static_cast<std::size_t>(s.rows * s.columns), 0);
        pageResize(width, height, kind);
        ++state.counters.fullRepaints;
    }
    const std::uint64_t page = pageIndex(s.page);
    const double frames = nowMs * refreshHz(s.display) / 1000.0;
    const auto frame = static_cast<std::uint64_t>(frames);
    const bool blinkShown = shown(p.blink, (frame / blinkFrames) % 2 == 0);
    const bool cursorShown = shown(p.cursor, (frame / cursorFrames) % 2 == 0);
    // The cursor as the PNG pictures take it: shown when visible and on the screen.
    const bool cursorOn = s.cursorVisible && s.cursorRow >= 1 && s.cursorRow <= s.rows &&
                          s.cursorColumn >= 1 && s.cursorColumn <= s.columns;

    int left = s.columns, right = -1, top = s.rows, bottom = -1;
    bool blinking = false;
    for (int row = 0; row < s.rows; ++row) {
        for (int column = 0; column < s.columns; ++column) {
            const std::uint16_t cell = s.cells[static_cast<std::size_t>(row * s.columns + column)];
            blinking = blinking || (cell & 0x8000) != 0;
            const bool cursorHere =
                cursorOn && cursorShown && s.cursorRow == row + 1 && s.cursorColumn == column + 1;
            const std::uint64_t l = cellLook(cell, s.display, blinkShown, cursorHere, page);
            // What is kept beside the cell, when it shows and its glyph is in.
            const screenshot::Kept k =
                s.kept.empty() ? screenshot::Kept{} : s.shown(row + 1, column + 1);
            const screenshot::UnifontGlyph* glyph = k.part != 0 ? keptGlyph(k.character) : nullptr;
            const std::uint32_t kept = glyph != nullptr ? static_cast<std::uint32_t>(k.character) |
                                                              std::uint32_t{k.part} << 24
                                                        : 0;
            const auto at = static_cast<std::size_t>(row * s.columns + column);
            std::uint64_t& drawn = p.drawn[at];
            if (drawn == l && p.drawnKept[at] == kept) continue;
            drawn = l;
            p.drawnKept[at] = kept;
            drawCell(p, font, s.display, row, column, l, glyph, k.part);
            ++state.counters.cells;
            left = std::min(left, column);
            right = std::max(right, column);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    if (right >= 0) ++state.counters.presentations;
    if (right >= 0)
        pageBlit(p.rgba.data(), width, height, left * font.width, top * font.height,
                 (right - left + 1) * font.width, (bottom - top + 1) * font.height);

    // When the picture next changes by itself: at the next cursor or blink step that shows.
    const bool cursorRuns = cursorOn && p.cursor == Hold::Run;
    const bool blinkRuns = blinking && p.blink == Hold::Run;
    double next = 0;
    if (cursorRuns || blinkRuns) {
        const auto step = static_cast<std::uint64_t>(cursorRuns ? cursorFrames : blinkFrames);
        const auto at = static_cast<double>((frame / step + 1) * step);
        next = (at - frames) * 1000.0 / refreshHz(s.display) + 0.5;
    }
    pageNextFrame(next);
    return next;
}

} // namespace pctext::web
