// TextView: a long text in a window, scrolled with the keys; its state, buttons and key hook.
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>

#include "list.hpp"
#include "pctext/ui.hpp"
#include "text.hpp"

namespace pctext::ui {

namespace {

// Appends a line to the buffer with tabs to the next multiple of eight columns (display cells).
void appendExpanded(std::string& buffer, std::string_view line) {
    const codepage::Page page = codepage::screen();
    std::size_t column = 0;
    while (!line.empty()) {
        const char ch = line.front();
        if (ch == '\t') {
            do buffer += ' ';
            while (++column % 8 != 0);
            line.remove_prefix(1);
        } else if (ch == '\r') {
            line.remove_prefix(1);
        } else if (static_cast<unsigned char>(ch) < 0x80) {
            buffer += ch;
            ++column;
            line.remove_prefix(1);
        } else {
            const detail::Glyph g = detail::glyphAt(line, page);
            buffer.append(line.substr(0, g.length));
            column += static_cast<std::size_t>(g.width);
            line.remove_prefix(g.length);
        }
    }
}

// The keys that scroll the text: the buttons of a text view's dialog take none of them.
bool scrollsAnywhere(Key key) {
    return key == Key::PgUp || key == Key::PgDn || key == Key::Home || key == Key::End;
}

} // namespace

std::optional<std::string> TextView::readFile(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Read in blocks up to one byte past the limit: an endless file ends here too.
    std::string all;
    char block[65536];
    while (all.size() <= limit) {
        const std::size_t want = std::min(sizeof block, limit + 1 - all.size());
        in.read(block, static_cast<std::streamsize>(want));
        all.append(block, static_cast<std::size_t>(in.gcount()));
        if (static_cast<std::size_t>(in.gcount()) < want) break;
    }
    if (in.bad()) return std::nullopt;
    if (all.size() > limit) {
        errno = EFBIG;
        return std::nullopt;
    }
    return all;
}

TextViewState::TextViewState(const TextView& options)
    : window_(detail::windowIn(options.look, options.rect, options.title, {})),
      help_(options.help) {
    // A blank row and the buttons' row below the text, where the window has room for them.
    const int buttonRows = !options.buttons.empty() && window_.rows() >= 3 ? 2 : 0;
    rows_ = std::max(1, window_.rows() - buttonRows);
    columns_ = std::max(1, window_.columns() - 2); // a blank column each side

    // Every line (or piece of a wrapped line) a span of one buffer, so that memory stays
    // proportional to the text however many lines it has.
    std::string_view text = options.text;
    buffer_.reserve(text.size());
    std::string line;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (options.wrap) {
            line.clear();
            appendExpanded(line, text.substr(start, end - start));
            detail::wrapLine(line, columns_, [&](std::string_view piece) {
                lines_.push_back({buffer_.size(), piece.size()});
                buffer_.append(piece);
            });
        } else {
            const std::size_t first = buffer_.size();
            appendExpanded(buffer_, text.substr(start, end - start));
            lines_.push_back({first, buffer_.size() - first});
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    const std::string_view all = buffer_;
    for (const Line& l : lines_)
        widest_ =
            std::max(widest_, static_cast<std::size_t>(ui::width(all.substr(l.start, l.length))));
}

void TextViewState::draw(bool) const {
    const std::string_view all = buffer_;
    for (int r = 1; r <= rows_; ++r) {
        window_.clearRow(r);
        const std::size_t i = top_ + static_cast<std::size_t>(r - 1);
        if (i >= lines_.size()) continue;
        // Shifted `left` cells, between the blank columns each side.
        const Rect inner = window_.inner();
        detail::write(inner.top + r - 1,
                      std::int64_t{inner.left} + 1 - static_cast<std::int64_t>(left_),
                      all.substr(lines_[i].start, lines_[i].length), window_.colour(),
                      inner.left + 1, inner.left + columns_);
    }
    const std::size_t shownTo = std::min(lines_.size(), top_ + static_cast<std::size_t>(rows_));
    std::string position = std::to_string(top_ + 1) + "-" + std::to_string(shownTo) + " of " +
                           std::to_string(lines_.size());
    if (!help_.empty()) position.append("  ").append(help_);
    window_.setHelp(position);
}

Outcome TextViewState::handle(Key key) {
    const std::size_t page = static_cast<std::size_t>(rows_);
    const std::size_t lastTop = lines_.size() - std::min(lines_.size(), page);
    const std::size_t lastLeft = widest_ - std::min(widest_, static_cast<std::size_t>(columns_));
    if (key == Key::Enter) return Outcome::accepted();
    if (key == Key::Escape) return Outcome::cancelled();
    if (key == Key::Up)
        top_ -= std::min<std::size_t>(top_, 1);
    else if (key == Key::Down)
        top_ = std::min(lastTop, top_ + 1);
    else if (key == Key::PgUp)
        top_ -= std::min(top_, page);
    else if (key == Key::PgDn)
        top_ = std::min(lastTop, top_ + page);
    else if (key == Key::Home)
        top_ = 0, left_ = 0;
    else if (key == Key::End)
        top_ = lastTop;
    else if (key == Key::Left)
        left_ -= std::min<std::size_t>(left_, 1);
    else if (key == Key::Right)
        left_ = std::min(lastLeft, left_ + 1);
    else
        return Outcome::ignored();
    return Outcome::taken();
}

std::optional<std::size_t> TextView::runPressed() const {
    const detail::HiddenCursor hidden;
    TextViewState view(*this);
    ButtonRow row{.labels = buttons};
    Dialog dialog;
    dialog.add(view);
    // Only where the window kept rows for them.
    if (!buttons.empty() && view.window().rows() >= 3)
        dialog.add(row, view.window(), view.buttonRow(), look);
    dialog.onKey = [this, &view, &dialog](Key key) {
        if (onKey) {
            if (const Outcome o = onKey(key); o.kind != Outcome::Kind::Ignored) return o;
        }
        if (dialog.focus() != 0 && scrollsAnywhere(key)) return view.handle(key);
        return Outcome::ignored();
    };
    const Outcome end = dialog.run();
    if (end.kind == Outcome::Kind::Pressed) return end.button;
    if (end.kind == Outcome::Kind::Accepted) return 0; // Enter in the text: the first button
    return std::nullopt;
}

Key TextView::run() const {
    return runPressed() == std::size_t{0} ? Key::Enter : Key::Escape;
}

} // namespace pctext::ui
