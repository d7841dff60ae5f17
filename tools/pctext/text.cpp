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

} // namespace pctext::cli
