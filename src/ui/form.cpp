// Form: labelled fields in a window, with Tab order, validation and an accept key.
#include <algorithm>
#include <string>

#include "list.hpp"
#include "pctext/codepage.hpp"
#include "pctext/console.hpp"
#include "pctext/cp437.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

namespace {

int shownWidth(const Field& f) {
    const int maxLength = std::clamp(f.maxLength, 1, 255);
    return f.width > 0 ? std::min(f.width, maxLength) : maxLength;
}

} // namespace

std::string Form::defaultHelp(Key accept) {
    return "Tab next  Shift+Tab back  " + accept.name() + " accept  Esc cancel";
}

Form::Result Form::run() const {
    Result result{{}, Form::Ended::Cancelled};
    for (const FormField& f : fields) result.values.push_back(f.field.text);
    if (fields.empty()) return result; // nothing to fill in: no window, no wait

    std::size_t labelWidth = 0;
    int widest = 0;
    for (const FormField& f : fields) {
        labelWidth = std::max(labelWidth, static_cast<std::size_t>(ui::width(f.label)));
        widest = std::max(widest, shownWidth(f.field));
    }
    ButtonRow buttonRow{.labels = buttons};
    const int buttonRows = buttons.empty() ? 0 : 2; // a blank row, then the buttons
    const std::string helpLine = help.empty() ? defaultHelp(accept) : help;
    const int framed = look.frame == Frame::None ? 0 : 2;
    // Two blank columns each side, two between labels and fields, one for the cursor after a full
    // field; a blank row above and below the fields.
    const int columns =
        std::max({2 + static_cast<int>(labelWidth) + 2 + widest + 1 + 2,
                  std::max(ui::width(title), ui::width(helpLine)) + 4, buttonRow.width() + 4}) +
        framed;
    const int rows = static_cast<int>(fields.size()) + 2 + buttonRows + framed;

    const detail::HiddenCursor hidden;
    Window window(detail::windowIn(look, centred(rows, columns), title, helpLine));
    const Rect inner = window.inner();
    const int fieldColumn = inner.left + 2 + static_cast<int>(labelWidth) + 2;
    const int room = inner.right - fieldColumn; // the last column is the cursor's
    const int shownFields =
        std::min(static_cast<int>(fields.size()), window.rows() - 2 - buttonRows);
    if (shownFields < 1 || room < 1) return result;
    std::vector<LineEdit> lines;
    for (int i = 0; i < shownFields; ++i) {
        const Field& f = fields[static_cast<std::size_t>(i)].field;
        window.put(i + 2, 3, fields[static_cast<std::size_t>(i)].label, look.hot);
        lines.emplace_back(LineEditOptions{.row = inner.top + 1 + i,
                                           .column = fieldColumn,
                                           .width = std::min(shownWidth(f), room),
                                           .maxLength = std::clamp(f.maxLength, 1, 255),
                                           .text = f.text,
                                           .allowed = f.allowed,
                                           .masked = f.masked,
                                           .colour = f.colour});
        lines.back().draw(false);
    }
    const int buttonsAt = window.rows();
    auto values = [&] {
        for (std::size_t i = 0; i < lines.size(); ++i) result.values[i] = lines[i].text();
    };

    // The field's refusal of its value, if it has one.
    auto refusal = [&](std::size_t i) -> std::optional<std::string> {
        if (!fields[i].validate) return std::nullopt;
        return fields[i].validate(lines[i].text());
    };
    bool showingRefusal = false;
    // In the help line when it fits there (with a blank each side); else as a message prompt.
    const int helpRoom = window.rect().right - window.rect().left - 3;
    auto refuse = [&](const std::string& message) {
        if (ui::width(message) + 2 <= helpRoom) {
            window.setHelp(message);
            showingRefusal = true;
        } else {
            // MESSAGE is a routine: it shows the page's bytes.
            MESSAGE(
                codepage::fromUtf8(codepage::screen(), message, static_cast<char>(cp437::standIn)),
                look.refusal);
        }
    };

    const std::size_t count = lines.size();
    std::size_t current = 0;
    bool onButtons = false;
    // Accepting: every field's value is checked; the first refused one takes the editing.
    auto tryAccept = [&]() -> bool {
        std::size_t i = 0;
        while (i < count && !refusal(i)) ++i;
        if (i == count) return true;
        refuse(*refusal(i));
        current = i;
        onButtons = false;
        return false;
    };
    for (;;) {
        if (!buttons.empty()) buttonRow.draw(window, buttonsAt, look, onButtons);
        if (onButtons) {
            console::locate(std::nullopt, std::nullopt, 0);
            const Key key = readKey();
            if (key == Key::Escape) break;
            if (key == Key::Enter || key == Key::Space || key == accept) {
                const std::size_t pressed = key == accept ? 0 : buttonRow.selected;
                if (pressed != 0) {
                    result.button = pressed;
                    break;
                }
                if (tryAccept()) {
                    result.ended = Form::Ended::Accepted;
                    result.button = 0;
                    break;
                }
            } else if (key == Key::Tab) {
                if (buttonRow.selected + 1 < buttons.size()) {
                    ++buttonRow.selected;
                } else {
                    onButtons = false;
                    current = 0;
                }
            } else if (key == Key::ShiftTab) {
                if (buttonRow.selected > 0) {
                    --buttonRow.selected;
                } else {
                    onButtons = false;
                    current = count - 1;
                }
            } else {
                buttonRow.move(key);
            }
            continue;
        }

        LineEdit& line = lines[current];
        line.draw(true);
        const Key key = readKey();
        if (key == Key::Escape) break;
        if (line.handle(key)) continue;
        const bool forward = key == Key::Enter || key == Key::Tab || key == Key::Down;
        const bool back = key == Key::Up || key == Key::ShiftTab;
        if (!forward && !back && key != accept) continue;
        line.draw(false);

        if (const auto refused = refusal(current)) {
            refuse(*refused);
            continue;
        }
        if (showingRefusal) {
            window.setHelp(helpLine);
            showingRefusal = false;
        }
        if (key == accept) {
            if (tryAccept()) {
                result.ended = Form::Ended::Accepted;
                break;
            }
        } else if (back) {
            if (current == 0 && !buttons.empty()) {
                onButtons = true;
                buttonRow.selected = buttons.size() - 1;
            } else {
                current = current == 0 ? count - 1 : current - 1;
            }
        } else if (current + 1 == count && !buttons.empty()) {
            onButtons = true;
            buttonRow.selected = 0;
        } else {
            current = current + 1 == count ? 0 : current + 1;
        }
    }
    values();
    return result;
}

} // namespace pctext::ui
