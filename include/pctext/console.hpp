// pctext/console.hpp: the console services a host uses beside the routines: the cursor (a host
// places it on a field before calling ALPHA), the non-blocking key read and the console tone.
// Bad arguments stop the program with "Illegal function call" (see setStopHandler).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pctext::console {

// Places the cursor; each argument optional: an omitted row or column keeps the current one;
// visibility 0 hides the cursor, 1 shows it, omitted leaves it. Rows 1-25, columns 1-80.
// The screen's contents never change. (pctext writes no text through the cursor, so the cursor
// moves only when placed.)
void locate(std::optional<std::int16_t> row, std::optional<std::int16_t> column,
            std::optional<std::int16_t> visible);
// The cursor's 1-based row and column.
std::int16_t cursorRow();
std::int16_t cursorColumn();
// Non-blocking key read: "" when no key waits, else one character (its code) or two (code 0,
// then the scan code). Keeps keys typed ahead; never waits.
std::string inkey();
// The console tone: 37 to 32767 Hz for 0 to 65535 clock ticks. Waits while an earlier console
// tone still sounds, then starts this one and returns; length 0 stops a sounding tone.
void sound(std::int16_t frequency, double lengthTicks);

} // namespace pctext::console
