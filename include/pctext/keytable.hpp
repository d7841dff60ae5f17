// pctext/keytable.hpp: the keys of the PC keyboard (US layout) and the BIOS key words they give.
//
// A key word is what the BIOS keyboard service returns: the key's scan code in the high byte and
// its character in the low byte (0 for keys without one, such as F1 = 0x3B00). Shift, Ctrl and
// Alt change it as the PC BIOS does: Alt wins over Ctrl and Ctrl over Shift; the grey cursor keys
// give the words of their keypad twins, also with Shift; a key with no word for a modifier (Ctrl+1)
// gives none. The emulated PC's key scripts and the real terminal both take their words from here,
// so a key gives the same word whichever shows the PC.
#pragma once

// Single-threaded: call pctext from one thread only (its signal handlers touch only the terminal).
#if __cplusplus < 202002L
#error "pctext needs C++20 (compile with -std=c++20 or later; pkg-config pctext++ gives the flag)"
#endif

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pctext::keytable {

// BIOS key word (scan << 8 | character) of a character typed on the PC keyboard (US layout),
// 0 when no key gives it. Control characters are those of Ctrl with a key (1 is Ctrl+A, 0 is
// Ctrl+2), except 8 Backspace, 9 Tab, 10 Ctrl+Enter, 13 Enter and 27 Escape; 127 is
// Ctrl+Backspace. Codes 128 to 255 give 0 (the PC types them only through Alt and the keypad).
std::uint16_t wordForChar(unsigned char c);

// The word of a named key: "Enter", "Escape", "Tab", "Shift+Tab", "Backspace", "Space", "Up",
// "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Insert", "Delete", "F1".."F12", with
// "Shift+", "Ctrl+", "Alt+" forms where the PC BIOS has them, "Alt+A".."Alt+Z", "Ctrl+A".."Ctrl+Z",
// and "Alt+0".."Alt+9"; names compare case-insensitively. Empty when the name is unknown. Also
// known: the other keys of the main block with Ctrl and Alt by their unshifted character
// ("Alt+-", "Ctrl+[", "Ctrl+6"), "Shift+" with a character key (its shifted character), the
// keypad keys "Keypad*", "Keypad-", "Keypad+" and "Keypad5" (the centre key), the aliases "Esc",
// "PageUp", "PageDown", "Ins" and "Del", '-' in place of '+' ("Ctrl-A", "Shift-Tab"), and any
// word written as "0x" and four hexadecimal digits.
std::optional<std::uint16_t> wordForName(std::string_view name);

// The canonical name of a key word ("F10", "Shift+Tab", "Ctrl+A"); empty for a plain printable
// character, which is its own name: a character 33 to 126 with the scan code its key gives it, or
// a character 128 to 255 with scan code 0. The space bar is "Space". A word that no key of the
// table gives is named by its value ("0x4C35"). wordForName of a name given here gives the word.
std::string nameOfWord(std::uint16_t word);

// Modifier bits, as xterm counts them (its parameter minus 1).
inline constexpr unsigned shift = 1, alt = 2, ctrl = 4;

// The word of the key whose word `word` is (with or without Shift), pressed with `modifiers`:
// withModifiers(0x3B00, shift) is Shift+F1 (0x5400), withModifiers(0x1E61, ctrl) Ctrl+A (0x1E01).
// 0 when the PC has no such key; a word of no key of the table comes back only without modifiers.
std::uint16_t withModifiers(std::uint16_t word, unsigned modifiers);

} // namespace pctext::keytable
