// Snapshots of the emulated PC's screen, and how each kind of display colours a cell.
#include "pctext/codepage.hpp"
#include "pctext/cp437.hpp"
#include "pctext/emulator.hpp"
#include "pctext/screenshot.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace pctext::screenshot {

// Copies the emulated screen into a Snapshot, answers questions about its cells, and turns
// attributes into the colours a kind of display shows. capture() picks the display from the
// adapter class and fills `kept`, a table parallel to `cells` for characters that differ from what
// their byte shows. shown() checks those entries when they are read, and textAt() falls back to
// the cell's byte where shown() gives nothing. look() needs no snapshot, only an attribute and a
// display.
Display displayForClass(std::uint16_t adapterClass) {
    switch (adapterClass) {
    case 1:
    case 2:
    case 4:
    case 6:
        return Display::Monochrome;
    case 3:
        return Display::Cga;
    case 8:
    case 11:
        return Display::Grey;
    default:
        return Display::Vga;
    }
}

std::optional<Display> displayForPreset(std::string_view name) {
    for (const emulator::Preset& p : emulator::presets())
        if (name == p.name) return displayForClass(p.expectedClass);
    return std::nullopt;
}

namespace {

bool sameAdapter(const emulator::Adapter& a, const emulator::Adapter& b) {
    return a.crtPortByte == b.crtPortByte && a.herculesSync == b.herculesSync &&
           a.displayCombinationAL == b.displayCombinationAL && a.activeDisplay == b.activeDisplay &&
           a.egaInformation == b.egaInformation && a.egaMode == b.egaMode &&
           a.egaSwitches == b.egaSwitches;
}

// Detection must not run here (it would fix the screen state), so an undetected adapter is
// recognised by its description.
std::uint16_t expectedClass() {
    const emulator::Adapter described = emulator::adapter();
    for (const emulator::Preset& p : emulator::presets())
        if (sameAdapter(p.adapter, described)) return p.expectedClass;
    // No preset matched, so the CRT port byte alone decides: 0xB4 gives class 1, drawn as
    // monochrome, and anything else class 7, drawn as VGA.
    return described.crtPortByte == 0xB4 ? 1 : 7;
}

} // namespace

CursorLines cursorLines(Display display) {
    switch (display) {
    case Display::Cga:
        return {6, 7};
    case Display::Monochrome:
        return {11, 12};
    case Display::Vga:
    case Display::Grey:
        break;
    }
    return {13, 14};
}

std::uint16_t Snapshot::at(int row, int column) const {
    // Checked on each axis: a column past the row's end would otherwise read the next row.
    if (row < 1 || row > rows || column < 1 || column > columns)
        throw std::out_of_range("screenshot: no cell at row " + std::to_string(row) + ", column " +
                                std::to_string(column));
    // Cells lie row by row and positions count from 1: with 80 columns, row 2, column 3 is index
    // 80 + 2 = 82. The checked access still throws if `cells` is shorter than rows x columns.
    return cells.at(static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) +
                    static_cast<std::size_t>(column - 1));
}

Kept Snapshot::shown(int row, int column) const {
    at(row, column); // the same checks
    const auto n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    // capture() empties `kept` when no cell differs, so a size mismatch means nothing is kept.
    // Passing this test also keeps the index below in range.
    if (kept.size() != n) return {};
    const std::size_t i = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) +
                          static_cast<std::size_t>(column - 1);
    const Kept k = kept[i];
    const char32_t c = k.character;
    // Control characters, surrogates and values past 0x10FFFF count as not kept, so textAt() shows
    // the cell's byte and never encodes them.
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    if (control || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return {};
    switch (k.part) {
    case 1:
        return k;
    case 2:
        // Half of a wide character counts only beside its matching other half. The column test
        // comes first because at the last column `i + 1` would be the next row's cell, or past the
        // end.
        return column < columns && kept[i + 1] == Kept{c, 3} ? k : Kept{};
    case 3:
        return column > 1 && kept[i - 1] == Kept{c, 2} ? k : Kept{};
    default:
        return {};
    }
}

std::string Snapshot::textAt(int row, int column) const {
    const Kept k = shown(row, column);
    // The left half already gave the whole character, so joining a row's texts yields it once.
    if (k.part == 3) return {};
    if (k.part != 0) return cp437::encodeUtf8(k.character);
    return std::string(codepage::toUtf8(page, static_cast<std::uint8_t>(at(row, column) & 0xFF)));
}

Snapshot capture() {
    Snapshot s;
    s.rows = emulator::rows();
    s.columns = emulator::columns();
    const std::uint16_t detected = emulator::screenState().adapterClass;
    // Class 0 means detection has not run yet.
    s.display = displayForClass(detected != 0 ? detected : expectedClass());
    s.cells = emulator::cells();
    const emulator::CursorState cursor = emulator::cursor();
    s.cursorRow = cursor.row;
    s.cursorColumn = cursor.column;
    s.cursorVisible = cursor.visible;
    s.page = codepage::screen();
    // What is kept beside the cells, as the display shows it: a character other than the one its
    // byte shows, and 0 for the right half of a wide one (whose left half shows it).
    s.kept.assign(s.cells.size(), Kept{});
    bool any = false;
    for (int row = 1; row <= s.rows; ++row)
        for (int column = 1; column <= s.columns; ++column) {
            const std::size_t i =
                static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(s.columns) +
                static_cast<std::size_t>(column - 1);
            // Leaves only this row's loop; later rows start past the end too and stop at once.
            if (i >= s.cells.size()) break;
            const char32_t c = emulator::shown(row, column);
            // Relies on going left to right: the left half was stored as part 1 one step earlier
            // and becomes part 2 here. A wide character at columns 5 and 6 ends as parts 2 and 3;
            // a further 0 at column 7 finds part 3 before it and is not joined.
            if (c == 0 && column > 1 && s.kept[i - 1].part == 1) {
                s.kept[i - 1].part = 2;
                s.kept[i] = {s.kept[i - 1].character, 3};
            } else if (c != 0 &&
                       c != codepage::toUnicode(s.page, static_cast<std::uint8_t>(s.cells[i]))) {
                s.kept[i] = {c, 1};
                any = true;
            }
        }
    if (!any) s.kept.clear();
    return s;
}

const std::array<Rgb, 16>& palette() {
    static constexpr std::array<Rgb, 16> colours = {{
        {0x00, 0x00, 0x00},
        {0x00, 0x00, 0xAA},
        {0x00, 0xAA, 0x00},
        {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00},
        {0xAA, 0x00, 0xAA},
        {0xAA, 0x55, 0x00},
        {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55},
        {0x55, 0x55, 0xFF},
        {0x55, 0xFF, 0x55},
        {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55},
        {0xFF, 0x55, 0xFF},
        {0xFF, 0xFF, 0x55},
        {0xFF, 0xFF, 0xFF},
    }};
    return colours;
}

namespace {

Rgb grey(Rgb c) {
    // The weights add up to 1, so white stays 255 and the result fits a byte; {0xAA, 0, 0} gives
    // 0.30 x 170 = 51.
    const auto v = static_cast<std::uint8_t>(std::lround(0.30 * c.r + 0.59 * c.g + 0.11 * c.b));
    return {v, v, v};
}

Look monochrome(std::uint8_t attribute) {
    // Tested first, so 0x70 to 0x7F come out reversed whatever their low bits. Next, zero low bits
    // hide the character, as with 0x00 or 0x08.
    if ((attribute & 0x70) == 0x70) return {monoOff, monoNormal, false};
    if ((attribute & 0x07) == 0) return {monoOff, monoOff, false};
    // The 0x77 mask leaves out the bright bit and bit 7, so 0x01 and 0x09 both set the last value,
    // while 0x11 does not.
    return {(attribute & 0x08) != 0 ? monoBright : monoNormal, monoOff, (attribute & 0x77) == 0x01};
}

} // namespace

Look look(std::uint8_t attribute, Display display) {
    if (display == Display::Monochrome) return monochrome(attribute);
    // The background takes three bits, so bit 7 has no effect here: 0x9F gives foreground 15 on
    // background 1.
    Look l{palette()[attribute & 0x0F], palette()[(attribute >> 4) & 0x07], false};
    if (display == Display::Grey) {
        l.foreground = grey(l.foreground);
        l.background = grey(l.background);
    }
    return l;
}

} // namespace pctext::screenshot
