// Menu: a list of items with a highlight bar and hot keys.
#include "list.hpp"

namespace pctext::ui {

std::optional<std::size_t> Menu::run() const {
    return detail::runList(
        {detail::ListKind::Menu, items, title, help, defaultItem, rows, width, top, left, look},
        nullptr);
}

} // namespace pctext::ui
