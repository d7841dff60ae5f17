// Key: names and key words from the one key table.
#include "pctext/key.hpp"

#include "pctext/keytable.hpp"

namespace pctext {

// A single character stands for itself, so "5" is the character 5 and never reaches the table.
// Longer names are looked up, and a word that makes no valid key gives nullopt.
std::optional<Key> Key::parse(std::string_view name) {
    if (name.size() == 1) return character(static_cast<unsigned char>(name[0]));
    const std::optional<std::uint16_t> word = keytable::wordForName(name);
    if (!word) return std::nullopt;
    const Key key = fromWord(*word);
    if (!key.valid()) return std::nullopt;
    return key;
}

// An extended key becomes two bytes, NUL and its scan code; an invalid key gives an empty string.
std::string Key::keyString() const {
    if (isCharacter()) return std::string(1, static_cast<char>(code()));
    if (isExtended()) return std::string{'\0', static_cast<char>(scan())};
    return {};
}

std::uint16_t Key::word() const {
    if (isCharacter()) return keytable::wordForChar(code());
    return static_cast<std::uint16_t>(scan() << 8);
}

std::string Key::name() const {
    if (!valid()) return {};
    // A character without a key word of its own is looked up by its bare code, with a zero high
    // byte.
    const std::uint16_t w = isCharacter() && word() == 0 ? code() : word();
    std::string named = keytable::nameOfWord(w);
    if (named.empty()) return std::string(1, static_cast<char>(code()));
    return named;
}

} // namespace pctext
