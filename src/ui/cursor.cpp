// The cursor of a widget's state.
#include "cursor.hpp"

#include <optional>

#include "pctext/console.hpp"

namespace pctext::ui::detail {

bool hideCursor() {
    const bool visible = console::cursorVisible();
    console::locate(std::nullopt, std::nullopt, 0);
    return visible;
}

void showCursor(bool visible) {
    // Both ways: a message prompt on the way shows the cursor whatever it was.
    console::locate(std::nullopt, std::nullopt, visible ? 1 : 0);
}

} // namespace pctext::ui::detail
