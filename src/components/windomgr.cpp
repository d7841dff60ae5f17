// WINDOMGR: windows in ten slots or as a stack, with what lay under them given back on close.
#include <limits>

#include "components/components.hpp"
#include "console/console.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace pctext {

namespace {

constexpr std::int16_t slots = 10;
constexpr std::int16_t shadowAttribute = 8;

struct WindowState {
    std::int16_t initialised = 0;    // -1 once the table exists
    std::int16_t counter = 0;        // the most recent automatic window
    console::IntArray table;         // slots 0-10 by fields 0-4: the saved rectangle of each slot
    console::IntArray buffers[11];   // save buffers of slots 1-10, indices 0 to n
    std::uint32_t openedBy[11] = {}; // the opening that filled each slot (components.hpp)
};
WindowState manager;
// Never reset: numbers of openings are not given twice in a run.
std::uint32_t openings = 0;

// Program start: the storage itself is accounted for by the console's own reset.
void resetState() {
    manager = WindowState{};
}
const bool resetRegistered = platform::registerReset(&resetState);

std::int16_t plus(std::int16_t value, int delta) {
    return static_cast<std::int16_t>(value + delta);
}

void drawFace(std::int16_t topRow, std::int16_t leftColumn, std::int16_t bottomRow,
              std::int16_t rightColumn, std::int16_t colour, std::int16_t& frameStyle,
              std::int16_t shadow, std::int16_t grownBottom, std::int16_t grownRight) {
    if (frameStyle >= 10 && frameStyle <= 14) frameStyle = plus(frameStyle, -10);
    if (frameStyle >= 0) {
        // The shadow first: the fill then leaves only its part outside the window.
        if (shadow != 0) {
            const std::int16_t shadowTop = plus(topRow, 1), shadowLeft = plus(leftColumn, 2);
            PAINTRCT(shadowTop, shadowLeft, grownBottom, grownRight, shadowAttribute);
        }
        FILLRECT(topRow, leftColumn, bottomRow, rightColumn, colour);
    }
    if (frameStyle > 0) DRAWBOX(topRow, leftColumn, bottomRow, rightColumn, frameStyle, colour);
}

// Whether an open's save gives back every cell its face draws. The save, the fill and the shadow
// count rows and columns in 8 bits, the frame in 16: past 255 (or for a reversed rectangle, whose
// count wraps) they part. The shadow starts at topRow + 1, whose offset is computed afresh from a
// one-byte row: for a top row that is a multiple of 256 that row byte wraps to 0 while the save
// steps on past it.
bool servable(std::int16_t topRow, std::int16_t leftColumn, std::int16_t bottomRow,
              std::int16_t rightColumn, std::int16_t shadow) {
    const int grow = shadow != 0 ? 1 : 0;
    const int rows = bottomRow - topRow + 1, columns = rightColumn - leftColumn + 1;
    const int savedRows = rows + grow, savedColumns = columns + 2 * grow;
    if (savedRows < 1 || savedRows > 255 || savedColumns < 1 || savedColumns > 255) return false;
    if (rows < 0 || columns < 0) return false;
    return grow == 0 || (topRow & 0xFF) != 0;
}

void open(std::int16_t slot, std::int16_t topRow, std::int16_t leftColumn, std::int16_t grownBottom,
          std::int16_t grownRight) {
    const std::uint16_t n = RECTSIZE(topRow, leftColumn, grownBottom, grownRight);
    console::at(manager.table, slot, 1) = topRow;
    console::at(manager.table, slot, 2) = leftColumn;
    console::at(manager.table, slot, 3) = grownBottom;
    console::at(manager.table, slot, 4) = grownRight;
    console::IntArray& buffer = manager.buffers[slot];
    console::dim(buffer, 0, n);
    manager.openedBy[slot] = ++openings;
    SAVERECT(topRow, leftColumn, grownBottom, grownRight, console::from(buffer, 0).first(n));
}

void close(std::int16_t slot, std::int16_t topRow, std::int16_t leftColumn,
           std::int16_t grownBottom, std::int16_t grownRight) {
    console::IntArray& buffer = manager.buffers[slot];
    manager.openedBy[slot] = 0;
    // A slot that is not open has nothing to give back.
    if (buffer.dimensions != 0) {
        // Only the saved cells, never the spare last element: a larger rectangle given here gets
        // them from its start, row by row, and keeps its other cells.
        const std::span<const std::int16_t> saved =
            console::from(buffer, 0).first(buffer.elements.size() - 1);
        if (topRow != 0 && leftColumn != 0 && grownBottom != 0 && grownRight != 0) {
            RESTRECT(topRow, leftColumn, grownBottom, grownRight, saved);
        } else {
            RESTRECT(console::at(manager.table, slot, 1), console::at(manager.table, slot, 2),
                     console::at(manager.table, slot, 3), console::at(manager.table, slot, 4),
                     saved);
        }
    }
    console::erase(buffer);
}

void windomgr(std::int16_t windowNumber, std::int16_t action, std::int16_t topRow,
              std::int16_t leftColumn, std::int16_t bottomRow, std::int16_t rightColumn,
              std::int16_t colour, std::int16_t& frameStyle, std::int16_t shadow) {
    if (manager.initialised != -1) {
        console::dim(manager.table, 0, slots, 0, 4);
        manager.initialised = -1; // only once the table exists
    }
    std::int16_t slot = windowNumber;
    const bool automatic = windowNumber == 0;
    if (action > 0 && automatic && manager.counter < std::numeric_limits<std::int16_t>::max())
        ++manager.counter;
    const std::int16_t grownBottom = shadow != 0 ? plus(bottomRow, 1) : bottomRow;
    const std::int16_t grownRight = shadow != 0 ? plus(rightColumn, 2) : rightColumn;

    if (action >= 0) {
        if (automatic) slot = manager.counter;
        if (slot < 1 || slot > slots) {
            // The automatic close paired with an open refused at the limit takes the counter back
            // down, so that later automatic windows still work.
            if (action == 0 && automatic && manager.counter > slots) --manager.counter;
            return;
        }
    }

    if (action > 0) {
        if (!servable(topRow, leftColumn, bottomRow, rightColumn, shadow)) return;
        open(slot, topRow, leftColumn, grownBottom, grownRight);
        drawFace(topRow, leftColumn, bottomRow, rightColumn, colour, frameStyle, shadow,
                 grownBottom, grownRight);
    } else if (action == 0) {
        close(slot, topRow, leftColumn, grownBottom, grownRight);
        if (automatic) --manager.counter;
    } else {
        drawFace(topRow, leftColumn, bottomRow, rightColumn, colour, frameStyle, shadow,
                 grownBottom, grownRight);
    }
}

} // namespace

void WINDOMGR(const std::int16_t& windowNumber, const std::int16_t& action,
              const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& colour, std::int16_t& frameStyle, const std::int16_t& shadow) {
    windomgr(windowNumber, action, topRow, leftColumn, bottomRow, rightColumn, colour, frameStyle,
             shadow);
    platform::routineDone();
}

void WINDOMGR(const std::int16_t& windowNumber, const std::int16_t& action,
              const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& colour, std::int16_t&& frameStyle, const std::int16_t& shadow) {
    WINDOMGR(windowNumber, action, topRow, leftColumn, bottomRow, rightColumn, colour, frameStyle,
             shadow);
}

} // namespace pctext

namespace pctext {

namespace {

// The emulated PC's view of the table (emulator::windowManager).
emulator::WindowManagerState inspect() {
    emulator::WindowManagerState out{};
    out.initialised = manager.initialised == -1;
    out.counter = manager.counter;
    const console::IntArray& t = manager.table;
    if (t.dimensions == 2) {
        const auto fields = static_cast<std::size_t>(t.upper[1] - t.lower[1] + 1);
        for (std::size_t k = 0; k <= 10; ++k)
            for (std::size_t f = 0; f <= 4; ++f) out.table[k][f] = t.elements[k * fields + f];
    }
    for (std::size_t k = 0; k <= 10; ++k) {
        out.slotOpen[k] = manager.buffers[k].dimensions != 0;
        out.buffer[k] = manager.buffers[k].elements;
    }
    return out;
}
const bool inspectorRegistered = platform::registerInspector(&inspect);

} // namespace

} // namespace pctext

namespace pctext::components {

std::int16_t windowCounter() {
    return manager.counter;
}

std::uint32_t slotOpening(std::int16_t slot) {
    return slot >= 1 && slot <= slots ? manager.openedBy[slot] : 0;
}

} // namespace pctext::components
