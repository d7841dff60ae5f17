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
int textRows(const GaugeOptions& o) {
    const int asked =
        o.textRows > 0 ? o.textRows : static_cast<int>(wrap(o.text, barWidth(o)).size());
    return std::clamp(asked, 1, 15);
}

// The window: centred, or with its top left corner where the options put it.
Rect placed(const GaugeOptions& o, int textRows, int width) {
    const int framed = o.look.frame == Frame::None ? 0 : 2;
    Rect rect = centred(textRows + 4 + framed, width + 4 + framed);
    if (o.top > 0 && o.left > 0)
        rect = {o.top, o.left, o.top + rect.bottom - rect.top, o.left + rect.right - rect.left};
    return rect;
}

} // namespace

Gauge::Gauge(const GaugeOptions& options)
    : width_(barWidth(options)), textRows_(textRows(options)), look_(options.look),
      window_(
          detail::windowIn(options.look, placed(options, textRows_, width_), options.title, {})) {
    setText(options.text);
    set(options.percent);
}

void Gauge::set(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    const int row = textRows_ + 3;
    const int filled = percent_ * width_ / 100;
    std::string bar(static_cast<std::size_t>(width_), ' ');
    const std::string figure = std::to_string(percent_) + "%";
    bar.replace(static_cast<std::size_t>((width_ - static_cast<int>(figure.size())) / 2),
                figure.size(), figure);
    window_.put(row, 3, bar, look_.field);
    window_.paint(row, 3, filled, look_.bar);
    console::presentNow(); // the host goes on working: show the bar now
}

void Gauge::setText(std::string_view text) {
    std::vector<std::string> lines = wrap(text, width_);
    for (int r = 0; r < textRows_; ++r) {
        window_.clearRow(r + 2);
        if (r < static_cast<int>(lines.size()))
            window_.put(r + 2, 3, lines[static_cast<std::size_t>(r)]);
    }
    console::presentNow();
}

} // namespace pctext::ui
