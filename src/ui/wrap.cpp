// Word wrapping, as whiptail wraps: for the message boxes, the dialogs and the text view.
#include <algorithm>
#include <functional>

#include "list.hpp"
#include "text.hpp"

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
    const codepage::Page page = codepage::screen();
    while (!paragraph.empty()) {
        if (paragraph.front() != '\t') {
            const detail::Glyph g = detail::glyphAt(paragraph, page);
            out.append(paragraph.substr(0, g.length));
            column += static_cast<std::size_t>(g.width);
            paragraph.remove_prefix(g.length);
            continue;
        }
        paragraph.remove_prefix(1);
        if ((column & 8) != 0) {
            out += ' ';
        } else {
            out.append(8, ' ');
            column += 8;
        }
    }
    return out;
}

std::size_t cells(std::string_view text) {
    return static_cast<std::size_t>(ui::width(text));
}

// One line of the text (no line break in it) into lines of at most `w` cells, each handed to
// `emit` as it is made: a long line costs time in proportion to its length, and no more memory
// than its longest piece.
void wrapParagraph(std::string_view paragraph, std::size_t w,
                   const std::function<void(std::string_view)>& emit) {
    // The leading blanks are the first line's own (an indented list keeps its indent); after
    // that, a word goes on the line with the blanks before it when both fit, else it starts the
    // next line and those blanks are dropped.
    std::size_t at = paragraph.find_first_not_of(' ');
    if (at == std::string_view::npos) at = paragraph.size();
    std::string line(paragraph.substr(0, std::min(at, w)));
    std::size_t used = line.size(); // cells of `line`
    std::size_t gap = 0;            // blanks since the last word
    while (at < paragraph.size()) {
        const std::size_t stop = std::min(paragraph.find(' ', at), paragraph.size());
        std::string_view word = paragraph.substr(at, stop - at);
        const std::size_t next = std::min(paragraph.find_first_not_of(' ', stop), paragraph.size());
        std::size_t wordCells = cells(word);
        if (used + gap + wordCells <= w) {
            line.append(gap, ' ').append(word);
            used += gap + wordCells;
        } else {
            if (!line.empty()) emit(line);
            // A word longer than a line is cut into pieces of the line's width (a wide
            // character that would straddle the cut starts the next piece).
            while (wordCells > w) {
                std::size_t piece = detail::fittingLength(word, static_cast<int>(w));
                if (piece == 0) piece = detail::glyphAt(word, codepage::screen()).length;
                const std::size_t pieceCells = cells(word.substr(0, piece));
                emit(word.substr(0, piece));
                word.remove_prefix(piece);
                wordCells -= std::min(wordCells, pieceCells);
            }
            line.assign(word);
            used = wordCells;
        }
        gap = next - stop;
        at = next;
    }
    emit(line);
}

} // namespace

namespace detail {

void wrapLine(std::string_view line, int width, const std::function<void(std::string_view)>& emit) {
    wrapParagraph(tabsExpanded(line), static_cast<std::size_t>(std::max(width, 1)), emit);
}

} // namespace detail

std::vector<std::string> wrap(std::string_view text, int width) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::vector<std::string> lines;
    const auto keep = [&](std::string_view piece) { lines.emplace_back(piece); };
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        detail::wrapLine(text.substr(start, end - start), width, keep);
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

} // namespace pctext::ui
