// The screen as text with ANSI colour sequences, for cat in a terminal.
#include "pctext/screenshot.hpp"

namespace pctext::screenshot {

namespace {

void colour(std::string& out, const char* which, Rgb c) {
    out += which;
    out += std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b);
}

// 24-bit colours, so that the terminal shows the PC's palette rather than its own.
void select(std::string& out, const Look& l) {
    out += l.underline ? "\x1b[4" : "\x1b[24";
    colour(out, ";38;2;", l.foreground);
    colour(out, ";48;2;", l.background);
    out += 'm';
}

} // namespace

std::string ansi(const Snapshot& snapshot) {
    std::string out;
    for (int row = 1; row <= snapshot.rows; ++row) {
        std::optional<Look> current;
        for (int column = 1; column <= snapshot.columns; ++column) {
            const std::uint16_t cell = snapshot.at(row, column);
            const Look l = look(static_cast<std::uint8_t>(cell >> 8), snapshot.display);
            if (l != current) select(out, l);
            current = l;
            out += snapshot.textAt(row, column);
        }
        // Reset before the newline, so that no background colour runs on to the line's end.
        out += "\x1b[0m\n";
    }
    return out;
}

} // namespace pctext::screenshot
