// edit(Field): the line editor on its own, with ALPHA's options and Keys for its exit keys.
#include <algorithm>
#include <string>

#include "console/console.hpp"
#include "pctext/console.hpp"
#include "pctext/ui.hpp"
#include "platform/platform.hpp"

namespace pctext::ui {

namespace {

bool listed(const std::vector<Key>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

Edited edit(const Field& field) {
    for (const Key& key : field.exitKeys)
        if (key.isCharacter() && key != Key::Enter && key != Key::Tab && key != Key::Escape)
            console::illegalFunctionCall(); // a character is typed, it cannot end the editing
    const auto row = static_cast<std::int16_t>(field.row > 0 ? field.row : console::cursorRow());
    const auto column =
        static_cast<std::int16_t>(field.column > 0 ? field.column : console::cursorColumn());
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
    const bool escapeExits = listed(field.exitKeys, Key::Escape);
    Key ended;
    for (;;) {
        line.draw(true);
        const Key key = readKey();
        if (key == Key::Enter || key == Key::Tab) {
            ended = Key::Enter;
            break;
        }
        if (key == Key::Escape) {
            if (escapeExits) {
                ended = key;
                break;
            }
            line.clear();
            continue;
        }
        const bool edge =
            key == Key::Left || key == Key::Home || key == Key::Right || key == Key::End;
        if (edge) {
            const bool atEdge = key == Key::Left || key == Key::Home
                                    ? line.cursor() == 0
                                    : line.cursor() == line.length();
            if (field.exitAtEdges && atEdge && listed(field.exitKeys, key)) {
                ended = key;
                break;
            }
        } else if (key.isExtended() && listed(field.exitKeys, key)) {
            ended = key;
            break;
        }
        line.handle(key);
    }
    if (!wasVisible) console::locate(std::nullopt, std::nullopt, 0);
    if (field.masked) platform::wipeStackBelow(); // what the key reads left
    return {line.text(), ended};
}

} // namespace pctext::ui
