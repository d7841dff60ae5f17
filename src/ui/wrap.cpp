// Word wrapping for the message box and the text view.
#include <algorithm>

#include "pctext/ui.hpp"

namespace pctext::ui {

// Breaks text greedily into lines of at most width bytes: the outer loop takes one newline-ended
// paragraph at a time, the inner one joins words with single blanks until the next would not fit,
// and a width below 1 counts as 1.
std::vector<std::string> wrap(std::string_view text, int width) {
    const auto w = static_cast<std::size_t>(std::max(width, 1));
    // One final newline is dropped, not more: "a\n" gives one line, "a\n\n" gives "a" and an empty
    // line.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        for (;;) {
            while (at < paragraph.size() && (paragraph[at] == ' ' || paragraph[at] == '\t')) ++at;
            if (at >= paragraph.size()) break;
            std::size_t stop = at;
            while (stop < paragraph.size() && paragraph[stop] != ' ' && paragraph[stop] != '\t')
                ++stop;
            std::string_view word = paragraph.substr(at, stop - at);
            at = stop;
            if (!line.empty() && line.size() + 1 + word.size() <= w) {
                line += ' ';
                line += word;
                continue;
            }
            if (!line.empty()) lines.push_back(std::move(line));
            line.clear();
            // A word longer than a line is cut into pieces of the line's width.
            while (word.size() > w) {
                lines.emplace_back(word.substr(0, w));
                word.remove_prefix(w);
            }
            line = word;
        }
        // Pushed even when empty, so a blank paragraph keeps its row and an empty text gives one
        // empty line.
        lines.push_back(std::move(line));
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

} // namespace pctext::ui
