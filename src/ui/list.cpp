// The list behind Menu, CheckList and RadioList.
#include "list.hpp"

#include <algorithm>
#include <string>

#include "pctext/console.hpp"
#include "pctext/pctext.hpp"
#include "text.hpp"

namespace pctext::ui::detail {

namespace {

using i16 = std::int16_t;

constexpr char arrowUp = '\x1E', arrowDown = '\x1F';

std::string markOf(ListKind kind, bool marked) {
    if (kind == ListKind::Check) return marked ? "[X] " : "[ ] ";
    if (kind == ListKind::Radio) return marked ? "(*) " : "( ) ";
    return "";
}

// The place of the hot key's character in the text (its first byte), or npos.
std::size_t hotPlace(const MenuItem& item) {
    if (item.hotKey == 0) return std::string::npos;
    const codepage::Page page = codepage::screen();
    const std::string_view text = item.text;
    for (std::size_t i = 0; i < text.size();) {
        const Glyph g = glyphAt(text.substr(i), page);
        if (g.kept == 0 && folded(static_cast<char>(g.byte)) == folded(item.hotKey)) return i;
        i += g.length;
    }
    return std::string::npos;
}

char frameHorizontal(Frame frame) {
    return frame == Frame::Double || frame == Frame::DoubleTop ? '\xCD' : '\xC4';
}

} // namespace

WindowOptions windowIn(const Look& look, Rect rect, const std::string& title,
                       const std::string& help) {
    return {.rect = rect,
            .colour = look.colour,
            .frame = look.frame,
            .shadow = look.shadow,
            .title = title,
            .help = help};
}

char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::vector<std::size_t> hotMatches(const std::vector<MenuItem>& items, char c) {
    std::vector<std::size_t> found;
    if (c == 0) return found;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].hotKey != 0 && folded(items[i].hotKey) == folded(c)) found.push_back(i);
    return found;
}

HiddenCursor::HiddenCursor() : visible_(console::cursorVisible()) {
    console::locate(std::nullopt, std::nullopt, 0);
}
HiddenCursor::~HiddenCursor() {
    // Both ways: a message prompt on the way shows the cursor whatever it was.
    console::locate(std::nullopt, std::nullopt, visible_ ? 1 : 0);
}

ListEnd runList(const ListSetup& setup, std::vector<bool>* marks) {
    const auto& items = setup.items;
    const std::size_t count = items.size();
    if (count == 0) return {}; // nothing to choose: no window, no wait
    ButtonRow buttonRow{.labels = setup.buttons};
    // Buttons in the list's own window: a blank row after the items, then theirs.
    const int ownButtonRows = !setup.buttons.empty() && !setup.buttonArea ? 2 : 0;

    std::size_t widest = static_cast<std::size_t>(ui::width(setup.title)) + 2;
    for (const MenuItem& item : items)
        widest = std::max(widest, static_cast<std::size_t>(ui::width(item.text)) +
                                      markOf(setup.kind, false).size());
    if (ownButtonRows > 0) widest = std::max(widest, static_cast<std::size_t>(buttonRow.width()));
    // The window is pulled in to the screen in the end: sizes and places are cut to it first, so
    // that no sum below overflows whatever the host gives.
    widest = std::min<std::size_t>(widest, 80);
    const int textWidth = setup.width > 0 ? std::min(setup.width, 80) : static_cast<int>(widest);
    const int top = std::min(setup.top, 25), left = std::min(setup.left, 80);
    const int framed = setup.look.frame == Frame::None ? 0 : 2;
    const int wantRows = setup.rows > 0 ? std::min<int>(setup.rows, static_cast<int>(count))
                                        : static_cast<int>(count);
    // The inner area holds a blank column each side of the items.
    const int outerRows = wantRows + framed + (framed == 0 && !setup.title.empty() ? 1 : 0) +
                          (framed == 0 && !setup.help.empty() ? 1 : 0) + ownButtonRows;
    const int outerColumns = textWidth + 2 + framed;
    Rect rect = centred(outerRows, outerColumns);
    if (top > 0) rect = {top, rect.left, top + outerRows - 1, rect.right};
    if (left > 0) rect = {rect.top, left, rect.bottom, left + outerColumns - 1};

    const HiddenCursor hidden;
    Window window(windowIn(setup.look, rect, setup.title, setup.help));
    const int visible = std::max(1, window.rows() - ownButtonRows);
    const int width = window.columns();

    std::size_t selected = setup.defaultItem < count ? setup.defaultItem : 0;
    std::size_t first = 0;
    bool onButtons = false;

    auto draw = [&] {
        if (selected < first) first = selected;
        if (selected >= first + static_cast<std::size_t>(visible))
            first = selected - static_cast<std::size_t>(visible) + 1;
        for (int row = 1; row <= visible; ++row) {
            const std::size_t i = first + static_cast<std::size_t>(row - 1);
            window.clearRow(row);
            if (i >= count) continue;
            const bool bar = i == selected;
            const std::uint8_t colour = bar ? setup.look.bar : setup.look.colour;
            const std::string mark = markOf(setup.kind, marks != nullptr && (*marks)[i]);
            window.put(row, 2, mark + items[i].text);
            if (bar) window.paint(row, 1, width, colour);
            if (const std::size_t at = hotPlace(items[i]); at != std::string::npos) {
                const std::string_view text = items[i].text;
                const std::string_view hot =
                    text.substr(at, glyphAt(text.substr(at), codepage::screen()).length);
                window.put(row, 2 + static_cast<int>(mark.size()) + ui::width(text.substr(0, at)),
                           hot, bar ? setup.look.hotBar : setup.look.hot);
            }
        }
        // The signs that more items lie above or below.
        const Rect outer = window.rect(), inner = window.inner();
        const bool above = first > 0, below = first + static_cast<std::size_t>(visible) < count;
        if (!setup.buttons.empty()) {
            if (setup.buttonArea)
                buttonRow.draw(*setup.buttonArea, setup.look, onButtons);
            else
                buttonRow.draw(window, window.rows(), setup.look, onButtons);
        }
        if (framed != 0) {
            const char line = frameHorizontal(setup.look.frame);
            if (outer.right - outer.left >= 2) {
                PUTTEXT(std::string(1, above ? arrowUp : line), static_cast<i16>(outer.top),
                        static_cast<i16>(outer.right - 1), setup.look.colour);
                PUTTEXT(std::string(1, below ? arrowDown : line), static_cast<i16>(outer.bottom),
                        static_cast<i16>(outer.right - 1), setup.look.colour);
            }
        } else {
            const int rightColumn = inner.right - inner.left + 1;
            if (above) window.put(1, rightColumn, std::string(1, arrowUp));
            if (below) window.put(visible, rightColumn, std::string(1, arrowDown));
        }
    };

    for (;;) {
        draw();
        const Key key = readKey();
        const auto page = static_cast<std::size_t>(visible);
        if (key == Key::Escape) return {selected, std::nullopt};
        if (!setup.buttons.empty() && (key == Key::Tab || key == Key::ShiftTab)) {
            // The focus goes round: the list, the first button, ..., the last, the list.
            const bool forward = key == Key::Tab;
            const std::size_t last = setup.buttons.size() - 1;
            if (!onButtons) {
                onButtons = true;
                buttonRow.selected = forward ? 0 : last;
            } else if (forward ? buttonRow.selected == last : buttonRow.selected == 0) {
                onButtons = false;
            } else {
                buttonRow.selected = forward ? buttonRow.selected + 1 : buttonRow.selected - 1;
            }
            continue;
        }
        if (onButtons) {
            if (key == Key::Enter || key == Key::Space) return {selected, buttonRow.selected};
            buttonRow.move(key);
            continue;
        }
        if (key == Key::Enter) return {selected, 0};
        if (key == Key::Up) {
            selected = selected > 0 ? selected - 1 : (setup.wrapAround ? count - 1 : 0);
        } else if (key == Key::Down) {
            selected = selected + 1 < count ? selected + 1 : (setup.wrapAround ? 0 : selected);
        } else if (key == Key::Home) {
            selected = 0;
        } else if (key == Key::End) {
            selected = count - 1;
        } else if (key == Key::PgUp) {
            selected = selected > page ? selected - page : 0;
        } else if (key == Key::PgDn) {
            selected = std::min(count - 1, selected + page);
        } else if (key == Key::Space && marks != nullptr) {
            if (setup.kind == ListKind::Radio) {
                std::fill(marks->begin(), marks->end(), false);
                (*marks)[selected] = true;
            } else {
                (*marks)[selected] = !(*marks)[selected];
            }
        } else if (key.isCharacter()) {
            const auto found = hotMatches(items, static_cast<char>(key.code()));
            if (found.size() == 1 && setup.kind == ListKind::Menu && setup.hotKeysPick)
                return {found.front(), 0};
            if (!found.empty()) {
                // The next item with this hot key after the bar, round to the first.
                const auto next = std::find_if(found.begin(), found.end(),
                                               [&](std::size_t i) { return i > selected; });
                selected = next != found.end() ? *next : found.front();
            }
        }
    }
}

} // namespace pctext::ui::detail
