// Code page 437 on the terminal: UTF-8 through the complete table, or plain ASCII.
#include "pctext/cp437.hpp"
#include "platform/terminal/render.hpp"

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
// clang-format on

} // namespace

std::string_view glyph(std::uint8_t code, bool utf8) {
    if (blank(code)) return " ";
    if (utf8) return cp437::toUtf8(code);
    return {ascii + code, 1};
}

} // namespace pctext::terminal
