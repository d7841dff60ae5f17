// Key scripts to BIOS key words (scan byte high, character byte low), through the key table.
#include "pctext/emulator.hpp"
#include "pctext/keytable.hpp"

#include <cctype>
#include <optional>
#include <string>

namespace pctext::emulator {

namespace {

// A character of a script: the key that types it, or (codes the keyboard has no key for, such
// as code page 437's letters above 127) the character with scan code 0, as Alt and the keypad
// type it.
std::uint16_t typed(unsigned char c) {
    const std::uint16_t word = keytable::wordForChar(c);
    return word != 0 ? word : c;
}

// "Wait N" (any case): a pause of N milliseconds, 1-65535; anything else after "Wait " is an
// unknown name.
std::optional<std::uint16_t> pause(std::string_view name) {
    constexpr std::string_view word = "wait ";
    if (name.size() <= word.size()) return std::nullopt;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != word[i]) return std::nullopt;
    const std::string_view digits = name.substr(word.size());
    std::uint32_t ms = 0;
    for (const char d : digits) {
        if (d < '0' || d > '9' || ms > 65535) return std::nullopt;
        ms = ms * 10 + static_cast<std::uint32_t>(d - '0');
    }
    if (ms < 1 || ms > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(ms);
}

} // namespace

std::vector<std::uint16_t> parseKeys(std::string_view keys) {
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto c = static_cast<unsigned char>(keys[i]);
        if (c == '{') {
            // "{{}" and "{}}" stand for the braces themselves.
            const std::size_t end = keys.find('}', i + 2);
            if (end == std::string_view::npos)
                throw std::invalid_argument("unterminated key name in key script");
            const std::string_view name = keys.substr(i + 1, end - i - 1);
            if (const std::optional<std::uint16_t> ms = pause(name)) {
                out.push_back(pauseMark);
                out.push_back(*ms);
                i = end;
                continue;
            }
            const std::optional<std::uint16_t> word = keytable::wordForName(name);
            if (!word) throw std::invalid_argument("unknown key name {" + std::string(name) + "}");
            out.push_back(*word);
            i = end;
            continue;
        }
        out.push_back(typed(c));
    }
    return out;
}

} // namespace pctext::emulator
