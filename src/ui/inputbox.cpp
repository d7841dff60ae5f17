// InputBox: a wrapped text above one field, in a window sized to them; with buttons, whiptail's
// input box.
#include <algorithm>
#include <string>

#include "cursor.hpp"
#include "field.hpp"
#include "list.hpp"
#include "pctext/console.hpp"
#include "pctext/ui.hpp"
#include "platform/platform.hpp"

namespace pctext::ui {

namespace {

// As the message box: text two columns in from the frame, the window (frame and shadow) in 78
// columns and 24 rows.
constexpr int padding = 2;
constexpr int widestLine = 78 - 2 - 2 * padding;
// Frame, blank, the text, blank, the field, blank, frame.
constexpr int mostLines = 24 - 6;
// whiptail's box: one blank column each side of the text, at most 15 lines of it.
constexpr int widestButtonLine = 78 - 2 - 2;
constexpr std::size_t mostButtonLines = 15;

// Where the box goes, its text's lines and the field's cells.
struct Layout {
    Rect rect;
    std::vector<std::string> lines;
    int shown = 0; // the field's cells
};

Layout layout(const InputBox& b) {
    Layout out;
    const int maxLength = std::clamp(b.field.maxLength, 1, 255);
    const int framed = b.look.frame == Frame::None ? 0 : 2;
    int rows = 0, columns = 0;
    if (b.buttons.empty()) {
        const int lineWidth = std::clamp(b.width > 0 ? b.width : 60, 1, widestLine);
        out.lines = wrap(b.text, lineWidth);
        if (static_cast<int>(out.lines.size()) > mostLines) out.lines.resize(mostLines);
        out.shown = std::clamp(b.field.width > 0 ? b.field.width : maxLength, 1, widestLine);
        int widest = std::max(out.shown, ui::width(b.title) + 2);
        widest = std::max(widest, ui::width(b.help) + 2);
        for (const std::string& line : out.lines) widest = std::max(widest, ui::width(line));
        rows = static_cast<int>(out.lines.size()) + 4 + framed;
        columns = widest + 2 * padding + framed;
    } else {
        const int boxColumns = b.columns > 0 ? std::clamp(b.columns, 7, 78) : 0;
        const int boxRows = b.rows > 0 ? std::min(b.rows, 24) : 0;
        const int textWidth =
            b.width > 0 ? std::clamp(b.width, 1, widestButtonLine)
                        : (boxColumns > 0 ? std::clamp(boxColumns - 4, 1, widestButtonLine)
                                          : widestButtonLine);
        if (!b.text.empty()) out.lines = wrap(b.text, textWidth);
        // More lines than the screen holds above the field are cut, and the cut is shown.
        if (out.lines.size() > mostButtonLines) {
            out.lines.resize(mostButtonLines);
            std::string& last = out.lines.back();
            last = std::string(ui::fit(last, std::max(0, textWidth - 3))) + "...";
        }
        out.shown =
            std::min(std::clamp(b.field.width > 0 ? b.field.width : maxLength, 1, widestButtonLine),
                     maxLength);
        int longest = 0;
        for (const std::string& l : out.lines) longest = std::max(longest, ui::width(l));
        const ButtonRow buttonRow{.labels = b.buttons};
        // The frame, the text's lines, a blank row, the field, a blank row, the buttons and a
        // blank row; wide enough for the title on its top edge and the buttons.
        rows = std::max(static_cast<int>(out.lines.size()) + 5 + framed, boxRows);
        const int inner = boxColumns > 0
                              ? std::max(boxColumns - framed, out.shown + 2)
                              : std::min(76, std::max({out.shown + 2, ui::width(b.title) + 4,
                                                       longest + 2, buttonRow.width() + 2}));
        columns = inner + framed;
    }
    out.rect = centred(rows, columns);
    const int across = out.rect.right - out.rect.left, down = out.rect.bottom - out.rect.top;
    if (b.field.row > 0 && b.field.column > 0) {
        // The field's place is given: the box around it. Cut to the screen first, as the
        // window is pulled into it anyway: no sum overflows.
        const int aboveField =
            static_cast<int>(out.lines.size()) + (b.buttons.empty() ? 2 : 1) + framed / 2;
        const int t = std::min(b.field.row, 25) - aboveField;
        const int l = std::min(b.field.column, 80) - (b.buttons.empty() ? padding : 1) - framed / 2;
        out.rect = {t, l, t + down, l + across};
    } else if (b.top > 0 && b.left > 0) {
        const int t = std::min(b.top, 25), l = std::min(b.left, 80);
        out.rect = {t, l, t + down, l + across};
    }
    return out;
}

} // namespace

Rect InputBox::box() const {
    return layout(*this).rect;
}

InputBoxState::InputBoxState(const InputBox& box)
    : field_(box.field), buttonRow_{.labels = box.buttons}, look_(box.look),
      escapeClears_(box.escapeClears) {
    detail::checkExitKeys(field_.exitKeys);
    const Layout at = layout(box);
    cursorWasVisible_ = console::cursorVisible();
    window_.emplace(detail::windowIn(look_, at.rect, box.title, box.help));
    const Rect inner = window_->inner();
    const int textRows = static_cast<int>(at.lines.size());
    const bool buttons = !buttonRow_.labels.empty();
    const int textRow = buttons ? 1 : 2, column = buttons ? 2 : padding + 1;
    for (int i = 0; i < textRows; ++i)
        window_->put(textRow + i, column, at.lines[static_cast<std::size_t>(i)]);
    const int maxLength = std::clamp(field_.maxLength, 1, 255);
    line_.emplace(LineEditOptions{.row = inner.top + textRow + textRows,
                                  .column = inner.left + column - 1,
                                  .width = std::min(at.shown, maxLength),
                                  .maxLength = maxLength,
                                  .text = field_.text,
                                  .allowed = field_.allowed,
                                  .masked = field_.masked,
                                  .colour = look_.field});
    buttonsAt_ = window_->rows() - 1;

    Dialog::Part field;
    field.draw = [this](bool focused) { line_->draw(focused); };
    field.handle = [this](Key key) { return handleField(key); };
    field.showsCursor = true;
    dialog_.add(std::move(field));
    if (!buttons) return;
    // As whiptail's: Left and Up from the first button go back to the field.
    Dialog::Part row;
    row.draw = [this](bool focused) { buttonRow_.draw(*window_, buttonsAt_, look_, focused); };
    row.handle = [this](Key key) {
        if ((key == Key::Left || key == Key::Up) && buttonRow_.selected == 0) {
            dialog_.focus(0);
            return Outcome::taken();
        }
        return buttonRow_.handle(key);
    };
    row.enter = [this](bool forward) {
        buttonRow_.selected = forward ? 0 : buttonRow_.labels.size() - 1;
    };
    dialog_.add(std::move(row));
}

InputBoxState::~InputBoxState() {
    detail::showCursor(cursorWasVisible_);
    window_.reset();
    if (field_.masked) platform::wipe(field_.text); // the initial text's copy
}

void InputBoxState::draw() const {
    dialog_.draw();
}

Outcome InputBoxState::end(Key key, std::optional<std::size_t> button) {
    key_ = key;
    button_ = button;
    ended_ = true;
    if (key == Key::Escape) return Outcome::cancelled();
    // Enter in the field stands for the first button, but is the field's: Accepted.
    if (!button || !onButtons()) return Outcome::accepted();
    return Outcome::pressed(*button);
}

Outcome InputBoxState::handleField(Key key) {
    if (buttonRow_.labels.empty()) {
        const detail::FieldKey k = detail::fieldKey(*line_, field_, true, key);
        if (k.ended) return end(*k.ended, std::nullopt);
        return k.taken ? Outcome::taken() : Outcome::ignored();
    }
    // Tab and Shift+Tab are the dialog's, which passes the focus round (the field, the buttons).
    if (key == Key::Tab || key == Key::ShiftTab) return Outcome::ignored();
    if (key == Key::Enter) return end(key, 0);
    if (key.isExtended() && detail::listed(field_.exitKeys, key)) {
        const bool start = key == Key::Left || key == Key::Home;
        const bool edge = start || key == Key::Right || key == Key::End;
        const bool atEdge = start ? line_->cursor() == 0 : line_->cursor() == line_->length();
        if (!edge || (field_.exitAtEdges && atEdge)) return end(key, std::nullopt);
    }
    if (key == Key::Down) {
        dialog_.focus(1);
        return Outcome::taken();
    }
    return line_->handle(key) ? Outcome::taken() : Outcome::ignored();
}

Outcome InputBoxState::handle(Key key) {
    if (ended_) return Outcome::ignored();
    if (key == Key::Escape) {
        if (!escapeClears_) return end(key, std::nullopt);
        if (!onButtons()) line_->clear();
        return Outcome::taken();
    }
    const Outcome o = dialog_.handle(key);
    if (ended_) return o;                                            // the field ended it
    if (o.kind == Outcome::Kind::Pressed) return end(key, o.button); // a button
    return o;
}

Edited InputBox::runEdited() const {
    InputBoxState state(*this);
    while (!state.ended()) {
        state.draw();
        state.handle(readKey());
    }
    if (field.masked) platform::wipeStackBelow(); // what the key reads left
    return state.result();
}

std::optional<std::string> InputBox::run() const {
    Edited r = runEdited();
    std::optional<std::string> value;
    if (r.key != Key::Escape && !(r.button && *r.button != 0)) value = std::move(r.text);
    if (field.masked) { // no copy of a masked value stays behind: what a move left too
        platform::wipe(r.text);
        platform::wipeStackBelow();
    }
    return value;
}

} // namespace pctext::ui
