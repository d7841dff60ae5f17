// Named adapter presets of the emulated PC: one per usual machine, one per adapter class.
#include "pctext/emulator.hpp"

namespace pctext::emulator {

namespace {

constexpr std::uint8_t mono = 0xB4;
constexpr std::uint8_t colour = 0xD4;

// Fields: CRT port byte, Hercules sync, AL after 1Ah, active display, 12h answers, EGA mode,
// EGA switches.
const std::vector<Preset> table = {
    {"mda", "IBM monochrome display adapter", {mono, false, 0, 0, false, 0, 0}, 1},
    {"hercules", "Hercules graphics card (monochrome)", {mono, true, 0, 0, false, 0, 0}, 2},
    {"cga", "colour graphics adapter (retrace wait)", {colour, false, 0, 0, false, 0, 0}, 3},
    {"ega-mono", "EGA in monochrome mode", {mono, false, 0, 0, true, 1, 0x0B}, 4},
    {"ega", "EGA in colour mode", {colour, false, 0, 0, true, 0, 0x09}, 5},
    {"vga-mono", "VGA with a monochrome display", {mono, false, 0x1A, 0x07, true, 1, 0x0B}, 6},
    {"vga", "VGA with an analog colour display", {colour, false, 0x1A, 0x08, true, 0, 0x09}, 7},
    {"mcga-mono",
     "MCGA with an analog monochrome display",
     {colour, false, 0x1A, 0x0B, false, 0, 0},
     8},
    {"mcga", "MCGA with an analog colour display", {colour, false, 0x1A, 0x0C, false, 0, 0}, 9},
    {"ega-switches",
     "EGA in colour mode, switch bits 1 and 2 set",
     {colour, false, 0, 0, true, 0, 0x06},
     10},
    {"vga-mono-colour-port",
     "VGA with an analog monochrome display on the colour port",
     {colour, false, 0x1A, 0x07, true, 0, 0x09},
     11},
};

} // namespace

const std::vector<Preset>& presets() {
    return table;
}

std::optional<Adapter> presetAdapter(std::string_view name) {
    for (const Preset& p : table)
        if (name == p.name) return p.adapter;
    return std::nullopt;
}

} // namespace pctext::emulator
