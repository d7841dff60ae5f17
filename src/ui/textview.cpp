// TextView: a long text in a window, scrolled with the keys.
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <string>

#include "list.hpp"
#include "pctext/ui.hpp"
#include "text.hpp"

namespace pctext::ui {

namespace {

// The text as laid out: every line (or piece of a wrapped line) a span of one buffer, so that
// memory stays proportional to the text however many lines it has.
struct Layout {
    std::string buffer; // the lines one after the other, tabs expanded, carriage returns gone
    struct Span {
        std::size_t start, length;
    };
    std::vector<Span> lines;
    std::string_view line(std::size_t i) const {
        return std::string_view(buffer).substr(lines[i].start, lines[i].length);
    }
};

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

Layout layOut(std::string_view text, bool wrapped, int width) {
    Layout layout;
    layout.buffer.reserve(text.size());
    std::string line;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (wrapped) {
            line.clear();
            appendExpanded(line, text.substr(start, end - start));
            detail::wrapLine(line, width, [&](std::string_view piece) {
                layout.lines.push_back({layout.buffer.size(), piece.size()});
                layout.buffer.append(piece);
            });
        } else {
            const std::size_t first = layout.buffer.size();
            appendExpanded(layout.buffer, text.substr(start, end - start));
            layout.lines.push_back({first, layout.buffer.size() - first});
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    return layout;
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

Key TextView::run() const {
    const detail::HiddenCursor hidden;
    Window window(detail::windowIn(look, rect, title, {}));
    const int rows = std::max(1, window.rows());
    const int columns = std::max(1, window.columns() - 2); // a blank column each side
    const Layout layout = layOut(text, wrap, columns);
    // Counted in int for the window's arithmetic: a text of more lines shows the first of them.
    const int count = static_cast<int>(
        std::min<std::size_t>(layout.lines.size(), std::numeric_limits<int>::max()));
    const int lastTop = std::max(0, count - rows);
    std::size_t widest = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
        widest = std::max(widest, static_cast<std::size_t>(ui::width(layout.line(i))));
    const int lastLeft = static_cast<int>(
        std::min<std::size_t>(widest - std::min(widest, static_cast<std::size_t>(columns)),
                              std::numeric_limits<int>::max()));
    int top = 0, left = 0;

    for (;;) {
        for (int r = 1; r <= rows; ++r) {
            window.clearRow(r);
            const int i = top + r - 1;
            if (i >= count) continue;
            // Shifted `left` cells, between the blank columns each side.
            const Rect inner = window.inner();
            detail::write(inner.top + r - 1, std::int64_t{inner.left} + 1 - left,
                          layout.line(static_cast<std::size_t>(i)), window.colour(), inner.left + 1,
                          inner.left + columns);
        }
        const int shownTo = std::min(count, top + rows);
        window.setHelp(std::to_string(top + 1) + "-" + std::to_string(shownTo) + " of " +
                       std::to_string(count));
        const Key key = readKey();
        if (key == Key::Escape || key == Key::Enter) return key;
        if (key == Key::Up)
            top = std::max(0, top - 1);
        else if (key == Key::Down)
            top = std::min(lastTop, top + 1);
        else if (key == Key::PgUp)
            top = std::max(0, top - rows);
        else if (key == Key::PgDn)
            top = std::min(lastTop, top + rows);
        else if (key == Key::Home)
            top = 0, left = 0;
        else if (key == Key::End)
            top = lastTop;
        else if (key == Key::Left)
            left = std::max(0, left - 1);
        else if (key == Key::Right)
            left = std::min(lastLeft, left + 1);
    }
}

} // namespace pctext::ui
