// CheckList and RadioList: menus whose items carry a mark.
#include "list.hpp"

namespace pctext::ui {

// Runs a menu whose marks travel as one bool for each item: the vector goes to runList by pointer
// and is read back once the list ends. The check list copies its marks in and hands the whole
// vector out, while the radio list turns one optional index into a vector and back. Both run()
// methods wrap runPressed() and give nothing for an empty list or an end other than button 0.
Pressed<std::vector<bool>> CheckList::runPressed() const {
    std::vector<bool> current(items.size(), false);
    // The marks may be fewer or more than the items: with 4 items and 2 marks, the last two items
    // start unmarked.
    for (std::size_t i = 0; i < items.size() && i < marks.size(); ++i) current[i] = marks[i];
    const detail::ListEnd end =
        detail::runList({detail::ListKind::Check, items, title, help, defaultItem, rows, width, top,
                         left, look, buttons, buttonArea, true, wrapAround},
                        &current);
    return {current, end.button};
}

std::optional<std::vector<bool>> CheckList::run() const {
    if (items.empty()) return std::nullopt;
    Pressed<std::vector<bool>> p = runPressed();
    if (p.button != std::size_t{0}) return std::nullopt;
    return std::move(p.value);
}

Pressed<std::optional<std::size_t>> RadioList::runPressed() const {
    std::vector<bool> current(items.size(), false);
    // A mark past the last item is dropped, so the list then starts with none.
    if (marked && *marked < items.size()) current[*marked] = true;
    const detail::ListEnd end =
        detail::runList({detail::ListKind::Radio, items, title, help, defaultItem, rows, width, top,
                         left, look, buttons, buttonArea, true, wrapAround},
                        &current);
    std::optional<std::size_t> mark;
    for (std::size_t i = 0; i < current.size() && !mark; ++i)
        if (current[i]) mark = i;
    return {mark, end.button};
}

// An accepted list without a mark also gives nullopt; a caller that must tell this from a
// cancelled one needs runPressed().
std::optional<std::size_t> RadioList::run() const {
    if (items.empty()) return std::nullopt;
    const Pressed<std::optional<std::size_t>> p = runPressed();
    if (p.button != std::size_t{0}) return std::nullopt;
    return p.value;
}

} // namespace pctext::ui
