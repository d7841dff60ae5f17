// String operations on strings of 0 to 32767 bytes.
#include <algorithm>

#include "console/console.hpp"

namespace pctext::console {

namespace {

// A string longer than the limit can only come from outside the layer; it is refused like any
// other argument out of range.
std::size_t lengthOf(const std::string& s) {
    // The stop does not return, so every length that gets past here fits a 16-bit result.
    if (s.size() > maxString) illegalFunctionCall();
    return s.size();
}

std::size_t count(std::int16_t n) {
    if (n < 0) illegalFunctionCall();
    return static_cast<std::size_t>(n);
}

std::size_t position(std::int16_t start) {
    if (start < 1) illegalFunctionCall();
    return static_cast<std::size_t>(start);
}

} // namespace

std::int16_t len(const std::string& s) {
    return static_cast<std::int16_t>(lengthOf(s));
}

std::string left(const std::string& s, std::int16_t n) {
    const std::size_t length = lengthOf(s);
    return s.substr(0, std::min(count(n), length));
}

std::string right(const std::string& s, std::int16_t n) {
    const std::size_t length = lengthOf(s);
    const std::size_t taken = std::min(count(n), length);
    // For "abcde" and 2 the tail starts at offset 5 - 2 = 3, giving "de"; a count past the length
    // is cut to it first, so the offset cannot go below 0.
    return s.substr(length - taken);
}

std::string mid(const std::string& s, std::int16_t start) {
    const std::size_t length = lengthOf(s);
    const std::size_t first = position(start);
    // A start past the end must be caught here, because substr throws for an offset beyond the
    // size. In "abc", start 3 gives "c" and start 4 gives an empty string.
    return first > length ? std::string() : s.substr(first - 1);
}

std::string mid(const std::string& s, std::int16_t start, std::int16_t n) {
    const std::size_t length = lengthOf(s);
    const std::size_t first = position(start);
    // Checked before the start is compared with the length, so a negative count stops the program
    // even when the result would be empty.
    const std::size_t taken = count(n);
    return first > length ? std::string() : s.substr(first - 1, taken);
}

std::string stringOf(std::int16_t n, std::int16_t code) {
    const std::size_t copies = count(n);
    if (code < 0 || code > 255) illegalFunctionCall();
    return std::string(copies, static_cast<char>(code));
}

std::string space(std::int16_t n) {
    return std::string(count(n), ' ');
}

std::string concat(const std::string& a, const std::string& b) {
    // Both lengths are at most 32767 here, so the sum cannot wrap; 32767 + 1 is refused.
    if (lengthOf(a) + lengthOf(b) > maxString) illegalFunctionCall();
    return a + b;
}

std::int16_t instr(const std::string& s, const std::string& sought) {
    const std::size_t length = lengthOf(s);
    // Called only for its check on the length.
    lengthOf(sought);
    // Needed because find reports an empty sought string at offset 0 even in an empty string,
    // which would come out as position 1.
    if (length == 0) return 0;
    const std::size_t found = s.find(sought);
    return found == std::string::npos ? 0 : static_cast<std::int16_t>(found + 1);
}

std::int16_t asc(const std::string& s) {
    if (lengthOf(s) == 0) illegalFunctionCall();
    // Through an unsigned byte, since char may be signed: byte 0xE9 gives 233, not -23.
    return static_cast<std::uint8_t>(s[0]);
}

std::string chr(std::int16_t code) {
    if (code < 0 || code > 255) illegalFunctionCall();
    return std::string(1, static_cast<char>(code));
}

} // namespace pctext::console
