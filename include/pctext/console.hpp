// pctext/console.hpp: the console services a host uses beside the routines: the cursor (a host
// places it on a field's first cell before calling ALPHA), the non-blocking key read and the
// console tone. Bad arguments stop the program with "Illegal function call" (setStopHandler).
#pragma once

// Single-threaded: call pctext from one thread only (its signal handlers touch only the terminal).
#if __cplusplus < 202002L
#error "pctext needs C++20 (compile with -std=c++20 or later; pkg-config pctext++ gives the flag)"
#endif

#include <cstdint>
#include <optional>
#include <string>

namespace pctext::console {

// Places the cursor. Each argument is optional: an omitted row or column keeps the current one;
// visibility 0 hides the cursor, 1 shows it, omitted leaves it. Rows 1-25, columns 1-80, else
// "Illegal function call" (and nothing moves). The screen's contents never change.
void locate(std::optional<std::int16_t> row, std::optional<std::int16_t> column,
            std::optional<std::int16_t> visible);
// The cursor's 1-based position. pctext writes no text through the cursor, so the cursor moves
// only by placement: there is no output that could leave it just past a row's last column.
std::int16_t cursorRow();
std::int16_t cursorColumn();
// Whether the cursor is shown (a widget hides it and gives it back as it found it).
bool cursorVisible();

// Non-blocking key read: "" when no key waits, else one character (its code) or two (code 0,
// then the scan code); the grey keys of an enhanced keyboard come back like their keypad twins.
// Keeps keys typed ahead; never waits.
std::string inkey();
// The mark of the key that inkey() (or GETKEY) last read: 0 for a key typed, else the number of
// the bracketed paste it came in (1 for the program's first paste), the same for all keys of one
// paste. Headless runs have no pastes (emulator::scriptPaste stands for one).
std::uint32_t lastKeyPaste();

// The console tone: 37 to 32767 Hz for 0 to 65535 clock ticks (18.2 a second), else "Illegal
// function call". Waits while an earlier console tone still sounds (until the first whole tick at
// or after its end), then starts the new one and returns; the tone stops by itself. Length 0 stops
// a sounding tone without waiting. SPKTONE and this tone never wait for each other.
void sound(std::int16_t frequency, double lengthTicks);

} // namespace pctext::console
