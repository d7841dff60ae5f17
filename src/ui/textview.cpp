// TextView: a long text in a window, scrolled with the keys.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "list.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

namespace {

// Tabs to the next multiple of eight columns.
std::string expanded(std::string_view line) {
    std::string out;
    for (char ch : line) {
        if (ch == '\t') {
            do out += ' ';
            while (out.size() % 8 != 0);
        } else if (ch != '\r') {
            out += ch;
        }
    }
    return out;
}

std::vector<std::string> layOut(std::string_view text, bool wrapped, int width) {
    std::vector<std::string> lines;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = expanded(text.substr(start, end - start));
        if (wrapped) {
            for (std::string& piece : ui::wrap(line, width)) lines.push_back(std::move(piece));
        } else {
            lines.push_back(line);
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

} // namespace

std::optional<std::string> TextView::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

Key TextView::run() const {
    const detail::HiddenCursor hidden;
    Window window(detail::windowIn(look, rect, title, {}));
    const int rows = std::max(1, window.rows());
    const int columns = std::max(1, window.columns() - 2); // a blank column each side
    const std::vector<std::string> lines = layOut(text, wrap, columns);
    const int count = static_cast<int>(lines.size());
    const int lastTop = std::max(0, count - rows);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, static_cast<int>(line.size()));
    const int lastLeft = std::max(0, widest - columns);
    int top = 0, left = 0;

    for (;;) {
        for (int r = 1; r <= rows; ++r) {
            window.clearRow(r);
            const int i = top + r - 1;
            if (i >= count) continue;
            const std::string& line = lines[static_cast<std::size_t>(i)];
            if (static_cast<int>(line.size()) > left)
                window.put(r, 2,
                           std::string_view(line).substr(static_cast<std::size_t>(left),
                                                         static_cast<std::size_t>(columns)));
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
