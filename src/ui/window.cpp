// Window: an automatically numbered window that closes itself, and centred().
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "components/components.hpp"
#include "console/console.hpp"
#include "pctext/codepage.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"
#include "platform/platform.hpp"
#include "text.hpp"

namespace pctext::ui {

namespace {

using i16 = std::int16_t;

// The windows are WINDOMGR's automatic ones, its counter their stack: each window knows its slot
// and the opening that filled it, so a window closed already (as one above another that closed,
// by hand, or by a power cycle of the emulated PC) is told from a later one in its slot. WINDOMGR
// serves ten automatic windows; an eleventh would be refused and never drawn.
constexpr int maxWindows = 10;

i16 n16(int v) {
    return static_cast<i16>(v);
}

Rect pulledIn(Rect r, bool shadow, bool framed) {
    const int maxBottom = shadow ? 24 : 25, maxRight = shadow ? 78 : 80;
    r.top = std::clamp(r.top, 1, maxBottom);
    r.bottom = std::clamp(r.bottom, r.top, maxBottom);
    r.left = std::clamp(r.left, 1, maxRight);
    r.right = std::clamp(r.right, r.left, maxRight);
    if (framed) {
        if (r.bottom - r.top < 2) {
            r.bottom = std::min(maxBottom, r.top + 2);
            r.top = std::max(1, r.bottom - 2);
        }
        if (r.right - r.left < 2) {
            r.right = std::min(maxRight, r.left + 2);
            r.left = std::max(1, r.right - 2);
        }
    }
    return r;
}

char horizontal(Frame frame) {
    return frame == Frame::Double || frame == Frame::DoubleTop ? '\xCD' : '\xC4';
}

// `text` as " text ", cut to `room` cells, centred between columns left and right of `row`.
// `showCut`: a cut text ends in "..." where there is room for more than that.
void centredLabel(std::string_view text, int row, int left, int right, std::uint8_t colour,
                  bool padded, bool showCut = false) {
    const int room = right - left + 1;
    if (text.empty() || room <= 0) return;
    // Cut first, so that a padded label keeps its blanks next to the frame line.
    const int pads = padded ? 2 : 0;
    if (room <= pads) return;
    const int fits = room - pads;
    std::string shown(fit(text, fits));
    if (showCut && shown.size() < text.size() && fits > 3)
        shown = std::string(fit(text, fits - 3)) + "...";
    if (padded) shown = " " + shown + " ";
    const int column = left + (room - width(shown)) / 2;
    detail::write(row, column, shown, colour, left, right);
}

std::uint16_t offsetOf(int row, int column) {
    return static_cast<std::uint16_t>(((row - 1) * platform::videoColumns() + column - 1) * 2);
}

// Cells that a routine stored over forget the characters kept beside them.
void forgetCells(int row, int column, int cells, int rows = 1) {
    if (cells > 0 && rows > 0 && platform::anyBeside())
        platform::forgetBeside(offsetOf(row, column), static_cast<std::uint32_t>(cells),
                               static_cast<std::uint32_t>(rows));
}

// What ui::Windows keep of the characters beside the cells they cover, by WINDOMGR slot: saved
// at the open, put back at the close (also when a window below closes them), so that what was
// written in a window does not outlive it and what lay under it comes back.
struct Covered {
    std::uint32_t opening = 0; // the opening that saved it (0: none)
    std::uint16_t offset = 0;
    std::uint32_t cells = 0, rows = 0;
    std::vector<platform::KeptBeside> kept;
};
std::array<Covered, maxWindows + 1> covered;
const bool coveredReset = platform::registerReset([] { covered = {}; });

// Closes the automatic window on top, giving back the characters its ui::Window saved.
void closeTop() {
    const i16 level = components::windowCounter();
    Covered saved;
    if (level > 0 && level <= maxWindows) {
        saved = std::move(covered[static_cast<std::size_t>(level)]);
        covered[static_cast<std::size_t>(level)] = {};
        if (saved.opening != components::slotOpening(level)) saved.opening = 0;
    }
    WINDOMGR(0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (saved.opening != 0) platform::putBeside(saved.offset, saved.cells, saved.rows, saved.kept);
}

// Under code pages 850, 852 and 857 the bytes of the mixed frames are letters: the nearest frame of
// lines only, by its top line.
Frame drawable(Frame frame) {
    if (!codepage::framesAreLetters(codepage::screen())) return frame;
    if (frame == Frame::DoubleTop) return Frame::Double;
    if (frame == Frame::DoubleSides) return Frame::Single;
    return frame;
}

} // namespace

Rect centred(int rows, int columns) {
    rows = std::clamp(rows, 1, 24);
    columns = std::clamp(columns, 1, 78);
    const int top = 1 + (24 - rows) / 2, left = 1 + (78 - columns) / 2;
    return {top, left, top + rows - 1, left + columns - 1};
}

Window::Window(const WindowOptions& options)
    : colour_(options.colour), frame_(drawable(options.frame)) {
    if (components::windowCounter() >= maxWindows) console::stopWith("Too many windows");
    rect_ = pulledIn(options.rect, options.shadow, frame_ != Frame::None);
    inner_ = rect_;
    i16 style = static_cast<i16>(frame_);
    WINDOMGR(0, 1, n16(rect_.top), n16(rect_.left), n16(rect_.bottom), n16(rect_.right), colour_,
             style, n16(options.shadow ? 1 : 0));
    level_ = components::windowCounter();
    opening_ = components::slotOpening(n16(level_));
    {
        // The cells WINDOMGR saved: the window and its shadow.
        const int bottom = rect_.bottom + (options.shadow ? 1 : 0);
        const int right = rect_.right + (options.shadow ? 2 : 0);
        Covered& c = covered[static_cast<std::size_t>(level_)];
        c.opening = opening_;
        c.offset = offsetOf(rect_.top, rect_.left);
        c.cells = static_cast<std::uint32_t>(right - rect_.left + 1);
        c.rows = static_cast<std::uint32_t>(bottom - rect_.top + 1);
        c.kept = platform::besideIn(c.offset, c.cells, c.rows);
        // The window's face holds none of them.
        forgetCells(rect_.top, rect_.left, rect_.right - rect_.left + 1,
                    rect_.bottom - rect_.top + 1);
    }
    if (frame_ != Frame::None) {
        inner_ = {rect_.top + 1, rect_.left + 1, rect_.bottom - 1, rect_.right - 1};
        centredLabel(options.title, rect_.top, rect_.left + 2, rect_.right - 2, colour_, true,
                     true);
        centredLabel(options.help, rect_.bottom, rect_.left + 2, rect_.right - 2, colour_, true,
                     true);
    } else {
        if (!options.title.empty()) {
            centredLabel(options.title, rect_.top, rect_.left, rect_.right, colour_, false, true);
            ++inner_.top;
        }
        if (!options.help.empty() && inner_.bottom >= inner_.top) {
            centredLabel(options.help, rect_.bottom, rect_.left, rect_.right, colour_, false, true);
            --inner_.bottom;
        }
    }
}

Window::~Window() {
    close();
}

Window::Window(Window&& other) noexcept
    : rect_(other.rect_), inner_(other.inner_), colour_(other.colour_), frame_(other.frame_),
      level_(other.level_), opening_(other.opening_) {
    other.level_ = 0;
}

bool Window::isOpen() const {
    return level_ != 0 && components::windowCounter() >= level_ &&
           components::slotOpening(n16(level_)) == opening_;
}

void Window::close() noexcept {
    if (!isOpen()) {
        level_ = 0;
        return;
    }
    // The windows above it first, so that each gives back what lay under it. A close stops for
    // nothing of its own; a stop of the machine's that a presentation meets here (the terminal
    // gone, in a host that throws on stops) is left to the next wait, which meets it again.
    try {
        while (components::windowCounter() >= level_) closeTop();
    } catch (...) {
    }
    level_ = 0;
}

void Window::put(int row, int column, std::string_view text,
                 std::optional<std::uint8_t> colour) const {
    if (row < 1 || row > rows() || text.empty()) return;
    detail::write(inner_.top + row - 1, std::int64_t{inner_.left} + column - 1, text,
                  colour.value_or(colour_), inner_.left, inner_.right);
}

void Window::putBytes(int row, int column, std::string_view text,
                      std::optional<std::uint8_t> colour) const {
    if (row < 1 || row > rows() || text.empty()) return;
    if (column < 1) {
        const auto skip = static_cast<std::size_t>(1 - std::int64_t{column});
        if (skip >= text.size()) return;
        text.remove_prefix(skip);
        column = 1;
    }
    const int room = columns() - column + 1;
    if (room <= 0) return;
    text = text.substr(0, static_cast<std::size_t>(room));
    PUTTEXT(std::string(text), n16(inner_.top + row - 1), n16(inner_.left + column - 1),
            colour.value_or(colour_));
    forgetCells(inner_.top + row - 1, inner_.left + column - 1, static_cast<int>(text.size()));
}

void Window::paint(int row, int column, int count, std::uint8_t colour) const {
    if (row < 1 || row > rows()) return;
    // In 64 bits: any column and count may come.
    const int first = std::max(column, 1);
    const std::int64_t end = std::min<std::int64_t>(std::int64_t{column} + count - 1, columns());
    if (end < first) return;
    const auto last = static_cast<int>(end);
    const i16 r = n16(inner_.top + row - 1);
    PAINTRCT(r, n16(inner_.left + first - 1), r, n16(inner_.left + last - 1), colour);
}

void Window::clear() const {
    if (rows() < 1 || columns() < 1) return;
    FILLRECT(n16(inner_.top), n16(inner_.left), n16(inner_.bottom), n16(inner_.right), colour_);
    forgetCells(inner_.top, inner_.left, columns(), rows());
}

void Window::clearRow(int row) const {
    if (row < 1 || row > rows() || columns() < 1) return;
    const i16 r = n16(inner_.top + row - 1);
    FILLRECT(r, n16(inner_.left), r, n16(inner_.right), colour_);
    forgetCells(r, inner_.left, columns());
}

void Window::setHelp(std::string_view help) {
    if (!isOpen()) return;
    if (frame_ != Frame::None) {
        const int width = rect_.right - rect_.left - 1;
        if (width > 0) {
            PUTTEXT(std::string(static_cast<std::size_t>(width), horizontal(frame_)),
                    n16(rect_.bottom), n16(rect_.left + 1), colour_);
            forgetCells(rect_.bottom, rect_.left + 1, width);
        }
        centredLabel(help, rect_.bottom, rect_.left + 2, rect_.right - 2, colour_, true, true);
    } else if (inner_.bottom < rect_.bottom) {
        // The help row was set aside at the open.
        FILLRECT(n16(rect_.bottom), n16(rect_.left), n16(rect_.bottom), n16(rect_.right), colour_);
        forgetCells(rect_.bottom, rect_.left, rect_.right - rect_.left + 1);
        centredLabel(help, rect_.bottom, rect_.left, rect_.right, colour_, false, true);
    }
}

} // namespace pctext::ui
