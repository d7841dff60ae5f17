// The screen as UTF-8 text.
#include "pctext/screenshot.hpp"

namespace pctext::screenshot {

std::string text(const Snapshot& snapshot) {
    std::string out;
    // Cells are addressed from 1, hence the inclusive bounds.
    for (int row = 1; row <= snapshot.rows; ++row) {
        for (int column = 1; column <= snapshot.columns; ++column)
            out += snapshot.textAt(row, column);
        // Ends the last row too: 25 rows add 25 newlines here.
        out += '\n';
    }
    return out;
}

} // namespace pctext::screenshot
