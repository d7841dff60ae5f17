// The console services through which the components reach the cursor, the keyboard, the console
// tone, dynamic arrays of 16-bit integers and strings. Argument errors stop the program through
// the error stop (pctext.hpp: setStopHandler) with "Illegal function call", "Subscript out of
// range" or "Out of memory".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pctext::console {

// ---- Error stop ---------------------------------------------------------------------------------
[[noreturn]] void illegalFunctionCall();
[[noreturn]] void subscriptOutOfRange();
[[noreturn]] void outOfMemory();

// ---- Cursor -------------------------------------------------------------------------------------
// Each argument optional: an omitted row or column keeps the current one; visibility 0 hides, 1
// shows, omitted leaves it. Rows 1-25, columns 1-80, else "Illegal function call" (and nothing
// moves). Screen contents never change.
void locate(std::optional<std::int16_t> row, std::optional<std::int16_t> column,
            std::optional<std::int16_t> visible);
// The cursor's 1-based position. The layer writes no text, so the cursor moves only by placement:
// there is no output that could leave it just past a row's last column.
std::int16_t cursorRow();
std::int16_t cursorColumn();

// ---- Keyboard -----------------------------------------------------------------------------------
// Non-blocking key read: "" when no key waits, else one character (its code) or two (0, scan
// code); the grey keys of an enhanced keyboard come back like their keypad twins. Never waits and
// never takes a scripted key (those arrive only at a key wait).
std::string inkey();
// The one wait of the console layer: returns when a key waits in the keyboard buffer.
void waitForKey();

// ---- Console tone -------------------------------------------------------------------------------
// Frequency 37 to 32767 Hz, length 0 to 65535 ticks, else "Illegal function call". Waits while an
// earlier console tone still sounds (until the first whole tick at or after its end), then starts
// the new one and returns; the tone stops by itself. Length 0 stops a sounding tone without
// waiting. The speaker tone (SPKTONE) and this one never wait for each other.
void sound(std::int16_t frequency, double lengthTicks);

// ---- Dynamic arrays of 16-bit integers ----------------------------------------------------------
struct IntArray {
    std::vector<std::int16_t> elements;
    int dimensions = 0; // 0: holds nothing
    std::int32_t lower[2] = {0, 0};
    std::int32_t upper[2] = {0, 0};
};
// Creates (re-creating frees first) with every element 0. Upper below lower, or a re-creation with
// another number of dimensions: "Subscript out of range", and the array stays as it was; no
// storage (the emulated PC's limit reached, or the allocation fails): "Out of memory", and the
// array holds nothing. The storage in use counts what dim took and erase or a re-dim gave back.
void dim(IntArray& array, std::int32_t lower, std::int32_t upper);
void dim(IntArray& array, std::int32_t lower1, std::int32_t upper1, std::int32_t lower2,
         std::int32_t upper2);
// Frees; does nothing to an array that holds nothing.
void erase(IntArray& array);
// Elements by index; outside the bounds, with another number of indices than the array has, or of
// an empty array: "Subscript out of range".
std::int16_t& at(IntArray& array, std::int32_t index);
std::int16_t& at(IntArray& array, std::int32_t index1, std::int32_t index2);
// The elements from `index` to the end of a one-dimensional array ("Subscript out of range" for
// an index outside it, or for an array that is not one-dimensional).
std::span<std::int16_t> from(IntArray& array, std::int32_t index);

// ---- Strings (0 to 32767 bytes) -----------------------------------------------------------------
// "Illegal function call" for a negative count, a start below 1, asc of an empty string, a code
// outside 0-255, a concatenation past 32767 bytes, or an argument longer than 32767 bytes. left
// and right give the whole string for a count at or past its length; mid is empty past the end;
// instr finds an empty sought string at 1 in a non-empty string and nothing in an empty one.
inline constexpr std::size_t maxString = 32767;
std::int16_t len(const std::string& s);
std::string left(const std::string& s, std::int16_t n);
std::string right(const std::string& s, std::int16_t n);
std::string mid(const std::string& s, std::int16_t start);
std::string mid(const std::string& s, std::int16_t start, std::int16_t count);
std::string stringOf(std::int16_t n, std::int16_t code);
std::string space(std::int16_t n);
std::string concat(const std::string& a, const std::string& b);
std::int16_t instr(const std::string& s, const std::string& sought);
std::int16_t asc(const std::string& s);
std::string chr(std::int16_t code);

} // namespace pctext::console
