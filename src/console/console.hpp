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

#include "pctext/console.hpp"

namespace pctext::console {

// ---- Error stop ---------------------------------------------------------------------------------
[[noreturn]] void illegalFunctionCall();
[[noreturn]] void subscriptOutOfRange();
[[noreturn]] void outOfMemory();
// The same stop with a message of the caller's own (the widgets' "Too many windows").
[[noreturn]] void stopWith(const char* message);
// Names the function that every stop's message starts with ("pctext_menu: items is NULL"), for
// the C interface's functions while they run; nullptr for none. Returns the previous name.
const char* setStopContext(const char* function);

// ---- Cursor, key read and console tone: see pctext/console.hpp --------------------------------

// Brings the display up to date now (the real terminal; nothing on the emulated PC) without taking
// the timing from the timed presentations, as display::present() would: for a widget that shows
// progress while the host works without calling pctext.
void presentNow();

// The next key, waiting for it first: the one key wait of every key read (ALPHA, GETKEY and the
// widgets'). A key typed ahead comes at once; else the display is brought up to date and the
// wait lasts until a key comes or `milliseconds` have passed (nullopt: for ever). The key word
// as the BIOS gives it (no key filter), or nullopt when none came in time.
std::optional<std::uint16_t> nextKey(std::optional<std::uint32_t> milliseconds = std::nullopt);
// A key word as inkey() gives it: through the key filter, one character or code 0 and the scan
// code.
std::string keyString(std::uint16_t word);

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
// The storage the arrays take: bytes in use (2 per element) and the limit (nullopt: none). The
// limit, like the count, goes back to none at a power cycle of the emulated PC.
std::size_t storageInUse();
void limitStorage(std::optional<std::size_t> bytes);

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
