// pctext/key.hpp: one PC key as a value: a character (code 1-255) or an extended key (a scan code
// 1-255 with character byte 0: the arrows, F1-F12, Alt+letters, ...). pctext is single-threaded.
//
//   pctext::Key k = pctext::Key::fromGetkey(pctext::GETKEY());
//   if (k == pctext::Key::F10) ...
//   pctext::Key::parse("Shift+Tab") == pctext::Key::ShiftTab;  pctext::Key::F(10).name() == "F10"
#pragma once

#if __cplusplus < 202002L
#error "pctext needs C++20 (compile with -std=c++20 or later; pkg-config pctext++ gives the flag)"
#endif

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pctext {

class Key {
  public:
    // No key (what a key read gives when none waits).
    constexpr Key() = default;

    // A character, 1-255 (0 gives no key).
    static constexpr Key character(unsigned char code) {
        return Key(static_cast<std::int16_t>(code));
    }
    // An extended key by its scan code, 1-255 (0 gives no key).
    static constexpr Key extended(std::uint8_t scan) {
        return Key(static_cast<std::int16_t>(-scan));
    }
    // A GETKEY result: 1-255 a character, -1..-255 an extended key, anything else no key.
    static constexpr Key fromGetkey(std::int16_t code) {
        return code >= -255 && code <= 255 ? Key(code) : Key();
    }
    // A BIOS key word (scan code high, character low): character byte 0, or 0xE0 with a scan code
    // (an enhanced keyboard's grey keys), is the extended key of the scan code.
    static constexpr Key fromWord(std::uint16_t word) {
        const auto low = static_cast<std::uint8_t>(word & 0xFF);
        const auto scan = static_cast<std::uint8_t>(word >> 8);
        if (low == 0 || (low == 0xE0 && scan != 0)) return extended(scan);
        return character(low);
    }
    // A key in the form of the non-blocking read and ALPHA: one character, or code 0 and the scan
    // code. Anything else (empty, longer, a lone 0) is no key.
    static constexpr Key fromKeyString(std::string_view s) {
        if (s.size() == 1) return character(static_cast<unsigned char>(s[0]));
        if (s.size() == 2 && s[0] == '\0') return extended(static_cast<std::uint8_t>(s[1]));
        return Key();
    }
    // A key by its name in the key table ("Enter", "F10", "Shift+Tab", "Alt+X", "PgDn", case
    // ignored) or a single character ("a", "7"); nullopt for an unknown name.
    static std::optional<Key> parse(std::string_view name);

    // F1-F12 and their Shift, Ctrl and Alt forms; n outside 1-12 gives no key.
    static constexpr Key F(int n) { return fkey(n, 59, 133); }
    static constexpr Key shiftF(int n) { return fkey(n, 84, 135); }
    static constexpr Key ctrlF(int n) { return fkey(n, 94, 137); }
    static constexpr Key altF(int n) { return fkey(n, 104, 139); }
    // Alt with a letter (either case) or a digit: an extended key; anything else gives no key.
    static constexpr Key alt(char c);
    // Ctrl with a letter (either case): character 1-26; anything else gives no key.
    static constexpr Key ctrl(char c) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return c >= 'A' && c <= 'Z' ? character(static_cast<unsigned char>(c - 'A' + 1)) : Key();
    }

    constexpr bool valid() const { return code_ != 0; }
    constexpr bool isCharacter() const { return code_ > 0; }
    constexpr bool isExtended() const { return code_ < 0; }
    // The character code (0 for an extended key or no key) and the scan code (0 for a character).
    constexpr unsigned char code() const {
        return isCharacter() ? static_cast<unsigned char>(code_) : 0;
    }
    constexpr std::uint8_t scan() const {
        return isExtended() ? static_cast<std::uint8_t>(-code_) : 0;
    }
    // As GETKEY gives it: the character code, minus the scan code, or 0.
    constexpr std::int16_t getkeyCode() const { return code_; }
    // As the non-blocking read gives it: "" for no key.
    std::string keyString() const;
    // The BIOS key word the key table gives for it (0 when it has none, as for most codes above
    // 127).
    std::uint16_t word() const;
    // The key table's name ("F10", "Shift+Tab", "Enter"), for a character without one the
    // character itself; "" for no key.
    std::string name() const;

    friend constexpr bool operator==(Key, Key) = default;

    static const Key Enter, Escape, Tab, ShiftTab, Backspace, Space, Up, Down, Left, Right, Home,
        End, PgUp, PgDn, Insert, Delete, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12;

  private:
    constexpr explicit Key(std::int16_t code) : code_(code) {}
    static constexpr Key fkey(int n, int first, int eleventh) {
        if (n < 1 || n > 12) return Key();
        return extended(static_cast<std::uint8_t>(n <= 10 ? first + n - 1 : eleventh + n - 11));
    }
    std::int16_t code_ = 0;
};

constexpr Key Key::alt(char c) {
    // Scan codes of the letters in keyboard order, and of the digits 1-9, 0 (120-129).
    constexpr std::string_view rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr int firstScan[] = {16, 30, 44};
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= '1' && c <= '9') return extended(static_cast<std::uint8_t>(120 + c - '1'));
    if (c == '0') return extended(129);
    for (int r = 0; r < 3; ++r) {
        const std::size_t at = rows[r].find(c);
        if (at != std::string_view::npos)
            return extended(static_cast<std::uint8_t>(firstScan[r] + static_cast<int>(at)));
    }
    return Key();
}

inline constexpr Key Key::Enter = Key::character(13);
inline constexpr Key Key::Escape = Key::character(27);
inline constexpr Key Key::Tab = Key::character(9);
inline constexpr Key Key::ShiftTab = Key::extended(15);
inline constexpr Key Key::Backspace = Key::character(8);
inline constexpr Key Key::Space = Key::character(32);
inline constexpr Key Key::Up = Key::extended(72);
inline constexpr Key Key::Down = Key::extended(80);
inline constexpr Key Key::Left = Key::extended(75);
inline constexpr Key Key::Right = Key::extended(77);
inline constexpr Key Key::Home = Key::extended(71);
inline constexpr Key Key::End = Key::extended(79);
inline constexpr Key Key::PgUp = Key::extended(73);
inline constexpr Key Key::PgDn = Key::extended(81);
inline constexpr Key Key::Insert = Key::extended(82);
inline constexpr Key Key::Delete = Key::extended(83);
inline constexpr Key Key::F1 = Key::F(1);
inline constexpr Key Key::F2 = Key::F(2);
inline constexpr Key Key::F3 = Key::F(3);
inline constexpr Key Key::F4 = Key::F(4);
inline constexpr Key Key::F5 = Key::F(5);
inline constexpr Key Key::F6 = Key::F(6);
inline constexpr Key Key::F7 = Key::F(7);
inline constexpr Key Key::F8 = Key::F(8);
inline constexpr Key Key::F9 = Key::F(9);
inline constexpr Key Key::F10 = Key::F(10);
inline constexpr Key Key::F11 = Key::F(11);
inline constexpr Key Key::F12 = Key::F(12);

} // namespace pctext
