// Cursor placement and position.
#include "console/console.hpp"
#include "platform/platform.hpp"

namespace pctext::console {

void locate(std::optional<std::int16_t> row, std::optional<std::int16_t> column,
            std::optional<std::int16_t> visible) {
    // Every argument is checked before anything moves.
    if (row && (*row < 1 || *row > 25)) illegalFunctionCall();
    if (column && (*column < 1 || *column > 80)) illegalFunctionCall();
    if (visible && *visible != 0 && *visible != 1) illegalFunctionCall();
    // The cursor is written back as a whole, so it starts from the current one and parts not given
    // keep their values: MESSAGE's first call, with neither row nor column and a 0, hides the
    // cursor where it stands.
    platform::Cursor c = platform::cursor();
    if (row) c.row = *row;
    if (column) c.column = *column;
    if (visible) c.visible = *visible == 1;
    platform::setCursor(c);
}

std::int16_t cursorRow() {
    return platform::cursor().row;
}
std::int16_t cursorColumn() {
    return platform::cursor().column;
}
bool cursorVisible() {
    return platform::cursor().visible;
}

} // namespace pctext::console
