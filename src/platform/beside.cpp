// The characters kept beside the cells (platform.hpp): the plane the widget layer writes into.
#include <memory>

#include "pctext/cp437.hpp"
#include "platform/machine.hpp"

namespace pctext::platform {

namespace {

// One slot a cell of the 64 KiB segment: the character in the low 24 bits, the part above.
constexpr std::size_t slotCount = 32768;

// `slots` is null until a character is kept, and while it is null `video.kept` is 0. The readers
// test that count before they touch the array, so it has to go to 0 whenever the array is
// released.
struct Plane {
    std::unique_ptr<std::uint32_t[]> slots; // made at the first character kept
    std::uint16_t segment = 0;              // the segment shown when they were written
};
Plane plane;

// Character 0x4E2D with part 1 packs to 0x01004E2D; the value 0 marks an empty slot.
std::uint32_t packed(char32_t character, std::uint8_t part) {
    return (static_cast<std::uint32_t>(character) & 0xFFFFFFu) | std::uint32_t{part} << 24;
}

std::size_t slotOf(std::uint32_t offset) {
    return (offset & 0xFFFFu) / 2u;
}

// Single slots are written here so that `video.kept` stays the number of nonzero slots: replacing
// one kept character by another leaves it as it was. The array must exist already.
void set(std::size_t slot, std::uint32_t value) {
    std::uint32_t& s = plane.slots[slot];
    video.kept += (value != 0 ? 1u : 0u);
    video.kept -= (s != 0 ? 1u : 0u);
    s = value;
}

// The slots of a rectangle, row by row (offsets wrap in the segment as the routines' do).
template <class Visit>
void eachSlot(std::uint16_t offset, std::uint32_t cells, std::uint32_t rows, Visit visit) {
    const std::uint32_t stride = 2u * video.columns;
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cells; ++c) {
            // With 80 columns and offset 0, row 1 and cell 2 give 160 + 4 = 164, which is slot 82.
            const std::uint32_t at = (offset + r * stride + 2u * c) & 0xFFFEu;
            visit(static_cast<std::uint16_t>(at), slotOf(at));
        }
}

// The plane made for the shown segment, before a character is kept.
void ready() {
    const std::uint16_t segment = shownSegment();
    if (plane.slots && plane.segment == segment) return;
    if (!plane.slots) plane.slots = std::make_unique<std::uint32_t[]>(slotCount);
    // A count of 0 means the slots are all 0 already, as in an array just made, so there is
    // nothing to clear.
    if (video.kept != 0) {
        // Written for another segment: those characters are not this one's.
        std::fill(plane.slots.get(), plane.slots.get() + slotCount, 0u);
        video.kept = 0;
    }
    plane.segment = segment;
}

} // namespace

void forgetAllBeside() {
    plane.slots.reset();
    video.kept = 0;
    plane.segment = 0;
}

Beside beside(std::uint16_t offset) {
    if (video.kept == 0 || plane.segment != shownSegment()) return {};
    const std::size_t slot = slotOf(offset);
    const std::uint32_t value = plane.slots[slot];
    const auto part = static_cast<std::uint8_t>(value >> 24);
    const char32_t character = value & 0xFFFFFFu;
    const std::uint8_t* memory = segmentMemory(plane.segment);
    if (part == Beside::None || memory[slot * 2] != cp437::standIn) return {};
    // The partner's slot wraps with the segment: a right half in slot 0 looks for its left half in
    // slot 32767.
    if (part == Beside::Left || part == Beside::Right) {
        // Both halves, or neither.
        const std::size_t other =
            (part == Beside::Left ? slot + 1 : slot + slotCount - 1) % slotCount;
        const auto otherPart = part == Beside::Left ? Beside::Right : Beside::Left;
        if (plane.slots[other] != packed(character, otherPart) ||
            memory[other * 2] != cp437::standIn)
            return {};
    }
    return {character, part};
}

void keepBeside(std::uint16_t offset, char32_t character, std::uint8_t part) {
    ready();
    set(slotOf(offset), part == Beside::None ? 0u : packed(character, part));
    stored(static_cast<std::uint16_t>(offset & 0xFFFEu), 1);
}

void keepBesideRun(std::uint16_t offset, const Beside* cells, std::uint32_t count) {
    bool keeps = false;
    for (std::uint32_t i = 0; i < count && !keeps; ++i) keeps = cells[i].part != Beside::None;
    // With nothing to keep and nothing kept, the plane need not be made. Otherwise the run goes on
    // even if its parts are all None, because those cells must clear what their slots held.
    if (!keeps && video.kept == 0) return;
    ready();
    for (std::uint32_t i = 0; i < count; ++i) {
        const Beside& b = cells[i];
        set(slotOf(offset + 2u * i), b.part == Beside::None ? 0u : packed(b.character, b.part));
    }
    stored(static_cast<std::uint16_t>(offset & 0xFFFEu), count);
}

void forgetBeside(std::uint16_t offset, std::uint32_t cells, std::uint32_t rows) {
    if (video.kept == 0) return;
    const std::uint32_t stride = 2u * video.columns;
    for (std::uint32_t r = 0; r < rows && video.kept != 0; ++r) {
        const std::uint32_t start = (offset + r * stride) & 0xFFFEu;
        bool changed = false;
        for (std::uint32_t c = 0; c < cells; ++c) {
            const std::size_t slot = slotOf(start + 2u * c);
            if (plane.slots[slot] == 0) continue;
            set(slot, 0);
            changed = true;
        }
        // A row is reported at its full width, but only if a slot in it was cleared.
        if (changed) stored(static_cast<std::uint16_t>(start), cells);
    }
}

std::vector<KeptBeside> besideIn(std::uint16_t offset, std::uint32_t cells, std::uint32_t rows) {
    std::vector<KeptBeside> kept;
    if (video.kept == 0) return kept;
    eachSlot(offset, cells, rows, [&](std::uint16_t at, std::size_t slot) {
        const std::uint32_t value = plane.slots[slot];
        if (value != 0)
            kept.push_back({at, {value & 0xFFFFFFu, static_cast<std::uint8_t>(value >> 24)}});
    });
    return kept;
}

// Puts back what besideIn returned. Each entry carries its own offset, so it returns to the cell
// it came from; the rectangle only says what is cleared first.
void putBeside(std::uint16_t offset, std::uint32_t cells, std::uint32_t rows,
               const std::vector<KeptBeside>& kept) {
    forgetBeside(offset, cells, rows);
    for (const KeptBeside& k : kept) keepBeside(k.offset, k.beside.character, k.beside.part);
}

} // namespace pctext::platform
