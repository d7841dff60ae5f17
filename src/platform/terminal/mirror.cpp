// Copies of a terminal kept beside the display: recordings, and a screen left behind at exit.
#include "pctext/display.hpp"
#include "pctext/emulator.hpp"
#include "platform/machine.hpp"
#include "platform/terminal/render.hpp"
#include "platform/terminal/terminal.hpp"

#include <vector>

namespace pctext::display {

struct Mirror::Copy {
    terminal::Image image;
    terminal::Caps caps;
    std::string scratch;
};

Mirror::Mirror(int rows, int columns) : copy_(std::make_unique<Copy>()) {
    // The real terminal's capabilities when it shows the PC; else those of a modern xterm.
    if (current() == Kind::Terminal) copy_->caps = terminal::state.description.caps;
    const platform::Machine& m = platform::machine();
    terminal::resetImage(copy_->image, m.rows, m.columns, rows, columns);
}
Mirror::~Mirror() = default;
Mirror::Mirror(Mirror&&) noexcept = default;
Mirror& Mirror::operator=(Mirror&&) noexcept = default;

std::string Mirror::update() {
    const platform::Machine& m = platform::machine();
    if (copy_->image.rows != m.rows || copy_->image.columns != m.columns)
        terminal::resetImage(copy_->image, m.rows, m.columns, copy_->image.terminalRows,
                             copy_->image.terminalColumns);
    const std::uint8_t* video = platform::segmentMemory(emulator::displaySegment());
    const platform::Cursor c = m.cursor;
    std::string out;
    copy_->image.page = m.page;
    terminal::render(copy_->image, video, terminal::CursorState{c.row, c.column, c.visible},
                     copy_->caps, out, copy_->scratch);
    return out;
}

void onOutput(std::function<void(std::string_view bytes)> tap) {
    terminal::state.outputTap = std::move(tap);
}

void onKeyWait(std::function<void()> observer) {
    platform::observeKeyWaits(std::move(observer));
}

Size terminalSize() {
    if (current() != Kind::Terminal || terminal::state.fd < 0) return {25, 80};
    int rows = 0, columns = 0;
    terminal::querySize(rows, columns);
    return {rows, columns};
}

} // namespace pctext::display
