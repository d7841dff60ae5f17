// Form: labelled fields in a window, with Tab order, validation and an accept key.
#include <algorithm>
#include <string>

#include "list.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

namespace {

int shownWidth(const Field& f) {
    const int maxLength = std::clamp(f.maxLength, 1, 255);
    return f.width > 0 ? std::min(f.width, maxLength) : maxLength;
}

void drawField(const Field& f, const std::string& text, int row, int column, int room) {
    const int width = std::min(shownWidth(f), room);
    if (width < 1) return;
    std::string shown = f.masked ? std::string(text.size(), '\xFE') : text;
    shown.resize(static_cast<std::size_t>(width), ' ');
    PUTTEXT(shown, static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), f.colour);
}

} // namespace

std::string Form::defaultHelp(Key accept) {
    return "Tab next  Shift+Tab back  " + accept.name() + " accept  Esc cancel";
}

Form::Result Form::run() const {
    Result result{{}, Form::Ended::Cancelled};
    for (const FormField& f : fields)
        result.values.push_back(f.field.text.substr(
            0, static_cast<std::size_t>(std::clamp(f.field.maxLength, 1, 255))));
    if (fields.empty()) return result; // nothing to fill in: no window, no wait

    std::size_t labelWidth = 0;
    int widest = 0;
    for (const FormField& f : fields) {
        labelWidth = std::max(labelWidth, f.label.size());
        widest = std::max(widest, shownWidth(f.field));
    }
    const std::string helpLine = help.empty() ? defaultHelp(accept) : help;
    const int framed = look.frame == Frame::None ? 0 : 2;
    // Two blank columns each side, two between labels and fields, one for the cursor after a full
    // field; a blank row above and below the fields.
    const int columns = std::max(2 + static_cast<int>(labelWidth) + 2 + widest + 1 + 2,
                                 static_cast<int>(std::max(title.size(), helpLine.size())) + 4) +
                        framed;
    const int rows = static_cast<int>(fields.size()) + 2 + framed;

    const detail::HiddenCursor hidden;
    Window window(detail::windowIn(look, centred(rows, columns), title, helpLine));
    const Rect inner = window.inner();
    const int fieldColumn = inner.left + 2 + static_cast<int>(labelWidth) + 2;
    const int room = inner.right - fieldColumn; // the last column is the cursor's
    const int shownFields = std::min(static_cast<int>(fields.size()), window.rows() - 2);
    if (shownFields < 1 || room < 1) return result;
    for (int i = 0; i < shownFields; ++i) {
        const auto& f = fields[static_cast<std::size_t>(i)];
        window.put(i + 2, 3, f.label, look.hot);
        drawField(f.field, result.values[static_cast<std::size_t>(i)], inner.top + 1 + i,
                  fieldColumn, room);
    }

    // The first field (in order from `from`) whose value is refused, with the refusal.
    auto refusal = [&](std::size_t i) -> std::optional<std::string> {
        if (!fields[i].validate) return std::nullopt;
        return fields[i].validate(result.values[i]);
    };
    bool showingRefusal = false;
    // In the help line when it fits there (with a blank each side); else as a message prompt.
    const int helpRoom = window.rect().right - window.rect().left - 3;
    auto refuse = [&](const std::string& message) {
        if (static_cast<int>(message.size()) + 2 <= helpRoom) {
            window.setHelp(message);
            showingRefusal = true;
        } else {
            MESSAGE(std::string(message), look.refusal);
        }
    };

    const auto count = static_cast<std::size_t>(shownFields);
    std::size_t current = 0;
    for (;;) {
        const FormField& f = fields[current];
        Field field = f.field;
        field.row = inner.top + 1 + static_cast<int>(current);
        field.column = fieldColumn;
        field.width = std::min(shownWidth(f.field), room);
        field.text = result.values[current];
        field.exitKeys = {Key::Up, Key::Down, Key::ShiftTab, accept, Key::Escape};
        const Edited edited = edit(field);
        result.values[current] = edited.text;
        if (edited.key == Key::Escape) return result;

        if (const auto refused = refusal(current)) {
            refuse(*refused);
            continue;
        }
        if (showingRefusal) {
            window.setHelp(helpLine);
            showingRefusal = false;
        }
        if (edited.key == accept) {
            std::size_t i = 0;
            while (i < count && !refusal(i)) ++i;
            if (i == count) {
                result.ended = Form::Ended::Accepted;
                return result;
            }
            refuse(*refusal(i));
            current = i;
        } else if (edited.key == Key::Up || edited.key == Key::ShiftTab) {
            current = current == 0 ? count - 1 : current - 1;
        } else { // Enter, Tab, Down
            current = current + 1 == count ? 0 : current + 1;
        }
    }
}

} // namespace pctext::ui
