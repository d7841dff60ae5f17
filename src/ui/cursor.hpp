// The cursor of a widget's state: hidden while the state lives, given back as it was.
#pragma once

namespace pctext::ui::detail {

// Hides the cursor; returns whether it was shown.
bool hideCursor();
// Shows it (true) or hides it.
void showCursor(bool visible);

} // namespace pctext::ui::detail
