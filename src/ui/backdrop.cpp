// The backdrop: a title row and a status line on the screen behind the widgets.
#include <algorithm>
#include <string>

#include "pctext/display.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

namespace {

constexpr int screenColumns = 80;

// Where the status line was last drawn (0: nowhere), so that a move blanks the old row, and the
// title the backdrop was drawn with.
int shownStatusRow = 0;
std::string shownTitle;

// A blank, then the text, cut to the row (in display cells) with the cut shown; line breaks as
// blanks.
std::string lineOf(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (c == '\n' || c == '\r') c = ' ';
    std::string line(1, ' '); // appended: GCC 12 at -O3 warns on " " + string (-Wrestrict)
    if (width(shown) > screenColumns - 1)
        line.append(fit(shown, screenColumns - 4)).append("...");
    else
        line.append(shown);
    line.append(static_cast<std::size_t>(std::max(0, screenColumns - width(line))), ' ');
    return line;
}

void fillRow(int row) {
    putText(row, 1, std::string(screenColumns, ' '), theme().backdrop);
}

} // namespace

int statusRow() {
    return std::clamp(display::terminalSize().rows, 24, 25);
}

void drawBackdrop(const Backdrop& backdrop) {
    const int bottom = statusRow();
    if (backdrop.fill)
        for (int row = 2; row <= 25; ++row)
            if (row != bottom) fillRow(row);
    shownTitle = backdrop.title;
    if (!shownTitle.empty())
        putText(1, 1, lineOf(shownTitle), theme().titleRow);
    else if (backdrop.fill)
        fillRow(1);
    shownStatusRow = 0;
    if (!backdrop.status.empty() || backdrop.fill) setStatus(backdrop.status);
}

void setStatus(std::string_view status) {
    const int row = statusRow();
    const bool up = shownStatusRow > row;
    // Down to row 25 the old row 24 is blanked; up to row 24 row 25 is left as it is: out of
    // a 24-row terminal's view, a store there would move the view down to it (and row 25 gets
    // the line again when the terminal grows).
    if (shownStatusRow != 0 && shownStatusRow < row) fillRow(shownStatusRow);
    if (status.empty()) {
        fillRow(row);
        shownStatusRow = 0;
    } else {
        putText(row, 1, lineOf(status), theme().statusRow);
        shownStatusRow = row;
    }
    // The terminal's view may show rows 2-25 after it shrank (it follows what was drawn last):
    // the title drawn again brings it back to rows 1-24.
    if (up && !shownTitle.empty()) putText(1, 1, lineOf(shownTitle), theme().titleRow);
}

} // namespace pctext::ui
