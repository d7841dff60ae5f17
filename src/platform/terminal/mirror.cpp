// Copies of a terminal kept beside the display: recordings, and a screen left behind at exit.
#include "pctext/display.hpp"
#include "pctext/emulator.hpp"
#include "platform/machine.hpp"
#include "platform/terminal/render.hpp"
#include "platform/terminal/terminal.hpp"

#include <cstring>
#include <vector>

namespace pctext::display {

struct Mirror::Copy {
    terminal::Image image;
    terminal::Caps caps;
    std::string scratch;
    // Video memory as the last update found it: a copy keeps its own account of what changed
    // since, apart from the display's. And what was kept beside the cells (empty: nothing).
    std::vector<std::uint8_t> previous;
    std::vector<std::uint32_t> previousKept;
};

namespace {

// The cells of `video` that differ from `previous`, taken as the stores since.
platform::Damage changes(const std::vector<std::uint8_t>& previous, const std::uint8_t* video,
                         int rows, int columns) {
    platform::Damage d;
    const auto stride = static_cast<std::size_t>(columns) * 2;
    if (previous.size() != stride * static_cast<std::size_t>(rows) ||
        rows > platform::Damage::rowLimit)
        return d; // all of it
    d.all = false;
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* v = video + static_cast<std::size_t>(row) * stride;
        const std::uint8_t* p = previous.data() + static_cast<std::size_t>(row) * stride;
        if (std::memcmp(v, p, stride) == 0) continue;
        int a = 0, b = columns - 1;
        while (v[2 * a] == p[2 * a] && v[2 * a + 1] == p[2 * a + 1]) ++a;
        while (v[2 * b] == p[2 * b] && v[2 * b + 1] == p[2 * b + 1]) --b;
        d.first[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(a);
        d.last[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(b);
        if (d.top > row) d.top = row;
        d.bottom = row;
        d.run.add(row, row, a, b);
    }
    return d;
}

// What is kept beside each cell now, packed (character | part << 24); empty when nothing is.
std::vector<std::uint32_t> keptNow(std::size_t cells) {
    std::vector<std::uint32_t> kept;
    if (!platform::anyBeside()) return kept;
    kept.resize(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        const platform::Beside b = platform::beside(static_cast<std::uint16_t>(2 * i));
        kept[i] = static_cast<std::uint32_t>(b.character) | std::uint32_t{b.part} << 24;
    }
    return kept;
}

// Cells whose kept character changed count as stored too.
void keptChanges(platform::Damage& d, const std::vector<std::uint32_t>& before,
                 const std::vector<std::uint32_t>& now, int rows, int columns) {
    if (d.all || before == now) return;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const auto i = static_cast<std::size_t>(row * columns + column);
            const std::uint32_t a = i < before.size() ? before[i] : 0;
            const std::uint32_t b = i < now.size() ? now[i] : 0;
            if (a == b) continue;
            const auto r = static_cast<std::size_t>(row);
            const auto c = static_cast<std::uint8_t>(column);
            if (c < d.first[r]) d.first[r] = c;
            if (c > d.last[r]) d.last[r] = c;
            if (d.top > row) d.top = row;
            if (d.bottom < row) d.bottom = row;
            d.run.add(row, row, column, column);
        }
}

} // namespace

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
    const std::size_t size = static_cast<std::size_t>(m.rows) * m.columns * 2;
    std::vector<std::uint32_t> kept =
        size <= terminal::segmentBytes ? keptNow(size / 2) : std::vector<std::uint32_t>{};
    platform::Damage damage = changes(copy_->previous, video, m.rows, m.columns);
    keptChanges(damage, copy_->previousKept, kept, m.rows, m.columns);
    terminal::render(copy_->image, video, damage, terminal::CursorState{c.row, c.column, c.visible},
                     copy_->caps, out, copy_->scratch,
                     platform::anyBeside() ? platform::beside : nullptr);
    if (size <= terminal::segmentBytes) {
        copy_->previous.assign(video, video + size);
    } else {
        copy_->previous.clear(); // wrapped: every update takes all of it
    }
    copy_->previousKept = std::move(kept);
    return out;
}

// There is one tap, so a later call replaces the earlier. flush() passes it the whole buffer
// before writing, so it also sees bytes that a failed write never delivers.
void onOutput(std::function<void(std::string_view bytes)> tap) {
    terminal::state.outputTap = std::move(tap);
}

void onResize(std::function<void(Size size)> observer) {
    terminal::state.resizeObserver = std::move(observer);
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
