// What the widgets share: the hidden cursor of a key wait, a widget's window, hot keys.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "pctext/ui.hpp"

namespace pctext::ui::detail {

// The cursor hidden while a widget waits for keys, given back as it was.
class HiddenCursor {
  public:
    HiddenCursor();
    ~HiddenCursor();
    HiddenCursor(const HiddenCursor&) = delete;
    HiddenCursor& operator=(const HiddenCursor&) = delete;

  private:
    bool visible_;
};

// A widget's window in its look.
WindowOptions windowIn(const Look& look, Rect rect, const std::string& title,
                       const std::string& help);

// One line of a text (no line break in it) wrapped as wrap() wraps it, each of its lines handed
// to `emit` as it is made (the view of a huge text keeps no string per line).
void wrapLine(std::string_view line, int width, const std::function<void(std::string_view)>& emit);

// Lower-case a letter; other codes stay.
char folded(char c);

// The items whose hot key is `c` (case ignored).
std::vector<std::size_t> hotMatches(const std::vector<MenuItem>& items, char c);

} // namespace pctext::ui::detail
