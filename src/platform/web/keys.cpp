// The page's keyboard as the PC keyboard: a browser key (KeyboardEvent.key with its modifiers)
// to a BIOS key word, through the PC key table; a paste as typed text.
#include <string_view>

#include "platform/terminal/decode.hpp"
#include "platform/web/web.hpp"
#include "pctext/cp437.hpp"

namespace pctext::web {

namespace {

namespace kt = terminal::keys;

struct NamedKey {
    std::string_view browserName;
    kt::Named key;
};
// KeyboardEvent.key values of the keys that have no character.
constexpr NamedKey namedKeys[] = {
    {"ArrowUp", kt::Up},       {"ArrowDown", kt::Down},     {"ArrowRight", kt::Right},
    {"ArrowLeft", kt::Left},   {"Home", kt::Home},          {"End", kt::End},
    {"PageUp", kt::PageUp},    {"PageDown", kt::PageDown},  {"Insert", kt::Insert},
    {"Delete", kt::Delete},    {"Clear", kt::Centre},       {"F1", kt::F1},
    {"F2", kt::F2},            {"F3", kt::F3},              {"F4", kt::F4},
    {"F5", kt::F5},            {"F6", kt::F6},              {"F7", kt::F7},
    {"F8", kt::F8},            {"F9", kt::F9},              {"F10", kt::F10},
    {"F11", kt::F11},          {"F12", kt::F12},
};

struct ControlKey {
    std::string_view browserName;
    std::uint8_t code;
};
constexpr ControlKey controlKeys[] = {
    {"Enter", 13}, {"Escape", 27}, {"Tab", 9}, {"Backspace", 8},
};

// One character of UTF-8, or U+FFFD for a malformed sequence; advances `at`.
char32_t nextCharacter(std::string_view s, std::size_t& at) {
    const auto b = static_cast<unsigned char>(s[at++]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t c = extra == 0 ? b : b & (0x3Fu >> extra);
    for (int i = 0; i < extra; ++i) {
        if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) return 0xFFFD;
        c = c << 6 | (static_cast<unsigned char>(s[at++]) & 0x3Fu);
    }
    return c;
}

} // namespace

// Modifier bits from the page: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta (as the key table counts them).
int keyWord(std::string_view key, unsigned modifiers) {
    for (const NamedKey& k : namedKeys)
        if (k.browserName == key) return kt::named(k.key, modifiers);
    for (const ControlKey& k : controlKeys)
        if (k.browserName == key) return kt::character(k.code, modifiers);
    std::size_t at = 0;
    if (key.empty()) return -1;
    const char32_t c = nextCharacter(key, at);
    if (at != key.size()) return -1; // a named key that the PC does not have ("Shift", "Meta")
    const std::optional<std::uint8_t> code = cp437::fromUnicode(c);
    if (!code || *code < 32) return -1;
    // The character already carries Shift; Ctrl and Alt pick the key's other codes.
    const std::uint16_t word = kt::character(*code, modifiers & ~kt::shift);
    return word == 0 ? -1 : word;
}

// A paste types its text: a line break (CR LF, CR or LF) is Enter, a tab Tab; other control
// characters are left out, and characters that code page 437 lacks come as '?'.
void pasted(std::string_view utf8) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        const char32_t c = nextCharacter(utf8, at);
        if (c == '\r' && at < utf8.size() && utf8[at] == '\n') continue; // the LF makes the Enter
        if (c == '\r' || c == '\n') {
            keyArrived(kt::control(13));
        } else if (c == '\t') {
            keyArrived(kt::control(9));
        } else if (c >= 32 && c != 127) {
            const std::optional<std::uint8_t> code = cp437::fromUnicode(c);
            keyArrived(kt::character(code && *code >= 32 ? *code : '?', 0));
        }
    }
}

} // namespace pctext::web
