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

std::string toUtf8Text(std::string_view cp437Text) {
    return cp437::toUtf8(cp437Text);
}

std::vector<std::string> wrapLines(std::string_view text, int width) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::string line, word;
    auto endWord = [&] {
        while (static_cast<int>(word.size()) > width) { // a word longer than a line is cut
            if (!line.empty()) lines.push_back(std::move(line)), line.clear();
            lines.push_back(word.substr(0, static_cast<std::size_t>(width)));
            word.erase(0, static_cast<std::size_t>(width));
        }
        if (word.empty()) return;
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width)
            lines.push_back(std::move(line)), line.clear();
        if (!line.empty()) line += ' ';
        line += word;
        word.clear();
    };
    for (const char c : text) {
        if (c == '\n') {
            endWord();
            lines.push_back(std::move(line));
            line.clear();
        } else if (c == ' ') {
            endWord();
        } else {
            word += c;
        }
    }
    endWord();
    lines.push_back(std::move(line));
    return lines;
}

} // namespace pctext::cli
