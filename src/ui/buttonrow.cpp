// ButtonRow: the buttons of message boxes, lists, forms and the dialog command.
#include <algorithm>
#include <string>

#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"
#include "text.hpp"

namespace pctext::ui {

namespace {

// Draws labels as a centred row of button faces and moves the selection among them by key.
// Measuring and drawing share face() and this gap, so the centring agrees with what is drawn. The
// window form of draw() turns a row inside the window into a screen area and passes it on.
// handle() changes only the selection and reports an Outcome; it draws nothing.
constexpr int gap = 2;

std::string face(const std::string& label) {
    std::string f = "< "; // appended: GCC 12 at -O3 warns on "< " + string (-Wrestrict)
    return f.append(label).append(" >");
}

} // namespace

int ButtonRow::width() const {
    int columns = 0;
    for (const std::string& label : labels) columns += ui::width(face(label)) + gap;
    // The loop adds a gap after the last button too. "OK" and "Cancel" make 8 + 12 - 2 = 18; no
    // labels would give -2, hence the floor.
    return std::max(0, columns - gap);
}

void ButtonRow::draw(const Window& window, int row, const Look& look, bool focused) const {
    const Rect inner = window.inner();
    if (row < 1 || inner.top + row - 1 > inner.bottom) return;
    Look inWindow = look;
    inWindow.colour = window.colour();
    draw({inner.top + row - 1, inner.left, inner.top + row - 1, inner.right}, inWindow, focused);
}

void ButtonRow::draw(Rect area, const Look& look, bool focused) const {
    const int row = area.top;
    if (row < 1 || row > 25) return;
    area.left = std::max(area.left, 1);
    area.right = std::min(area.right, 80);
    const int room = area.right - area.left + 1;
    if (room < 1) return;
    // Clipped to the area: what would fall past its right side is not drawn.
    auto put = [&](int column, const std::string& text, std::uint8_t colour) {
        detail::write(row, column, text, colour, area.left, area.right);
    };
    put(area.left, std::string(static_cast<std::size_t>(room), ' '), look.colour);
    // A row 18 wide in a room of 40 starts 11 columns in. One too wide starts at the left edge and
    // loses its right end.
    int column = area.left + std::max(0, (room - width()) / 2);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const bool bar = focused && i == selected;
        const std::string f = face(labels[i]);
        put(column, f, bar ? look.bar : look.button);
        // Written over the face, two columns in to pass "< ".
        if (!labels[i].empty())
            put(column + 2,
                labels[i].substr(0, detail::glyphAt(labels[i], codepage::screen()).length),
                bar ? look.hotBar : look.hot);
        column += ui::width(f) + gap;
    }
}

bool ButtonRow::move(Key key) {
    if (key == Key::Left || key == Key::Up) {
        if (selected > 0) --selected;
    } else if (key == Key::Right || key == Key::Down) {
        if (selected + 1 < labels.size()) ++selected;
    } else {
        return false;
    }
    // True even at either end, so an arrow key there is used up without moving.
    return true;
}

Outcome ButtonRow::handle(Key key) {
    if (labels.empty()) return Outcome::ignored();
    if (move(key)) return Outcome::taken();
    if (key == Key::Enter || key == Key::Space) return Outcome::pressed(selected);
    // Unlike the arrows, Tab on the last button falls through to ignored, leaving the key to the
    // caller.
    if (key == Key::Tab && selected + 1 < labels.size()) {
        ++selected;
        return Outcome::taken();
    }
    if (key == Key::ShiftTab && selected > 0) {
        --selected;
        return Outcome::taken();
    }
    return Outcome::ignored();
}

} // namespace pctext::ui
