// The code pages on the terminal: UTF-8 through their complete tables, or plain ASCII.
#include "pctext/codepage.hpp"
#include "pctext/cp437.hpp"
#include "platform/terminal/render.hpp"

#include <array>
#include <atomic>
#include <iterator>

namespace pctext::terminal {

namespace {

// For terminals that are not UTF-8: the nearest ASCII character of each code. Frames become
// + - |, shades and blocks . : # and letters lose their accents.
// clang-format off
constexpr char ascii[257] =
    " oov***.#o#mfdd*"      // 0-15:    ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "><|!PS_|^v><L-^v"      // 16-31:   ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"      // 128-143: ÇüéâäàåçêëèïîìÄÅ
    "EaAooouuyOUcLYPf"      // 144-159: ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    "aiounNao?--%%!<>"      // 160-175: áíóúñÑªº¿⌐¬½¼¡«»
    ".:#|++++++|+++++"      // 176-191: ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "++++-++++++++-++"      // 192-207: └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "+++++++++++#####"      // 208-223: ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "aBGpSsutFTOd8pen"      // 224-239: αßΓπΣσµτΦΘΩδ∞φε∩
    "=+><()/~o..vn2# ";     // 240-255: ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■
// The upper halves of the other pages, the same way (Cyrillic and Greek letters by their sound).
constexpr char ascii737[129] =
    "ABGDEZHTIKLMNXOP" // ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠ
    "RSTUFXYOabgdezh8" // ΡΣΤΥΦΧΨΩαβγδεζηθ
    "iklmnxoprsstupxy" // ικλμνξοπρσςτυφχψ
    ".:#|++++++|+++++" // ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "++++-++++++++-++" // └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "+++++++++++#####" // ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "waehiiouuwAEHIOU" // ωάέήϊίόύϋώΆΈΉΊΌΎ
    "W+><IU/~o..vn2# "; // Ώ±≥≤ΪΫ÷≈°∙·√ⁿ²■
constexpr char ascii850[129] =
    "CueaaaaceeeiiiAA" // ÇüéâäàåçêëèïîìÄÅ
    "EaAooouuyOUoLOxf" // ÉæÆôöòûùÿÖÜø£Ø×ƒ
    "aiounNao?r-%%!<>" // áíóúñÑªº¿®¬½¼¡«»
    ".:#|+AAAc+|++cY+" // ░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐
    "++++-+aA+++++-+o" // └┴┬├─┼ãÃ╚╔╩╦╠═╬¤
    "dDEEEiIII++##|I#" // ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀
    "OBOOoOupPUUUyY-'" // ÓßÔÒõÕµþÞÚÛÙýÝ¯´
    "-+_3PS/,o\".132# "; // ±‗¾¶§÷¸°¨·¹³²■
constexpr char ascii852[129] =
    "CueaauccleOoiZAC" // ÇüéâäůćçłëŐőîŹÄĆ
    "ELlooLlSsOUTtLxc" // ÉĹĺôöĽľŚśÖÜŤťŁ×č
    "aiouAaZzEe-zCs<>" // áíóúĄąŽžĘę¬źČş«»
    ".:#|+AAES+|++Zz+" // ░▒▓│┤ÁÂĚŞ╣║╗╝Żż┐
    "++++-+Aa+++++-+o" // └┴┬├─┼Ăă╚╔╩╦╠═╬¤
    "dDDEdNIIe++##TU#" // đĐĎËďŇÍÎě┘┌█▄ŢŮ▀
    "OBONnnSsRUrUyYt'" // ÓßÔŃńňŠšŔÚŕŰýÝţ´
    "-\",vuS/,o\".uRr# "; // ˝˛ˇ˘§÷¸°¨˙űŘř■
constexpr char ascii857[129] =
    "CueaaaaceeeiiiAA" // ÇüéâäàåçêëèïîıÄÅ
    "EaAooouuIOUoLOSs" // ÉæÆôöòûùİÖÜø£ØŞş
    "aiounNGg?r-%%!<>" // áíóúñÑĞğ¿®¬½¼¡«»
    ".:#|+AAAc+|++cY+" // ░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐
    "++++-+aA+++++-+o" // └┴┬├─┼ãÃ╚╔╩╦╠═╬¤
    "oaEEE^III++##|I#" // ºªÊËÈ⌂ÍÎÏ┘┌█▄¦Ì▀
    "OBOOoOu^xUUUiy-'" // ÓßÔÒõÕµ⌂×ÚÛÙìÿ¯´
    "-+^3PS/,o\".132# "; // ±⌂¾¶§÷¸°¨·¹³²■
constexpr char ascii866[129] =
    "ABVGDEZZIIKLMNOP" // АБВГДЕЖЗИЙКЛМНОП
    "RSTUFHCCSS'Y'EUA" // РСТУФХЦЧШЩЪЫЬЭЮЯ
    "abvgdezziiklmnop" // абвгдежзийклмноп
    ".:#|++++++|+++++" // ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "++++-++++++++-++" // └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "+++++++++++#####" // ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "rstufhccss'y'eua" // рстуфхцчшщъыьэюя
    "EeEeIiUuo..vNo# "; // ЁёЄєЇїЎў°∙·√№¤■
// clang-format on

const char* upperAscii(codepage::Page page) {
    switch (page) {
    case codepage::Page::Cp737:
        return ascii737;
    case codepage::Page::Cp850:
        return ascii850;
    case codepage::Page::Cp852:
        return ascii852;
    case codepage::Page::Cp857:
        return ascii857;
    case codepage::Page::Cp866:
        return ascii866;
    case codepage::Page::Cp437:
        break;
    }
    return ascii + 128;
}

} // namespace

namespace {

using Tables = std::array<GlyphTable, 2 * std::size(codepage::pages)>;

std::atomic<const Tables*> built{nullptr};

// Apart from the lookup, which runs at every presentation and so needs no registers saved.
[[gnu::cold, gnu::noinline]] const Tables& makeTables() {
    static const Tables tables = [] {
        Tables t{};
        for (std::size_t p = 0; p < std::size(codepage::pages); ++p)
            for (int code = 0; code < 256; ++code)
                for (const bool u : {false, true})
                    t[2 * p + (u ? 1 : 0)].bytes[code] =
                        glyph(static_cast<std::uint8_t>(code), u, codepage::pages[p]);
        return t;
    }();
    built.store(&tables, std::memory_order_release);
    return tables;
}

} // namespace

const GlyphTable& glyphTable(codepage::Page page, bool utf8) {
    std::size_t p = 0;
    while (p + 1 < std::size(codepage::pages) && codepage::pages[p] != page) ++p;
    const Tables* tables = built.load(std::memory_order_acquire);
    return (tables != nullptr ? *tables : makeTables())[2 * p + (utf8 ? 1 : 0)];
}

std::string_view glyph(std::uint8_t code, bool utf8, codepage::Page page) {
    if (blank(code)) return " ";
    if (page == codepage::Page::Cp437 || code < 128)
        return utf8 ? cp437::toUtf8(code) : std::string_view{ascii + code, 1};
    if (utf8) return codepage::toUtf8(page, code);
    return {upperAscii(page) + (code - 128), 1};
}

} // namespace pctext::terminal
