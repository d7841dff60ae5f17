// Word wrapping, as whiptail wraps: for the message boxes, the dialogs and the text view.
#include <algorithm>

#include "pctext/ui.hpp"

namespace pctext::ui {

namespace {

// A tab becomes 8 blanks where the line so far is 0-7, 16-23, ... columns long, counted from the
// start of the line before wrapping (whiptail's rule, seen side by side: not the usual tab
// stops). Where it is 8-15, 24-31, ... whiptail gives no blank and joins the words: one here.
std::string tabsExpanded(std::string_view paragraph) {
    std::string out;
    out.reserve(paragraph.size());
    std::size_t column = 0; // as whiptail counts, so that its 8-blank tabs fall where it has them
    for (const char ch : paragraph) {
        if (ch != '\t') {
            out += ch;
            ++column;
        } else if ((column & 8) != 0) {
            out += ' ';
        } else {
            out.append(8, ' ');
            column += 8;
        }
    }
    return out;
}

// One line of the text (no line break in it) into lines of at most `w` cells.
void wrapParagraph(std::string_view paragraph, std::size_t w, std::vector<std::string>& lines) {
    // The leading blanks are the first line's own (an indented list keeps its indent); after
    // that, a word goes on the line with the blanks before it when both fit, else it starts the
    // next line and those blanks are dropped.
    std::size_t at = paragraph.find_first_not_of(' ');
    if (at == std::string_view::npos) at = paragraph.size();
    std::string line(paragraph.substr(0, std::min(at, w)));
    std::size_t gap = 0; // blanks since the last word
    while (at < paragraph.size()) {
        const std::size_t stop = std::min(paragraph.find(' ', at), paragraph.size());
        std::string_view word = paragraph.substr(at, stop - at);
        const std::size_t next = std::min(paragraph.find_first_not_of(' ', stop), paragraph.size());
        if (line.size() + gap + word.size() <= w) {
            line.append(gap, ' ').append(word);
        } else {
            if (!line.empty()) lines.push_back(std::move(line));
            // A word longer than a line is cut into pieces of the line's width.
            while (word.size() > w) {
                lines.emplace_back(word.substr(0, w));
                word.remove_prefix(w);
            }
            line = word;
        }
        gap = next - stop;
        at = next;
    }
    lines.push_back(std::move(line));
}

} // namespace

std::vector<std::string> wrap(std::string_view text, int width) {
    const auto w = static_cast<std::size_t>(std::max(width, 1));
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        wrapParagraph(tabsExpanded(text.substr(start, end - start)), w, lines);
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

} // namespace pctext::ui
