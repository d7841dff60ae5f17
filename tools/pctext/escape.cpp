// Messages that quote what a script gave: its bytes shown so that none reaches the terminal as a
// control.
#include "cli.hpp"

#include "pctext/cp437.hpp"

namespace pctext::cli {

namespace {

// The length of the well-formed UTF-8 sequence of a printable character at s[i], or 0.
std::size_t printableSequence(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead >= 0x20 && lead < 0x7F) return 1;
    const cp437::Utf8Char u = cp437::decodeUtf8(s.substr(i));
    // Below U+00A0 lie C0, DEL and the C1 controls, which some terminals obey as ESC sequences.
    if (u.status != cp437::Utf8Char::Ok || u.character < 0xA0) return 0;
    return u.length;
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
