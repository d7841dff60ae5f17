// Key names to BIOS key words (scan byte high, character byte low).
#include "pctext/emulator.hpp"

#include <cctype>
#include <string>

namespace pctext::emulator {

namespace {

struct NamedKey {
    const char* name;
    std::uint16_t word;
};

// clang-format off
constexpr NamedKey named[] = {
    {"Enter", 0x1C0D}, {"Tab", 0x0F09}, {"Esc", 0x011B}, {"Backspace", 0x0E08}, {"Space", 0x3920},
    {"Up", 0x4800}, {"Down", 0x5000}, {"Left", 0x4B00}, {"Right", 0x4D00},
    {"Home", 0x4700}, {"End", 0x4F00}, {"PgUp", 0x4900}, {"PgDn", 0x5100},
    {"Insert", 0x5200}, {"Delete", 0x5300}, {"Shift-Tab", 0x0F00},
    {"F1", 0x3B00}, {"F2", 0x3C00}, {"F3", 0x3D00}, {"F4", 0x3E00}, {"F5", 0x3F00}, {"F6", 0x4000},
    {"F7", 0x4100}, {"F8", 0x4200}, {"F9", 0x4300}, {"F10", 0x4400}, {"F11", 0x8500}, {"F12", 0x8600},
    {"{", 0x1A7B}, {"}", 0x1B7D},
};
// Scan codes of the letters A to Z and of the digit row 1 2 ... 9 0 on the PC keyboard.
constexpr std::uint8_t letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                         0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                         0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// clang-format on

std::uint8_t scanOf(unsigned char c) {
    if (std::isalpha(c)) return letterScan[std::toupper(c) - 'A'];
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(c - '1' + 2);
    if (c == '0') return 0x0B;
    if (c == ' ') return 0x39;
    return 0;
}

std::uint16_t byName(const std::string& name) {
    for (const NamedKey& k : named)
        if (name == k.name) return k.word;
    if (name.size() == 6 && name.starts_with("Ctrl-") &&
        std::isalpha(static_cast<unsigned char>(name[5]))) {
        const auto c =
            static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[5])));
        return static_cast<std::uint16_t>(scanOf(c) << 8 | (c - 'A' + 1));
    }
    if (name.size() == 5 && name.starts_with("Alt-") &&
        std::isalnum(static_cast<unsigned char>(name[4]))) {
        const auto c = static_cast<unsigned char>(name[4]);
        if (std::isdigit(c)) // Alt with the digit row: scan codes 120 (Alt-1) to 129 (Alt-0)
            return static_cast<std::uint16_t>((c == '0' ? 129 : 120 + (c - '1')) << 8);
        return static_cast<std::uint16_t>(scanOf(c) << 8);
    }
    throw std::invalid_argument("unknown key name {" + name + "}");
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
            out.push_back(byName(std::string(keys.substr(i + 1, end - i - 1))));
            i = end;
            continue;
        }
        out.push_back(static_cast<std::uint16_t>(scanOf(c) << 8 | c));
    }
    return out;
}

} // namespace pctext::emulator
