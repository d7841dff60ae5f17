// Text arguments of the pctext command: UTF-8 on the command line, code page 437 on the screen.
#include "cli.hpp"
#include "pctext/cp437.hpp"

namespace pctext::cli {

std::string fromUtf8(std::string_view text) {
    return cp437::fromUtf8(text);
}

std::string textArgument(std::string_view text) {
    // whiptail's convention: a backslash and an n in the argument is a line break.
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            joined += '\n';
            ++i;
        } else {
            joined += text[i];
        }
    }
    return cp437::fromUtf8(joined);
}

std::string printable(std::string_view argument) {
    std::string out;
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char hex[] = "0123456789abcdef";
            out.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 15]);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace pctext::cli
