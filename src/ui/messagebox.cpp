// MessageBox: a wrapped text and a row of buttons in a centred window sized to it.
#include <algorithm>
#include <string>

#include "cursor.hpp"
#include "list.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

namespace {

// Text lines sit two columns in from the frame; the window (frame and shadow included) fits 78.
constexpr int padding = 2;
// This comes to 72 columns of text.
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
    // Reached for Ok, and also for a value outside the enumeration, so the caller gets at least
    // one button.
    return {"OK"};
}

MessageBoxState::MessageBoxState(const MessageBox& box) : look_(box.look) {
    const std::vector<std::string> shown = box.buttons.empty() ? labels(Buttons::Ok) : box.buttons;
    const int framed = look_.frame == Frame::None ? 0 : 2;
    buttonRow_ = {.labels = shown,
                  .selected = box.defaultButton < shown.size() ? box.defaultButton : 0};
    // A size given is the box's, frame included, as whiptail takes it: one blank column each
    // side of the text, and room for the buttons at least.
    const int pad = box.columns > 0 ? 1 : padding;
    const int boxColumns =
        box.columns > 0 ? std::clamp(box.columns, buttonRow_.width() + 2 + framed, 78) : 0;
    const int boxRows = box.rows > 0 ? std::clamp(box.rows, 4 + framed, 24) : 0;
    const int lineWidth = boxColumns > 0
                              ? std::max(1, boxColumns - framed - 2 * pad)
                              : std::clamp(box.width > 0 ? box.width : 70, 1, widestLine);
    std::vector<std::string> lines = wrap(box.text, lineWidth);
    const int most = boxRows > 0 ? boxRows - framed - 3 : mostLines;
    if (static_cast<int>(lines.size()) > most) lines.resize(static_cast<std::size_t>(most));

    int widest = buttonRow_.width();
    for (const std::string& line : lines) widest = std::max(widest, ui::width(line));
    widest = std::max(widest, ui::width(box.title) + 2);
    const int wanted = boxRows > 0 ? boxRows : static_cast<int>(lines.size()) + 3 + framed;
    const int across = boxColumns > 0 ? boxColumns : widest + 2 * padding + framed;

    Rect rect = centred(wanted, across);
    if (box.top > 0 && box.left > 0) {
        // Cut to the screen first, as the window is pulled into it anyway: no sum overflows.
        const int t = std::min(box.top, 25), l = std::min(box.left, 80);
        rect = {t, l, t + rect.bottom - rect.top, l + rect.right - rect.left};
    }
    cursorWasVisible_ = detail::hideCursor();
    window_.emplace(detail::windowIn(look_, rect, box.title, {}));
    for (std::size_t i = 0; i < lines.size(); ++i)
        window_->put(static_cast<int>(i) + 2, pad + 1, lines[i]);
    for (const std::string& label : shown) hot_.push_back({label, label.empty() ? '\0' : label[0]});
    row_ = boxRows > 0 ? window_->rows() : static_cast<int>(lines.size()) + 3;
}

MessageBoxState::~MessageBoxState() {
    window_.reset();
    detail::showCursor(cursorWasVisible_);
}

void MessageBoxState::draw() const {
    buttonRow_.draw(*window_, row_, look_, true);
}

Outcome MessageBoxState::handle(Key key) {
    if (ended_) return Outcome::ignored();
    std::size_t& selected = buttonRow_.selected;
    const std::size_t count = buttonRow_.labels.size();
    auto press = [&](std::optional<std::size_t> button) {
        pressed_ = button;
        ended_ = true;
        return button ? Outcome::pressed(*button) : Outcome::cancelled();
    };
    if (key == Key::Escape) return press(std::nullopt);
    if (key == Key::Enter || key == Key::Space) return press(selected);
    if (buttonRow_.move(key)) return Outcome::taken();
    if (key == Key::ShiftTab) {
        selected = selected == 0 ? count - 1 : selected - 1;
        return Outcome::taken();
    }
    if (key == Key::Tab) {
        selected = selected + 1 == count ? 0 : selected + 1;
        return Outcome::taken();
    }
    if (!key.isCharacter()) return Outcome::ignored();
    const auto found = detail::hotMatches(hot_, static_cast<char>(key.code()));
    if (found.size() == 1) return press(found.front());
    if (found.empty()) return Outcome::ignored();
    const auto next =
        std::find_if(found.begin(), found.end(), [&](std::size_t i) { return i > selected; });
    selected = next != found.end() ? *next : found.front();
    return Outcome::taken();
}

std::optional<std::size_t> MessageBox::run() const {
    MessageBoxState state(*this);
    while (!state.ended()) {
        state.draw();
        state.handle(readKey());
    }
    return state.result();
}

// Apart from text, title and buttons, the box keeps the defaults of MessageBox.
std::optional<std::size_t> messageBox(std::string_view text, Buttons buttons,
                                      std::string_view title) {
    return MessageBox{
        .text = std::string(text), .title = std::string(title), .buttons = labels(buttons)}
        .run();
}

} // namespace pctext::ui
