// What the window manager offers the layers above: its automatic windows as the one stack.
#pragma once

#include <cstdint>

namespace pctext::components {

// WINDOMGR 0's counter: the slot of the most recent automatic window (0 when none is open; above
// 10 while opens refused at the limit are not closed yet).
std::int16_t windowCounter();
// The opening that filled slot 1-10 (0 while it is empty). Openings are numbered over the whole
// run, across power cycles, so that whoever opened a window can tell it from a later one in the
// same slot.
std::uint32_t slotOpening(std::int16_t slot);

} // namespace pctext::components
