// Menu, CheckList and RadioList: a ListState, its buttons and the host's key hook in one Dialog.
#include "list.hpp"

namespace pctext::ui {

namespace {

template <ListKind kind> typename List<kind>::Value valueOf(const ListState& list) {
    if constexpr (kind == ListKind::Menu)
        return list.selected();
    else if constexpr (kind == ListKind::Check)
        return list.marks();
    else
        return list.marked();
}

} // namespace

template <ListKind kind> Pressed<typename List<kind>::Value> List<kind>::runPressed() const {
    if (items.empty()) return {Value{}, std::nullopt}; // nothing to choose: no window, no wait
    const detail::HiddenCursor hidden;
    ListState list(*this);
    ButtonRow row{.labels = buttons};
    Dialog dialog;
    dialog.add(list);
    if (!buttons.empty()) dialog.add(row, list.buttonArea(), look);
    dialog.onKey = onKey;
    const Outcome end = dialog.run();
    std::optional<std::size_t> button;
    if (end.kind == Outcome::Kind::Accepted) button = 0; // Enter in the list: the first button
    if (end.kind == Outcome::Kind::Pressed) button = end.button;
    return {valueOf<kind>(list), button};
}

template <ListKind kind> std::optional<typename List<kind>::Result> List<kind>::run() const {
    if (items.empty()) return std::nullopt;
    Pressed<Value> p = runPressed();
    if (p.button != std::size_t{0}) return std::nullopt;
    if constexpr (kind == ListKind::Radio)
        return p.value;
    else
        return std::move(p.value);
}

template struct List<ListKind::Menu>;
template struct List<ListKind::Check>;
template struct List<ListKind::Radio>;

} // namespace pctext::ui
