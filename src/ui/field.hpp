// What edit() makes of a key, for edit() and the input box alike.
#pragma once

#include <optional>
#include <vector>

#include "pctext/ui.hpp"

namespace pctext::ui::detail {

bool listed(const std::vector<Key>& keys, Key key);
// Stops with "Illegal function call" for an exit key that is a character other than Enter, Tab
// and Escape: it is typed, it cannot end the editing.
void checkExitKeys(const std::vector<Key>& keys);

struct FieldKey {
    std::optional<Key> ended; // the key that ends the editing (Enter for Enter and Tab)
    bool taken = false;       // else: whether the field took the key
};
// Enter and Tab end the editing; Escape ends it when `escapeExits`, else empties the field;
// listed extended keys end it (Left, Home, Right, End with exitAtEdges, at the text's edges);
// every other key goes to the line.
FieldKey fieldKey(LineEdit& line, const Field& field, bool escapeExits, Key key);

} // namespace pctext::ui::detail
