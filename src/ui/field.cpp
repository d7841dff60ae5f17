// edit(Field): the line editor on its own, with ALPHA's options and Keys for its exit keys.
#include "field.hpp"

#include <algorithm>
#include <string>

#include "console/console.hpp"
#include "pctext/console.hpp"
#include "pctext/ui.hpp"
#include "platform/platform.hpp"

namespace pctext::ui {

namespace detail {

// Edits one line of text at a given place until an exit key ends it. edit() checks the exit keys,
// settles the place and then repeats draw, readKey and fieldKey(), which either names the key that
// ends the editing or passes it to the line. fieldKey() keeps nothing between calls except what is
// in the line.
bool listed(const std::vector<Key>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void checkExitKeys(const std::vector<Key>& keys) {
    for (const Key& key : keys)
        if (key.isCharacter() && key != Key::Enter && key != Key::Tab && key != Key::Escape)
            console::illegalFunctionCall();
}

FieldKey fieldKey(LineEdit& line, const Field& field, bool escapeExits, Key key) {
    if (key == Key::Enter || key == Key::Tab) return {Key::Enter};
    if (key == Key::Escape) {
        if (escapeExits) return {key};
        line.clear();
        return {std::nullopt, true};
    }
    const bool edge = key == Key::Left || key == Key::Home || key == Key::Right || key == Key::End;
    if (edge) {
        // With "abc" in the line, Right ends the editing only with the cursor at 3, behind the
        // last character; at 1 the key falls through to the line and moves the cursor.
        const bool atEdge = key == Key::Left || key == Key::Home ? line.cursor() == 0
                                                                 : line.cursor() == line.length();
        if (field.exitAtEdges && atEdge && listed(field.exitKeys, key)) return {key};
    } else if (key.isExtended() && listed(field.exitKeys, key)) {
        return {key};
    }
    return {std::nullopt, line.handle(key)};
}

} // namespace detail

Edited edit(const Field& field) {
    detail::checkExitKeys(field.exitKeys);
    // A row or column of 0 or less means the cursor's own, so both must be read before the locate
    // below moves it.
    const auto row = static_cast<std::int16_t>(field.row > 0 ? field.row : console::cursorRow());
    const auto column =
        static_cast<std::int16_t>(field.column > 0 ? field.column : console::cursorColumn());
    // Read before the locate below switches the cursor on; otherwise a cursor that was hidden
    // would stay visible after the editing.
    const bool wasVisible = console::cursorVisible();
    console::locate(row, column, 1); // stops for a place off the screen

    const int maxLength = std::clamp(field.maxLength, 1, 255);
    LineEdit line({.row = row,
                   .column = column,
                   .width = field.width > 0 ? std::min(field.width, maxLength) : maxLength,
                   .maxLength = maxLength,
                   .text = field.text,
                   .allowed = field.allowed,
                   .masked = field.masked,
                   .colour = field.colour});
    const bool escapeExits = detail::listed(field.exitKeys, Key::Escape);
    Key ended;
    for (;;) {
        line.draw(true);
        if (const auto k = detail::fieldKey(line, field, escapeExits, readKey()).ended) {
            ended = *k;
            break;
        }
    }
    if (!wasVisible) console::locate(std::nullopt, std::nullopt, 0);
    if (field.masked) platform::wipeStackBelow(); // what the key reads left
    return {line.text(), ended};
}

} // namespace pctext::ui
