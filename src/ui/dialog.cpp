// Dialog: widget states in one window, the focus passed among them with Tab.
#include <algorithm>

#include "pctext/console.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

// Shares one key loop among several widgets, of which one has the focus. Each widget becomes a
// Part of callbacks, and the order of adding is both the Tab order and the index that focus()
// takes. handle() offers a key to onKey first, then to the focused part, and falls back on its own
// Tab, Escape and Enter only when both ignore it. The widgets are captured by reference, so they
// must outlive the dialog.
Dialog& Dialog::add(Part part) {
    parts_.push_back(std::move(part));
    return *this;
}

Dialog& Dialog::add(ListState& list) {
    Part part;
    part.draw = [&list](bool focused) { list.draw(focused); };
    part.handle = [&list](Key key) { return list.handle(key); };
    return add(std::move(part));
}

Dialog& Dialog::add(LineEdit& field) {
    Part part;
    part.draw = [&field](bool focused) { field.draw(focused); };
    part.handle = [&field](Key key) {
        return field.handle(key) ? Outcome::taken() : Outcome::ignored();
    };
    part.showsCursor = true;
    return add(std::move(part));
}

Dialog& Dialog::add(TextViewState& view) {
    Part part;
    part.draw = [&view](bool focused) { view.draw(focused); };
    part.handle = [&view](Key key) { return view.handle(key); };
    return add(std::move(part));
}

namespace {

// A button row's part: coming forward it starts on its first button, coming back on its last.
Dialog::Part buttonPart(ButtonRow& buttons, std::function<void(bool)> draw) {
    Dialog::Part part;
    part.draw = std::move(draw);
    part.handle = [&buttons](Key key) { return buttons.handle(key); };
    part.enter = [&buttons](bool forward) {
        // Without labels the selection stays 0, since size() - 1 would wrap round to a huge index.
        buttons.selected = forward || buttons.labels.empty() ? 0 : buttons.labels.size() - 1;
    };
    return part;
}

} // namespace

// The area and look are copied into the part; the overload below keeps a reference to its window,
// which must therefore stay alive and in place.
Dialog& Dialog::add(ButtonRow& buttons, Rect area, const Look& look) {
    return add(buttonPart(
        buttons, [&buttons, area, look](bool focused) { buttons.draw(area, look, focused); }));
}

Dialog& Dialog::add(ButtonRow& buttons, const Window& window, int row, const Look& look) {
    return add(buttonPart(buttons, [&buttons, &window, row, look](bool focused) {
        buttons.draw(window, row, look, focused);
    }));
}

void Dialog::focus(std::size_t part) {
    if (part >= parts_.size()) return;
    focus_ = part;
    if (parts_[part].enter) parts_[part].enter(true);
}

void Dialog::draw() const {
    const bool cursors =
        std::any_of(parts_.begin(), parts_.end(), [](const Part& p) { return p.showsCursor; });
    // Hidden only when some part uses the cursor but the focused one does not; a dialog without
    // such parts leaves the cursor alone. A true `cursors` also means that parts_ is not empty.
    if (cursors && !parts_[focus_].showsCursor) console::locate(std::nullopt, std::nullopt, 0);
    // The focused part last: a field puts the cursor where it edits.
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (i != focus_) parts_[i].draw(false);
    if (focus_ < parts_.size()) parts_[focus_].draw(true);
}

Outcome Dialog::handle(Key key) {
    if (onKey) {
        if (const Outcome o = onKey(key); o.kind != Outcome::Kind::Ignored) return o;
    }
    if (focus_ < parts_.size()) {
        if (const Outcome o = parts_[focus_].handle(key); o.kind != Outcome::Kind::Ignored)
            return o;
    }
    if ((key == Key::Tab || key == Key::ShiftTab) && parts_.size() > 1) {
        const bool forward = key == Key::Tab;
        const std::size_t n = parts_.size();
        // Adding n - 1 steps back without going below zero: with 3 parts, from part 0, (0 + 3 - 1)
        // % 3 gives part 2.
        focus_ = forward ? (focus_ + 1) % n : (focus_ + n - 1) % n;
        if (parts_[focus_].enter) parts_[focus_].enter(forward);
        return Outcome::taken();
    }
    if (key == Key::Escape) return Outcome::cancelled();
    if (key == Key::Enter) return Outcome::accepted();
    return Outcome::ignored();
}

Outcome Dialog::run() {
    for (;;) {
        draw();
        if (const Outcome o = handle(readKey()); o.ends()) return o;
    }
}

} // namespace pctext::ui
