// What the PC keyboard gives for each key: BIOS key words (scan byte high, character low).
#include "platform/terminal/decode.hpp"

namespace pctext::terminal::keys {

namespace {

// Plain, Shift, Ctrl, Alt. The PC's Shift with a grey key gives the plain key.
// clang-format off
constexpr std::uint16_t namedTable[NamedCount][4] = {
    {0x4800, 0x4800, 0x8D00, 0x9800}, // Up
    {0x5000, 0x5000, 0x9100, 0xA000}, // Down
    {0x4D00, 0x4D00, 0x7400, 0x9D00}, // Right
    {0x4B00, 0x4B00, 0x7300, 0x9B00}, // Left
    {0x4700, 0x4700, 0x7700, 0x9700}, // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00}, // End
    {0x4900, 0x4900, 0x8400, 0x9900}, // Page Up
    {0x5100, 0x5100, 0x7600, 0xA100}, // Page Down
    {0x5200, 0x5200, 0x9200, 0xA200}, // Insert
    {0x5300, 0x5300, 0x9300, 0xA300}, // Delete
    {0x4C00, 0x4C00, 0x8F00, 0x4C00}, // keypad centre (5)
    {0x3B00, 0x5400, 0x5E00, 0x6800}, {0x3C00, 0x5500, 0x5F00, 0x6900}, // F1 F2
    {0x3D00, 0x5600, 0x6000, 0x6A00}, {0x3E00, 0x5700, 0x6100, 0x6B00}, // F3 F4
    {0x3F00, 0x5800, 0x6200, 0x6C00}, {0x4000, 0x5900, 0x6300, 0x6D00}, // F5 F6
    {0x4100, 0x5A00, 0x6400, 0x6E00}, {0x4200, 0x5B00, 0x6500, 0x6F00}, // F7 F8
    {0x4300, 0x5C00, 0x6600, 0x7000}, {0x4400, 0x5D00, 0x6700, 0x7100}, // F9 F10
    {0x8500, 0x8700, 0x8900, 0x8B00}, {0x8600, 0x8800, 0x8A00, 0x8C00}, // F11 F12
};

// Scan codes of the US PC keyboard for the printable ASCII characters 32 to 126 (a shifted
// character has the scan code of its key).
constexpr std::uint8_t scanTable[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35, //  !"#$%&'()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, // 0-9:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // @A-O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C, // P-Z[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // `a-o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,       // p-z{|}~
};
// clang-format on

std::uint8_t scanOf(std::uint8_t c) {
    return c >= 32 && c < 127 ? scanTable[c - 32] : 0;
}

// Alt with a key: letters give their scan code, the digit row 120 (1) to 129 (0), - and = 130 and
// 131, and the other keys of an enhanced keyboard their own scan code.
std::uint16_t altOf(std::uint8_t c) {
    const std::uint8_t scan = scanOf(c);
    if (scan == 0) return 0;
    if (c == ' ') return 0x3920; // Alt+Space keeps its character
    if (scan >= 0x02 && scan <= 0x0D) return static_cast<std::uint16_t>((scan - 0x02 + 120) << 8);
    return static_cast<std::uint16_t>(scan << 8);
}

} // namespace

std::uint16_t named(Named key, unsigned modifiers) {
    const int column = (modifiers & (alt | meta)) ? 3
                       : (modifiers & ctrl)       ? 2
                       : (modifiers & shift)      ? 1
                                                  : 0;
    return namedTable[key][column];
}

std::uint16_t character(std::uint8_t code, unsigned modifiers) {
    if (modifiers & (alt | meta)) {
        switch (code) {
        case 8:
        case 127:
            return 0x0E00; // Alt+Backspace
        case 9:
            return 0xA500; // Alt+Tab
        case 13:
            return 0x1C00; // Alt+Enter
        case 27:
            return 0x0100; // Alt+Esc
        default:
            return altOf(code);
        }
    }
    if (modifiers & ctrl) {
        if (code >= 'a' && code <= 'z') code = static_cast<std::uint8_t>(code - 32);
        if (code >= 'A' && code <= 'Z')
            return static_cast<std::uint16_t>(scanOf(code) << 8 | (code - '@'));
        if (code >= '@' && code <= '_') return control(static_cast<std::uint8_t>(code - '@'));
        switch (code) {
        case '2':
        case ' ':
            return 0x0300; // Ctrl+2: character 0
        case '6':
            return 0x071E;
        case '-':
            return 0x0C1F;
        case 9:
            return 0x9400; // Ctrl+Tab
        case 13:
            return 0x1C0A; // Ctrl+Enter
        case 8:
        case 127:
            return 0x0E7F; // Ctrl+Backspace
        default:
            return 0;
        }
    }
    if (code == 9 && (modifiers & shift)) return 0x0F00; // Shift+Tab
    if (code < 32 || code == 127) return control(code);
    return static_cast<std::uint16_t>(scanOf(code) << 8 | code);
}

std::uint16_t control(std::uint8_t byte) {
    switch (byte) {
    case 0:
        return 0x0300;
    case 8:
    case 127:
        return 0x0E08; // Backspace, whichever the terminal sends
    case 9:
        return 0x0F09;
    case 10:
        return 0x1C0A; // LF is Ctrl+Enter on the PC
    case 13:
        return 0x1C0D;
    case 27:
        return 0x011B;
    case 28:
        return 0x2B1C;
    case 29:
        return 0x1B1D;
    case 30:
        return 0x071E;
    case 31:
        return 0x0C1F;
    default:
        break;
    }
    if (byte >= 1 && byte <= 26)
        return static_cast<std::uint16_t>(scanOf(static_cast<std::uint8_t>('a' + byte - 1)) << 8 |
                                          byte);
    return 0;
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
