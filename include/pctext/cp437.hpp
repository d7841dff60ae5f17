// pctext/cp437.hpp: code page 437 and Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pctext::cp437 {

// The character that the PC's ROM font shows for a code: the complete table, with the glyphs of
// codes 1 to 31 and 127 (smileys, card suits, arrows, ...). Code 0 shows as a blank (U+0020) and
// code 255 as a no-break space (U+00A0).
char32_t toUnicode(std::uint8_t code);
// The same character as UTF-8 (1 to 3 bytes).
std::string_view toUtf8(std::uint8_t code);
// The code that shows a Unicode character, if code page 437 has it. Plain ASCII 32 to 126 maps to
// itself; the control glyphs map back to codes 1 to 31 and 127.
std::optional<std::uint8_t> fromUnicode(char32_t character);
// A whole code page 437 string as UTF-8.
std::string toUtf8(std::string_view text);

} // namespace pctext::cp437
