// Text arguments of the pctext command: UTF-8 on the command line, the screen's code page on the
// screen.
#include <cstdlib>

#include "cli.hpp"
#include "pctext/codepage.hpp"
#include "pctext/cp437.hpp"

namespace pctext::cli {

void chooseCodePage(const std::vector<std::string>& args) {
    const auto named = [](const std::string& where, const std::string& value) {
        const std::optional<codepage::Page> page = codepage::byName(value);
        if (!page)
            throw UsageError(where + ": " + value +
                             " is not a code page pctext has (437, 737, 850, 852, 857, 866)");
        return *page;
    };
    codepage::Page page = codepage::forEnvironment();
    if (const char* env = std::getenv("PCTEXT_CODEPAGE"); env != nullptr && *env != '\0')
        page = named("PCTEXT_CODEPAGE", env);
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        if (args[i] != "--codepage") continue;
        if (i + 1 == args.size()) throw UsageError("--codepage needs a value");
        page = named("--codepage", args[i + 1]);
        ++i;
    }
    codepage::setScreen(page);
}

std::string fromUtf8(std::string_view text) {
    return codepage::fromUtf8(codepage::screen(), text, static_cast<char>(cp437::standIn));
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
    return codepage::fromUtf8(codepage::screen(), joined, static_cast<char>(cp437::standIn));
}

} // namespace pctext::cli
