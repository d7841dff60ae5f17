// Messages that quote what a script gave: its bytes shown so that none reaches the terminal as a
// control.
#include "cli.hpp"

namespace pctext::cli {

namespace {

// The length of the well-formed UTF-8 sequence of a printable character at s[i], or 0.
std::size_t printableSequence(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    if (lead >= 0x20 && lead < 0x7F) return 1;
    std::size_t length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0u) != 0x80u) return 0;
        c = c << 6 | (b(i + k) & 0x3Fu);
    }
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    if (c < 0xA0) return 0; // the C1 controls, which some terminals obey as ESC sequences
    return length;
}

} // namespace

std::string escapedForMessage(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\\') {
            out += "\\\\";
            ++i;
        } else if (const std::size_t n = printableSequence(text, i); n != 0) {
            out.append(text, i, n);
            i += n;
        } else {
            const auto byte = static_cast<unsigned char>(text[i++]);
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

} // namespace pctext::cli
