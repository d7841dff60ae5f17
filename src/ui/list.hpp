// The list behind Menu, CheckList and RadioList: one window, a highlight bar, scrolling and hot
// keys.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "pctext/ui.hpp"

namespace pctext::ui::detail {

enum class ListKind { Menu, Check, Radio };

struct ListSetup {
    ListKind kind;
    const std::vector<MenuItem>& items;
    const std::string& title;
    const std::string& help;
    std::size_t defaultItem;
    int rows, width, top, left;
    const Look& look;
    const std::vector<std::string>& buttons;
    const std::optional<Rect>& buttonArea;
    bool hotKeysPick = true;
    bool wrapAround = true;
};

// How a list ended: the item picked (Menu) or under the bar (Check, Radio), and the button
// pressed (0 for Enter in the list, also without buttons); no button: cancelled with Escape.
struct ListEnd {
    std::size_t item = 0;
    std::optional<std::size_t> button;
};

// Runs the list; `marks` (Check and Radio, one per item) is changed in place. An empty list ends
// at once, cancelled.
ListEnd runList(const ListSetup& setup, std::vector<bool>* marks);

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
