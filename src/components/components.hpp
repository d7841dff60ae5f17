// What the components keep between calls, readable for the emulated PC's inspection functions.
#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace pctext::components {

// The window manager's state (windomgr.cpp): read-only views, valid until its next call.
struct WindowTable {
    std::int16_t initialised; // -1 once the table exists, 0 before
    std::int16_t counter;     // the most recent automatic window
    const console::IntArray*
        table; // slots 0-10 by fields 0-4 (holds nothing before the first call)
    const console::IntArray* buffers; // 11 save buffers, slot k's at index k (0 unused)
};
WindowTable windowTable();

} // namespace pctext::components
