// InputBox: a wrapped text above one field, in a centred window sized to them.
#include <algorithm>
#include <string>

#include "list.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

namespace {

// As the message box: text two columns in from the frame, the window (frame and shadow) in 78
// columns and 24 rows.
constexpr int padding = 2;
constexpr int widestLine = 78 - 2 - 2 * padding;
// Frame, blank, the text, blank, the field, blank, frame.
constexpr int mostLines = 24 - 6;

} // namespace

std::optional<std::string> InputBox::run() const {
    const int lineWidth = std::clamp(width > 0 ? width : 60, 1, widestLine);
    std::vector<std::string> lines = wrap(text, lineWidth);
    if (static_cast<int>(lines.size()) > mostLines) lines.resize(mostLines);
    const int maxLength = std::clamp(field.maxLength, 1, 255);
    const int shown = std::clamp(field.width > 0 ? field.width : maxLength, 1, widestLine);

    int widest = std::max(shown, ui::width(title) + 2);
    widest = std::max(widest, ui::width(help) + 2);
    for (const std::string& line : lines) widest = std::max(widest, ui::width(line));
    const int framed = look.frame == Frame::None ? 0 : 2;
    const int rows = static_cast<int>(lines.size()) + 4 + framed;
    const int columns = widest + 2 * padding + framed;

    Window window(detail::windowIn(look, centred(rows, columns), title, help));
    for (std::size_t i = 0; i < lines.size(); ++i)
        window.put(static_cast<int>(i) + 2, padding + 1, lines[i]);

    Field edited = field;
    edited.row = window.inner().top + static_cast<int>(lines.size()) + 2;
    edited.column = window.inner().left + padding;
    edited.width = shown;
    edited.colour = look.field;
    edited.exitKeys.push_back(Key::Escape);
    const Edited result = edit(edited);
    if (result.key == Key::Escape) return std::nullopt;
    return result.text;
}

} // namespace pctext::ui
