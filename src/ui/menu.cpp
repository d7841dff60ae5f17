// Menu: a list of items with a highlight bar and hot keys.
#include "list.hpp"

namespace pctext::ui {

Pressed<std::size_t> Menu::runPressed() const {
    const detail::ListEnd end =
        detail::runList({detail::ListKind::Menu, items, title, help, defaultItem, rows, width, top,
                         left, look, buttons, buttonArea, hotKeysPick, wrapAround},
                        nullptr);
    return {end.item, end.button};
}

std::optional<std::size_t> Menu::run() const {
    if (items.empty()) return std::nullopt;
    const Pressed<std::size_t> p = runPressed();
    if (p.button != std::size_t{0}) return std::nullopt;
    return p.value;
}

} // namespace pctext::ui
