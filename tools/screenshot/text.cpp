// The screen as UTF-8 text.
#include "pctext/codepage.hpp"
#include "pctext/screenshot.hpp"

namespace pctext::screenshot {

std::string text(const Snapshot& snapshot) {
    std::string out;
    for (int row = 1; row <= snapshot.rows; ++row) {
        for (int column = 1; column <= snapshot.columns; ++column)
            out += codepage::toUtf8(snapshot.page,
                                    static_cast<std::uint8_t>(snapshot.at(row, column) & 0xFF));
        out += '\n';
    }
    return out;
}

} // namespace pctext::screenshot
