// Terminal key sequences to PC keys; the words themselves come from the PC key table.
#include "platform/terminal/decode.hpp"

#include "pctext/keytable.hpp"

namespace pctext::terminal::keys {

namespace {

// The plain word of each named key, in the order of Named.
// clang-format off
constexpr std::uint16_t plainWords[NamedCount] = {
    0x4800, 0x5000, 0x4D00, 0x4B00, 0x4700, 0x4F00, 0x4900, 0x5100, 0x5200, 0x5300, // Up .. Delete
    0x4C00,                                                                         // keypad centre
    0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400, // F1 .. F10
    0x8500, 0x8600,                                                                 // F11 F12
};
// clang-format on

unsigned pcModifiers(unsigned modifiers) {
    return (modifiers & meta) ? (modifiers | alt) & ~meta : modifiers;
}

} // namespace

std::uint16_t named(Named key, unsigned modifiers) {
    return keytable::withModifiers(plainWords[key], pcModifiers(modifiers));
}

std::uint16_t character(std::uint8_t code, unsigned modifiers) {
    modifiers = pcModifiers(modifiers);
    // Terminals send Backspace as 8 or 127 and Escape as 27: the key, not Ctrl with a key.
    if (code == 127) code = 8;
    if (code == 8 || code == 9 || code == 13 || code == 27)
        return keytable::withModifiers(keytable::wordForChar(code), modifiers);
    if (code < 32) return (modifiers & (alt | ctrl)) ? 0 : control(code);
    return keytable::withModifiers(keytable::wordForChar(code), modifiers);
}

std::uint16_t control(std::uint8_t byte) {
    if (byte == 127) byte = 8; // Backspace, whichever the terminal sends
    return keytable::wordForChar(byte);
}

bool tildeKey(int number, Named& key, unsigned& implied) {
    implied = 0;
    switch (number) {
    case 1:
    case 7:
        key = Home;
        return true; // Find (vt220, tmux, Linux) and rxvt's Home
    case 2:
        key = Insert;
        return true;
    case 3:
        key = Delete;
        return true;
    case 4:
    case 8:
        key = End;
        return true; // Select (vt220, tmux, Linux) and rxvt's End
    case 5:
        key = PageUp;
        return true;
    case 6:
        key = PageDown;
        return true;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        key = static_cast<Named>(F1 + number - 11);
        return true;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        key = static_cast<Named>(F6 + number - 17);
        return true;
    case 23:
        key = F11;
        return true;
    case 24:
        key = F12;
        return true;
    // F13 to F20 of DEC keyboards: what rxvt and the Linux console send for Shift+F3 to Shift+F10.
    case 25:
    case 26:
        key = static_cast<Named>(F3 + number - 25);
        implied = shift;
        return true;
    case 28:
    case 29:
        key = static_cast<Named>(F5 + number - 28);
        implied = shift;
        return true;
    case 31:
    case 32:
    case 33:
    case 34:
        key = static_cast<Named>(F7 + number - 31);
        implied = shift;
        return true;
    default:
        return false;
    }
}

bool letterKey(std::uint8_t final, bool ss3, Named& key, unsigned& implied) {
    implied = 0;
    switch (final) {
    case 'A':
        key = Up;
        return true;
    case 'B':
        key = Down;
        return true;
    case 'C':
        key = Right;
        return true;
    case 'D':
        key = Left;
        return true;
    case 'H':
        key = Home;
        return true;
    case 'F':
        key = End;
        return true;
    case 'E':
    case 'G':
        key = Centre;
        return true; // keypad 5: xterm's Begin and the Linux console's
    case 'P':
        key = F1;
        return true;
    case 'Q':
        key = F2;
        return true;
    case 'R':
        key = F3;
        return true;
    case 'S':
        key = F4;
        return true;
    default:
        break;
    }
    if (final >= 'a' && final <= 'd') { // rxvt: CSI a..d Shift+arrow, SS3 a..d Ctrl+arrow
        static constexpr Named arrows[4] = {Up, Down, Right, Left};
        key = arrows[final - 'a'];
        implied = ss3 ? ctrl : shift;
        return true;
    }
    if (!ss3) return false;
    // The keypad in application mode, read as terminfo reads it (ka1 is ESC O w, Home).
    switch (final) {
    case 'p':
        key = Insert;
        return true;
    case 'q':
        key = End;
        return true;
    case 'r':
        key = Down;
        return true;
    case 's':
        key = PageDown;
        return true;
    case 't':
        key = Left;
        return true;
    case 'u':
        key = Centre;
        return true;
    case 'v':
        key = Right;
        return true;
    case 'w':
        key = Home;
        return true;
    case 'x':
        key = Up;
        return true;
    case 'y':
        key = PageUp;
        return true;
    case 'n':
        key = Delete;
        return true;
    default:
        return false;
    }
}

std::uint8_t keypadCharacter(std::uint8_t final) {
    switch (final) {
    case 'M':
        return 13;
    case 'j':
        return '*';
    case 'k':
        return '+';
    case 'l':
        return ',';
    case 'm':
        return '-';
    case 'o':
        return '/';
    case 'X':
        return '=';
    default:
        return 0;
    }
}

} // namespace pctext::terminal::keys
