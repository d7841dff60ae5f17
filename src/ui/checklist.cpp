// CheckList and RadioList: menus whose items carry a mark.
#include "list.hpp"

namespace pctext::ui {

// The marks are edited in a copy with one entry per item: missing marks start unset and surplus
// ones are ignored. Cancelling therefore throws the edits away, and the list itself stays as it
// was.
std::optional<std::vector<bool>> CheckList::run() const {
    std::vector<bool> current(items.size(), false);
    for (std::size_t i = 0; i < items.size() && i < marks.size(); ++i) current[i] = marks[i];
    const auto accepted = detail::runList(
        {detail::ListKind::Check, items, title, help, defaultItem, rows, width, top, left, look},
        &current);
    if (!accepted) return std::nullopt;
    return current;
}

// A preset mark past the last item is ignored, so the list then opens with nothing marked.
std::optional<std::size_t> RadioList::run() const {
    std::vector<bool> current(items.size(), false);
    if (marked && *marked < items.size()) current[*marked] = true;
    const auto accepted = detail::runList(
        {detail::ListKind::Radio, items, title, help, defaultItem, rows, width, top, left, look},
        &current);
    if (!accepted) return std::nullopt;
    // The answer is the item that carries the mark, not the one under the bar that runList
    // returns. Enter with no mark set gives nullopt, as Escape does.
    for (std::size_t i = 0; i < current.size(); ++i)
        if (current[i]) return i;
    return std::nullopt;
}

} // namespace pctext::ui
