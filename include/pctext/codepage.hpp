// pctext/codepage.hpp: the code page the PC screen shows its bytes in.
//
// Video memory holds bytes; the screen's code page decides what each byte looks like, as the
// national PCs' character ROMs did: the same byte 0xA0 is á under 437, 850 and 857, а (Cyrillic)
// under 866, ά under 737's 0xE1 and so on. The routines store exactly the bytes they are given
// whatever the page; only what shows them follows it: the terminal's UTF-8 output, the key decoder
// (UTF-8 typed in the terminal becomes the page's byte; a character the page lacks arrives as the
// key 0x7F, which no key of the PC types and every editor refuses with its tone), the emulator's
// text dumps, the screenshots (TXT, ANSI, HTML and PNG: the PNG glyphs come from the same PC ROM
// fonts of fonts-pc, which hold the Latin, Greek and Cyrillic letters of every page here), the web
// page and recordings.
//
// Codes 1 to 31 and 127 show the PC's control glyphs (smileys, arrows, the house) on every page,
// code 0 a blank, as the national ROMs kept them. Code page 857 leaves 0xD5, 0xE7 and 0xF2
// without a character: they show the house (U+2302, the glyph of code 0x7F).
//
// Under 850, 852 and 857 the bytes of frame styles 3 and 4 (0xD5 0xB8 0xD4 0xBE, 0xD6 0xB7 0xD3
// 0xBD) are letters: the widgets (pctext/ui.hpp) and the pctext command draw frame styles 1 and 2
// only there. WINDOMGR and DRAWBOX still store the bytes they are asked for.
//
// A program that chooses nothing shows code page 437.
#pragma once

// Single-threaded: call pctext from one thread only (its signal handlers touch only the terminal).
#if __cplusplus < 202002L
#error "pctext needs C++20 (compile with -std=c++20 or later; pkg-config pctext++ gives the flag)"
#endif

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pctext::codepage {

// The pages, by their numbers: the United States (437), Greek (737), Western European (850),
// Central European (852), Turkish (857) and Cyrillic (866).
enum class Page : std::uint16_t {
    Cp437 = 437,
    Cp737 = 737,
    Cp850 = 850,
    Cp852 = 852,
    Cp857 = 857,
    Cp866 = 866,
};
inline constexpr Page pages[] = {Page::Cp437, Page::Cp737, Page::Cp850,
                                 Page::Cp852, Page::Cp857, Page::Cp866};

// A page by its number, with or without a "cp" or "ibm" in front, in any case ("866", "CP852",
// "ibm850"); nullopt for any other text.
std::optional<Page> byName(std::string_view name);

// The page a locale's language wrote on the PC (a locale name as in LANG: "ru_RU.UTF-8",
// "pl_PL", "sr_RS@latin"): Cyrillic languages 866 (ru, uk, be, bg, mk, sr, kk, ky, tg, mn, tt),
// Central European ones 852 (pl, cs, sk, hu, sl, hr, bs, ro, sq, hsb, dsb, and sr@latin), Western
// European ones 850 (de, fr, es, it, pt, nl, da, sv, nb, nn, no, fi, is, ca, gl, eu, ga, gd, cy,
// br, oc, lb, fo, af, wa, fy, rm), Greek 737 (el), Turkish 857 (tr); everything else 437 (C,
// POSIX, en, ja, ...).
Page forLocale(std::string_view locale);
// The page of the locale in effect for characters: the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty (437 when none is).
Page forEnvironment();

// The character that `page` shows for a code (see above for codes 0 to 31 and 127).
char32_t toUnicode(Page page, std::uint8_t code);
// The same character as UTF-8 (1 to 3 bytes).
std::string_view toUtf8(Page page, std::uint8_t code);
// The code that shows a character on `page`, if the page has it: printable ASCII is itself, the
// control glyphs are codes 1 to 31 and 127, except where the page has the same character as a
// letter of its own above 127 (850's, 852's and 857's ¶ and §), which is that code.
std::optional<std::uint8_t> fromUnicode(Page page, char32_t character);
// A whole string of the page's bytes as UTF-8.
std::string toUtf8(Page page, std::string_view text);
// UTF-8 text as the page's bytes: each character the code that shows it, U+0001 to U+001F as
// codes 1 to 31, and `replacement` for a character the page lacks and for each invalid or
// incomplete sequence.
std::string fromUtf8(Page page, std::string_view text, char replacement);

// True where frame styles 3 and 4 are letters (850, 852 and 857).
bool framesAreLetters(Page page);

// The screen's page: what every display shows the bytes in and the key decoder types. Takes
// effect at once (a terminal showing the screen repaints it at the next presentation). The
// emulated PC's power cycle sets it back to 437.
void setScreen(Page page);
Page screen();

} // namespace pctext::codepage
