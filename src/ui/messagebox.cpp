// MessageBox: a wrapped text and a row of buttons in a centred window sized to it.
#include <algorithm>
#include <string>

#include "list.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

namespace {

// Text lines sit two columns in from the frame; the window (frame and shadow included) fits 78.
constexpr int padding = 2;
constexpr int widestLine = 78 - 2 - 2 * padding;
// Frame, blank row, the text, blank row, the buttons, frame: within 24 rows.
constexpr int mostLines = 24 - 5;

} // namespace

std::vector<std::string> labels(Buttons buttons) {
    switch (buttons) {
    case Buttons::OkCancel:
        return {"OK", "Cancel"};
    case Buttons::YesNo:
        return {"Yes", "No"};
    case Buttons::Ok:
        break;
    }
    return {"OK"};
}

std::optional<std::size_t> MessageBox::run() const {
    const std::vector<std::string> shown = buttons.empty() ? labels(Buttons::Ok) : buttons;
    const int framed = look.frame == Frame::None ? 0 : 2;
    ButtonRow buttonRow{.labels = shown,
                        .selected = defaultButton < shown.size() ? defaultButton : 0};
    // A size given is the box's, frame included, as whiptail takes it: one blank column each
    // side of the text, and room for the buttons at least.
    const int pad = columns > 0 ? 1 : padding;
    const int boxColumns =
        columns > 0 ? std::clamp(columns, buttonRow.width() + 2 + framed, 78) : 0;
    const int boxRows = rows > 0 ? std::clamp(rows, 4 + framed, 24) : 0;
    const int lineWidth = boxColumns > 0 ? std::max(1, boxColumns - framed - 2 * pad)
                                         : std::clamp(width > 0 ? width : 70, 1, widestLine);
    std::vector<std::string> lines = wrap(text, lineWidth);
    const int most = boxRows > 0 ? boxRows - framed - 3 : mostLines;
    if (static_cast<int>(lines.size()) > most) lines.resize(static_cast<std::size_t>(most));

    int widest = buttonRow.width();
    for (const std::string& line : lines) widest = std::max(widest, ui::width(line));
    widest = std::max(widest, ui::width(title) + 2);
    const int wanted = boxRows > 0 ? boxRows : static_cast<int>(lines.size()) + 3 + framed;
    const int across = boxColumns > 0 ? boxColumns : widest + 2 * padding + framed;

    const detail::HiddenCursor hidden;
    Rect rect = centred(wanted, across);
    if (top > 0 && left > 0) {
        // Cut to the screen first, as the window is pulled into it anyway: no sum overflows.
        const int t = std::min(top, 25), l = std::min(left, 80);
        rect = {t, l, t + rect.bottom - rect.top, l + rect.right - rect.left};
    }
    Window window(detail::windowIn(look, rect, title, {}));
    for (std::size_t i = 0; i < lines.size(); ++i)
        window.put(static_cast<int>(i) + 2, pad + 1, lines[i]);

    std::vector<MenuItem> hot; // the buttons' hot keys, as a menu's
    for (const std::string& label : shown) hot.push_back({label, label.empty() ? '\0' : label[0]});
    std::size_t& selected = buttonRow.selected;
    const int row = boxRows > 0 ? window.rows() : static_cast<int>(lines.size()) + 3;

    for (;;) {
        buttonRow.draw(window, row, look, true);
        const Key key = readKey();
        if (key == Key::Escape) return std::nullopt;
        if (key == Key::Enter || key == Key::Space) return selected;
        if (buttonRow.move(key)) continue;
        if (key == Key::ShiftTab) {
            selected = selected == 0 ? shown.size() - 1 : selected - 1;
        } else if (key == Key::Tab) {
            selected = selected + 1 == shown.size() ? 0 : selected + 1;
        } else if (key.isCharacter()) {
            const auto found = detail::hotMatches(hot, static_cast<char>(key.code()));
            if (found.size() == 1) return found.front();
            if (!found.empty()) {
                const auto next = std::find_if(found.begin(), found.end(),
                                               [&](std::size_t i) { return i > selected; });
                selected = next != found.end() ? *next : found.front();
            }
        }
    }
}

std::optional<std::size_t> messageBox(std::string_view text, Buttons buttons,
                                      std::string_view title) {
    return MessageBox{
        .text = std::string(text), .title = std::string(title), .buttons = labels(buttons)}
        .run();
}

} // namespace pctext::ui
