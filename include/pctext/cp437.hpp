// pctext/cp437.hpp: code page 437 and Unicode.
#pragma once

// Single-threaded: call pctext from one thread only (its signal handlers touch only the terminal).
#if __cplusplus < 202002L
#error "pctext needs C++20 (compile with -std=c++20 or later; pkg-config pctext++ gives the flag)"
#endif

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pctext::cp437 {

// The one glyph shown for a character the screen's code page lacks (and for bytes that are no
// UTF-8): code 127, the "house", which no key types, so that a stand-in is never mistaken for a
// character the user could have entered. What it stands for is kept: the widgets and the dialog
// command give every such character back as it came.
inline constexpr std::uint8_t standIn = 0x7F;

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

// The project's one UTF-8 decoder: the character at the start of `bytes`.
//   Ok          `length` bytes (1 to 4) hold `character`;
//   Invalid     the first `length` bytes hold no character (a stray or bad lead byte, a lead whose
//               continuation breaks off after length - 1 bytes, an overlong form, a surrogate,
//               a value past U+10FFFF) and are to be skipped;
//   Incomplete  `bytes` ends inside a sequence that may still be completed (`length`: all bytes).
// Empty `bytes` is Incomplete with length 0.
struct Utf8Char {
    enum Status : std::uint8_t { Ok, Invalid, Incomplete };
    Status status;
    std::size_t length;
    char32_t character;
};
Utf8Char decodeUtf8(std::string_view bytes);
// And its encoder: a character as UTF-8 (1 to 4 bytes); a surrogate or a value past U+10FFFF,
// which is no character, as U+FFFD.
std::string encodeUtf8(char32_t character);
// UTF-8 text to code page 437: each character the code that shows it, code 1 to 31 for the
// control characters U+0001 to U+001F, and `replacement` (the stand-in glyph unless given) for a
// character that code page 437 lacks and for each invalid or incomplete sequence.
std::string fromUtf8(std::string_view text, char replacement = static_cast<char>(standIn));

} // namespace pctext::cp437
