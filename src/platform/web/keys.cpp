// The page's keyboard as the PC keyboard: a browser key (KeyboardEvent.key with its modifiers)
// to a BIOS key word, through the PC key table; a paste as typed text.
#include <string_view>

#include "pctext/codepage.hpp"
#include "pctext/keytable.hpp"
#include "platform/web/web.hpp"

namespace pctext::web {

namespace {

// KeyboardEvent.key values of the keys without a character, and their names in the key table.
struct NamedKey {
    std::string_view browserName;
    const char* tableName;
};
constexpr NamedKey namedKeys[] = {
    {"ArrowUp", "Up"},     {"ArrowDown", "Down"}, {"ArrowRight", "Right"},
    {"ArrowLeft", "Left"}, {"Home", "Home"},      {"End", "End"},
    {"PageUp", "PgUp"},    {"PageDown", "PgDn"},  {"Insert", "Insert"},
    {"Delete", "Delete"},  {"Clear", "Keypad5"},  {"Enter", "Enter"},
    {"Escape", "Escape"},  {"Tab", "Tab"},        {"Backspace", "Backspace"},
    {"F1", "F1"},          {"F2", "F2"},          {"F3", "F3"},
    {"F4", "F4"},          {"F5", "F5"},          {"F6", "F6"},
    {"F7", "F7"},          {"F8", "F8"},          {"F9", "F9"},
    {"F10", "F10"},        {"F11", "F11"},        {"F12", "F12"},
};

// One character of UTF-8, or U+FFFD for a malformed sequence; advances `at`.
char32_t nextCharacter(std::string_view s, std::size_t& at) {
    const auto b = static_cast<unsigned char>(s[at++]);
    const int extra = b < 0x80         ? 0
                      : (b >> 5) == 6  ? 1
                      : (b >> 4) == 14 ? 2
                      : (b >> 3) == 30 ? 3
                                       : -1;
    if (extra < 0) return 0xFFFD;
    char32_t c = extra == 0 ? b : b & (0x3Fu >> extra);
    for (int i = 0; i < extra; ++i) {
        if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) return 0xFFFD;
        c = c << 6 | (static_cast<unsigned char>(s[at++]) & 0x3Fu);
    }
    return c;
}

// The word that typing a code page 437 character gives: its key's word, or, for the characters
// 128 to 255 that no key types, the character with scan code 0.
std::uint16_t typed(std::uint8_t code) {
    const std::uint16_t word = keytable::wordForChar(code);
    return word != 0 || code < 128 ? word : code;
}

} // namespace

int keyWord(std::string_view key, unsigned modifiers) {
    modifiers &= keytable::shift | keytable::alt | keytable::ctrl;
    for (const NamedKey& k : namedKeys) {
        if (k.browserName != key) continue;
        const std::optional<std::uint16_t> word = keytable::wordForName(k.tableName);
        const std::uint16_t w = word ? keytable::withModifiers(*word, modifiers) : 0;
        return w == 0 ? -1 : w;
    }
    if (key.empty()) return -1;
    std::size_t at = 0;
    const char32_t c = nextCharacter(key, at);
    if (at != key.size()) return -1; // a key the PC does not have ("Shift", "CapsLock", "Meta")
    const std::optional<std::uint8_t> code = codepage::fromUnicode(platform::machine().page, c);
    if (!code || *code < 32 || *code == 127) return -1;
    const std::uint16_t word = typed(*code);
    // The character already carries Shift; Ctrl and Alt pick the key's other words.
    const unsigned others = modifiers & ~keytable::shift;
    const std::uint16_t w =
        others == 0 || word < 0x100 ? word : keytable::withModifiers(word, others);
    return w == 0 ? -1 : w;
}

// A paste types its text, as the terminal's paste does, each key marked with the paste's
// number (console::lastKeyPaste): each line break (CR LF, CR or LF) and
// tab comes as one blank, other control characters are dropped, and characters that code page
// 437 lacks come as '?'.
void pasted(std::string_view utf8) {
    const std::uint32_t paste = ++platform::machine().pastes;
    std::size_t at = 0;
    while (at < utf8.size()) {
        char32_t c = nextCharacter(utf8, at);
        if (c == '\r' && at < utf8.size() && utf8[at] == '\n') ++at; // CR LF is one line break
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
        if (c < 32 || c == 127 || (c >= 0x80 && c < 0xA0)) continue;
        const std::optional<std::uint8_t> code = codepage::fromUnicode(platform::machine().page, c);
        const std::uint16_t word = typed(code && *code >= 32 ? *code : '?');
        if (word != 0) keyArrived(word, paste);
    }
}

} // namespace pctext::web
