// Gauge: a progress bar and a text in a window, updated by the host.
#include <algorithm>
#include <string>

#include "console/console.hpp"
#include "list.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"

namespace pctext::ui {

namespace {

int barWidth(const GaugeOptions& o) {
    return std::clamp(o.width > 0 ? o.width : 60, 4, 72);
}

} // namespace

Gauge::Layout Gauge::layout(const GaugeOptions& o) {
    const int framed = o.look.frame == Frame::None ? 0 : 2;
    Layout at{};
    int rows = 0, columns = 0;
    if (o.columns > 0) {
        // whiptail's: the text from the first row inside, one blank column each side, the bar
        // as wide on the row above the last inside.
        columns = std::clamp(o.columns, 5 + framed, 78);
        at.column = 2;
        at.width = columns - framed - 2;
        const int lines = static_cast<int>(wrap(o.text, at.width).size());
        const int wanted = o.textRows > 0 ? o.textRows : lines;
        rows = o.rows > 0 ? std::clamp(o.rows, 4 + framed, 24)
                          : std::clamp(wanted + 4 + framed, 4 + framed, 24);
        at.textRow = 1;
        at.barRow = rows - framed - 1;
        at.textRows = std::clamp(std::min(wanted, at.barRow - 2), 1, 15);
    } else {
        // A blank row, the text, a blank row, the bar, a blank row; two blank columns each side.
        at.column = 3;
        at.width = barWidth(o);
        const int asked =
            o.textRows > 0 ? o.textRows : static_cast<int>(wrap(o.text, at.width).size());
        at.textRows = std::clamp(asked, 1, 15);
        at.textRow = 2;
        at.barRow = at.textRows + 3;
        rows = at.textRows + 4 + framed;
        columns = at.width + 4 + framed;
    }
    at.rect = centred(rows, columns);
    if (o.top > 0 && o.left > 0) {
        // Cut to the screen first, as the window is pulled into it anyway: no sum overflows.
        const int top = std::min(o.top, 25), left = std::min(o.left, 80);
        at.rect = {top, left, top + at.rect.bottom - at.rect.top,
                   left + at.rect.right - at.rect.left};
    }
    return at;
}

Gauge::Gauge(const GaugeOptions& options)
    : at_(layout(options)), look_(options.look),
      window_(detail::windowIn(options.look, at_.rect, options.title, {})) {
    setText(options.text);
    set(options.percent);
}

void Gauge::set(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    const int width = at_.width;
    const int filled = percent_ * width / 100;
    std::string bar(static_cast<std::size_t>(width), ' ');
    const std::string figure = std::to_string(percent_) + "%";
    bar.replace(static_cast<std::size_t>((width - static_cast<int>(figure.size())) / 2),
                figure.size(), figure);
    window_.put(at_.barRow, at_.column, bar, look_.field);
    window_.paint(at_.barRow, at_.column, filled, look_.bar);
    console::presentNow(); // the host goes on working: show the bar now
}

void Gauge::setText(std::string_view text) {
    std::vector<std::string> lines = wrap(text, at_.width);
    for (int r = 0; r < at_.textRows; ++r) {
        window_.clearRow(at_.textRow + r);
        if (r < static_cast<int>(lines.size()))
            window_.put(at_.textRow + r, at_.column, lines[static_cast<std::size_t>(r)]);
    }
    console::presentNow();
}

} // namespace pctext::ui
