// The PC keyboard (US layout): each key's BIOS key words plain, with Shift, Ctrl and Alt.
#include "pctext/keytable.hpp"

#include <array>
#include <cstdio>

namespace pctext::keytable {

namespace {

// A key of the keyboard. Character keys have no name: they are named by their unshifted
// character. A form the BIOS does not give is 0.
struct Key {
    const char* name;
    std::uint16_t plain, shifted, ctrl, alt;
    bool keypad = false; // types a character, but the main block's key is the one that types it
};

// In scan code order (scan code set 1 as the BIOS keyboard service reports it).
// clang-format off
constexpr Key table[] = {
    {"Escape",    0x011B, 0x011B, 0x011B, 0x0100},
    {nullptr,     0x0231, 0x0221, 0,      0x7800}, // 1 !
    {nullptr,     0x0332, 0x0340, 0x0300, 0x7900}, // 2 @
    {nullptr,     0x0433, 0x0423, 0,      0x7A00}, // 3 #
    {nullptr,     0x0534, 0x0524, 0,      0x7B00}, // 4 $
    {nullptr,     0x0635, 0x0625, 0,      0x7C00}, // 5 %
    {nullptr,     0x0736, 0x075E, 0x071E, 0x7D00}, // 6 ^
    {nullptr,     0x0837, 0x0826, 0,      0x7E00}, // 7 &
    {nullptr,     0x0938, 0x092A, 0,      0x7F00}, // 8 *
    {nullptr,     0x0A39, 0x0A28, 0,      0x8000}, // 9 (
    {nullptr,     0x0B30, 0x0B29, 0,      0x8100}, // 0 )
    {nullptr,     0x0C2D, 0x0C5F, 0x0C1F, 0x8200}, // - _
    {nullptr,     0x0D3D, 0x0D2B, 0,      0x8300}, // = +
    {"Backspace", 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {"Tab",       0x0F09, 0x0F00, 0x9400, 0xA500},
    {nullptr,     0x1071, 0x1051, 0x1011, 0x1000}, // q
    {nullptr,     0x1177, 0x1157, 0x1117, 0x1100}, // w
    {nullptr,     0x1265, 0x1245, 0x1205, 0x1200}, // e
    {nullptr,     0x1372, 0x1352, 0x1312, 0x1300}, // r
    {nullptr,     0x1474, 0x1454, 0x1414, 0x1400}, // t
    {nullptr,     0x1579, 0x1559, 0x1519, 0x1500}, // y
    {nullptr,     0x1675, 0x1655, 0x1615, 0x1600}, // u
    {nullptr,     0x1769, 0x1749, 0x1709, 0x1700}, // i
    {nullptr,     0x186F, 0x184F, 0x180F, 0x1800}, // o
    {nullptr,     0x1970, 0x1950, 0x1910, 0x1900}, // p
    {nullptr,     0x1A5B, 0x1A7B, 0x1A1B, 0x1A00}, // [ {
    {nullptr,     0x1B5D, 0x1B7D, 0x1B1D, 0x1B00}, // ] }
    {"Enter",     0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {nullptr,     0x1E61, 0x1E41, 0x1E01, 0x1E00}, // a
    {nullptr,     0x1F73, 0x1F53, 0x1F13, 0x1F00}, // s
    {nullptr,     0x2064, 0x2044, 0x2004, 0x2000}, // d
    {nullptr,     0x2166, 0x2146, 0x2106, 0x2100}, // f
    {nullptr,     0x2267, 0x2247, 0x2207, 0x2200}, // g
    {nullptr,     0x2368, 0x2348, 0x2308, 0x2300}, // h
    {nullptr,     0x246A, 0x244A, 0x240A, 0x2400}, // j
    {nullptr,     0x256B, 0x254B, 0x250B, 0x2500}, // k
    {nullptr,     0x266C, 0x264C, 0x260C, 0x2600}, // l
    {nullptr,     0x273B, 0x273A, 0,      0x2700}, // ; :
    {nullptr,     0x2827, 0x2822, 0,      0x2800}, // ' "
    {nullptr,     0x2960, 0x297E, 0,      0x2900}, // ` ~
    {nullptr,     0x2B5C, 0x2B7C, 0x2B1C, 0x2B00}, // \ |
    {nullptr,     0x2C7A, 0x2C5A, 0x2C1A, 0x2C00}, // z
    {nullptr,     0x2D78, 0x2D58, 0x2D18, 0x2D00}, // x
    {nullptr,     0x2E63, 0x2E43, 0x2E03, 0x2E00}, // c
    {nullptr,     0x2F76, 0x2F56, 0x2F16, 0x2F00}, // v
    {nullptr,     0x3062, 0x3042, 0x3002, 0x3000}, // b
    {nullptr,     0x316E, 0x314E, 0x310E, 0x3100}, // n
    {nullptr,     0x326D, 0x324D, 0x320D, 0x3200}, // m
    {nullptr,     0x332C, 0x333C, 0,      0x3300}, // , <
    {nullptr,     0x342E, 0x343E, 0,      0x3400}, // . >
    {nullptr,     0x352F, 0x353F, 0,      0x3500}, // / ?
    {"Keypad*",   0x372A, 0x372A, 0x9600, 0x3700, true},
    {"Space",     0x3920, 0x3920, 0x3920, 0x3920},
    {"F1",        0x3B00, 0x5400, 0x5E00, 0x6800},
    {"F2",        0x3C00, 0x5500, 0x5F00, 0x6900},
    {"F3",        0x3D00, 0x5600, 0x6000, 0x6A00},
    {"F4",        0x3E00, 0x5700, 0x6100, 0x6B00},
    {"F5",        0x3F00, 0x5800, 0x6200, 0x6C00},
    {"F6",        0x4000, 0x5900, 0x6300, 0x6D00},
    {"F7",        0x4100, 0x5A00, 0x6400, 0x6E00},
    {"F8",        0x4200, 0x5B00, 0x6500, 0x6F00},
    {"F9",        0x4300, 0x5C00, 0x6600, 0x7000},
    {"F10",       0x4400, 0x5D00, 0x6700, 0x7100},
    // The cursor block: the grey keys' words (Alt with a keypad key is the digit entry).
    {"Home",      0x4700, 0x4700, 0x7700, 0x9700},
    {"Up",        0x4800, 0x4800, 0x8D00, 0x9800},
    {"PgUp",      0x4900, 0x4900, 0x8400, 0x9900},
    {"Keypad-",   0x4A2D, 0x4A2D, 0x8E00, 0x4A00, true},
    {"Left",      0x4B00, 0x4B00, 0x7300, 0x9B00},
    {"Keypad5",   0x4C00, 0x4C00, 0x8F00, 0,      true},
    {"Right",     0x4D00, 0x4D00, 0x7400, 0x9D00},
    {"Keypad+",   0x4E2B, 0x4E2B, 0x9000, 0x4E00, true},
    {"End",       0x4F00, 0x4F00, 0x7500, 0x9F00},
    {"Down",      0x5000, 0x5000, 0x9100, 0xA000},
    {"PgDn",      0x5100, 0x5100, 0x7600, 0xA100},
    {"Insert",    0x5200, 0x5200, 0x9200, 0xA200},
    {"Delete",    0x5300, 0x5300, 0x9300, 0xA300},
    {"F11",       0x8500, 0x8700, 0x8900, 0x8B00},
    {"F12",       0x8600, 0x8800, 0x8A00, 0x8C00},
};

struct Alias {
    const char* name;
    const char* key;
};
constexpr Alias aliases[] = {
    {"Esc", "Escape"}, {"PageUp", "PgUp"}, {"PageDown", "PgDn"}, {"Ins", "Insert"}, {"Del", "Delete"},
};
// clang-format on

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

const Key* byName(std::string_view name) {
    for (const Alias& a : aliases)
        if (same(name, a.name)) name = a.key;
    for (const Key& k : table)
        if (k.name != nullptr && same(name, k.name)) return &k;
    return nullptr;
}

// The key whose unmodified word (or Shift word) is `word`.
const Key* byWord(std::uint16_t word) {
    for (const Key& k : table)
        if (k.plain >> 8 == word >> 8) return k.plain == word || k.shifted == word ? &k : nullptr;
    return nullptr;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::uint16_t> hexWord(std::string_view name) {
    if (name.size() != 6 || name[0] != '0' || lower(name[1]) != 'x') return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = 2; i < 6; ++i) {
        const int d = hexDigit(name[i]);
        if (d < 0) return std::nullopt;
        value = value << 4 | static_cast<unsigned>(d);
    }
    return static_cast<std::uint16_t>(value);
}

// Strips a leading "Shift+", "Ctrl+" or "Alt+" (or with '-') that is followed by a key name.
bool takeModifier(std::string_view& name, unsigned& modifiers) {
    static constexpr struct {
        std::string_view prefix;
        unsigned bit;
    } prefixes[] = {{"shift", shift}, {"ctrl", ctrl}, {"alt", alt}};
    for (const auto& p : prefixes) {
        const std::size_t n = p.prefix.size();
        if (name.size() > n + 1 && same(name.substr(0, n), p.prefix) &&
            (name[n] == '+' || name[n] == '-')) {
            name.remove_prefix(n + 1);
            modifiers |= p.bit;
            return true;
        }
    }
    return false;
}

std::string characterName(const Key& k) {
    const auto c = static_cast<char>(k.plain & 0xFF);
    return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

} // namespace

namespace {
std::uint16_t searchWordForChar(unsigned char c) {
    if (c == 0) return 0x0300; // Ctrl+2
    for (const Key& k : table)
        if (!k.keypad && (k.plain & 0xFF) == c) return k.plain;
    for (const Key& k : table)
        if (!k.keypad && (k.shifted & 0xFF) == c) return k.shifted;
    // Control characters: Ctrl with a key; the first key in scan order that gives it (LF is
    // Ctrl+Enter, as on the PC, rather than Ctrl+J).
    for (const Key& k : table)
        if (!k.keypad && k.ctrl != 0 && (k.ctrl & 0xFF) == c) return k.ctrl;
    return 0;
}
} // namespace

// Every typed character asks this: the table's search done once for all 256.
std::uint16_t wordForChar(unsigned char c) {
    static const std::array<std::uint16_t, 256> words = [] {
        std::array<std::uint16_t, 256> w{};
        for (unsigned i = 0; i < 256; ++i) w[i] = searchWordForChar(static_cast<unsigned char>(i));
        return w;
    }();
    return words[c];
}

std::uint16_t withModifiers(std::uint16_t word, unsigned modifiers) {
    if ((modifiers & (shift | ctrl | alt)) == 0) return word;
    const Key* k = byWord(word);
    if (k == nullptr) return 0;
    if (modifiers & alt) return k->alt;
    if (modifiers & ctrl) return k->ctrl;
    return k->shifted;
}

std::optional<std::uint16_t> wordForName(std::string_view name) {
    if (const auto w = hexWord(name)) return w;
    unsigned modifiers = 0;
    while (takeModifier(name, modifiers)) {
    }
    std::uint16_t base = 0;
    if (const Key* k = byName(name))
        base = k->plain;
    else if (name.size() == 1 && name[0] >= 32 && name[0] < 127)
        base = wordForChar(static_cast<unsigned char>(name[0]));
    if (base == 0) return std::nullopt;
    const std::uint16_t word = withModifiers(base, modifiers);
    if (word == 0) return std::nullopt;
    return word;
}

std::string nameOfWord(std::uint16_t word) {
    if (word >> 8 == 0 && (word & 0xFF) >= 128) return {};
    for (const Key& k : table) {
        if (word == 0) break; // no key gives 0: the absent forms are 0
        const std::string name = k.name != nullptr ? std::string(k.name) : characterName(k);
        if (word == k.plain) return k.name != nullptr ? name : std::string();
        if (word == k.shifted) return k.name != nullptr ? "Shift+" + name : std::string();
        if (word == k.ctrl) return "Ctrl+" + name;
        if (word == k.alt) return "Alt+" + name;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(word));
    return hex;
}

} // namespace pctext::keytable
