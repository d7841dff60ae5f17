// The input decoder: bytes from the terminal to PC keys, replies and bytes to drop.
#include "platform/terminal/decode.hpp"

#include "pctext/cp437.hpp"

namespace pctext::terminal {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t esc = 0x1B;
constexpr std::uint16_t escapeKey = 0x011B;
constexpr std::uint16_t blankKey = 0x3920; // the space bar
// Longest CSI or SS3 and longest string sequence kept waiting for their end: a stream that never
// ends one must not grow the pending bytes for ever.
constexpr std::size_t maxControl = 256;
constexpr std::size_t maxString = 4096;

Decoded key(std::size_t length, std::uint16_t word) {
    if (word == 0) return Decoded{Decoded::Skip, length};
    return Decoded{Decoded::Key, length, word};
}
Decoded skip(std::size_t length) {
    return Decoded{Decoded::Skip, length};
}
Decoded more() {
    return Decoded{Decoded::NeedMore, 0};
}
// An unfinished sequence: wait for the rest, or drop it once nothing more is coming.
Decoded unfinished(Bytes b, const DecodeOptions& o, std::size_t cap) {
    return (o.final || b.size() > cap) ? skip(b.size()) : more();
}

// A character typed on its own: printable ASCII with its key's scan code, anything else that the
// page has with scan code 0 (as the PC's Alt+keypad entry gives it), and one it lacks as 0x7F.
Decoded typed(std::size_t length, char32_t c, codepage::Page page) {
    if (c >= 32 && c < 127) return key(length, keys::character(static_cast<std::uint8_t>(c), 0));
    const auto code = codepage::fromUnicode(page, c);
    return key(length, code ? *code : 0x7F);
}

// Precondition: b[0] >= 0x80.
Decoded text(Bytes b, const DecodeOptions& o) {
    if (!o.utf8) return typed(1, b[0], o.page);
    const cp437::Utf8Char u =
        cp437::decodeUtf8({reinterpret_cast<const char*>(b.data()), b.size()});
    if (u.status == cp437::Utf8Char::Incomplete) return o.final ? skip(u.length) : more();
    if (u.status == cp437::Utf8Char::Invalid) return skip(u.length);
    return typed(u.length, u.character, o.page);
}

struct Parameters {
    int value[4] = {0, 0, 0, 0};
    int count = 0;
    bool separators = false; // a ';' or ':' was seen
};

// Reads parameter bytes (0x30-0x3F) from b[j]; returns the index after them.
std::size_t readParameters(Bytes b, std::size_t j, Parameters& p) {
    bool inNumber = false;
    for (; j < b.size() && b[j] >= 0x30 && b[j] <= 0x3F; ++j) {
        const std::uint8_t c = b[j];
        if (c >= '0' && c <= '9') {
            if (!inNumber) {
                inNumber = true;
                if (p.count < 4) ++p.count;
            }
            int& v = p.value[p.count - 1];
            if (v < 100000) v = v * 10 + (c - '0');
        } else if (c == ';' || c == ':') {
            if (!inNumber && p.count < 4) ++p.count; // an empty parameter
            inNumber = false;
            p.separators = true;
        }
    }
    return j;
}

unsigned modifiersOf(int parameter) {
    return parameter > 1 ? static_cast<unsigned>(parameter - 1) : 0;
}

Decoded namedKey(std::size_t length, keys::Named k, unsigned modifiers) {
    return key(length, keys::named(k, modifiers));
}

// A character with modifiers from CSI u or xterm's modifyOtherKeys.
Decoded modifiedCharacter(std::size_t length, int codepoint, unsigned modifiers,
                          codepage::Page page) {
    if (codepoint < 0) return skip(length);
    if (codepoint < 128)
        return key(length, keys::character(static_cast<std::uint8_t>(codepoint), modifiers));
    if (modifiers != 0) return skip(length);
    return typed(length, static_cast<char32_t>(codepoint), page);
}

// Precondition: an ESC [ has just been read (b[0], b[1]).
Decoded csi(Bytes b, const DecodeOptions& o, unsigned extra) {
    if (b.size() == 2) return o.final ? key(2, keys::character('[', keys::alt | extra)) : more();
    if (b[2] == '[') { // the Linux console's F1 to F5: ESC [ [ A .. E
        if (b.size() == 3) return o.final ? skip(3) : more();
        if (b[3] >= 'A' && b[3] <= 'E')
            return namedKey(4, static_cast<keys::Named>(keys::F1 + (b[3] - 'A')), extra);
        return skip(b[3] >= 0x40 && b[3] <= 0x7E ? 4 : 3);
    }
    std::size_t j = 2;
    std::uint8_t marker = 0;
    if (b[j] >= '<' && b[j] <= '?') marker = b[j++];
    Parameters p;
    j = readParameters(b, j, p);
    std::uint8_t intermediate = 0;
    // rxvt ends Shift+key with '$' (ESC [ 2 $); in the grammar '$' is an intermediate byte.
    const bool rxvtDollar = marker == 0 && p.count == 1 && !p.separators;
    if (j < b.size() && b[j] == '$' && rxvtDollar) {
        keys::Named n;
        unsigned implied;
        if (!keys::tildeKey(p.value[0], n, implied)) return skip(j + 1);
        return namedKey(j + 1, n, implied | keys::shift | extra);
    }
    for (; j < b.size() && b[j] >= 0x20 && b[j] <= 0x2F; ++j)
        if (intermediate == 0) intermediate = b[j];
    if (j == b.size()) return unfinished(b, o, maxControl);
    const std::uint8_t final = b[j];
    if (final < 0x40 || final > 0x7E) return skip(j); // broken off: the byte at j starts anew
    const std::size_t length = j + 1;

    if (marker == '?') {
        if (intermediate == '$' && final == 'y')
            return Decoded{Decoded::ModeReport, length, 0, p.value[0], p.value[1]};
        if (final == 'c') return Decoded{Decoded::DeviceAttributes, length};
        return skip(length);
    }
    if (marker != 0 || intermediate != 0) return skip(length);

    const unsigned modifiers = (p.count >= 2 ? modifiersOf(p.value[1]) : 0) | extra;
    keys::Named n;
    unsigned implied;
    switch (final) {
    case '~':
        if (p.value[0] == 200) return Decoded{Decoded::PasteStart, length};
        if (p.value[0] == 201) return Decoded{Decoded::PasteEnd, length};
        if (p.value[0] == 27 && p.count >= 3)
            return modifiedCharacter(length, p.value[2], modifiers, o.page);
        if (keys::tildeKey(p.value[0], n, implied)) return namedKey(length, n, modifiers | implied);
        return skip(length);
    case '^': // rxvt: Ctrl
    case '@': // rxvt: Ctrl+Shift
        if (p.count == 1 && keys::tildeKey(p.value[0], n, implied))
            return namedKey(length, n, implied | keys::ctrl | extra);
        return skip(length);
    case 'Z':
        return key(length, extra ? 0xA500 : 0x0F00); // Shift+Tab
    case 'u':
        return modifiedCharacter(length, p.count ? p.value[0] : -1, modifiers, o.page);
    default:
        break;
    }
    if (final == 'R' && p.count == 2 && p.value[0] > 1)
        return Decoded{Decoded::CursorReport, length, 0, p.value[0], p.value[1]};
    if (p.value[0] > 1) return skip(length); // a number before a letter: a reply, not a key
    if (keys::letterKey(final, false, n, implied)) return namedKey(length, n, modifiers | implied);
    return skip(length);
}

// Precondition: an ESC O has just been read.
Decoded ss3(Bytes b, const DecodeOptions& o, unsigned extra) {
    if (b.size() == 2) return o.final ? key(2, keys::character('O', keys::alt | extra)) : more();
    Parameters p;
    const std::size_t j = readParameters(b, 2, p);
    if (j == b.size()) return unfinished(b, o, maxControl);
    const std::uint8_t final = b[j];
    if (final < 0x40 || final > 0x7E) return skip(j);
    const std::size_t length = j + 1;
    // Old xterms put the modifier alone (ESC O 5 A), newer ones after a 1 (ESC O 1 ; 5 A).
    const unsigned modifiers = (p.count >= 2   ? modifiersOf(p.value[1])
                                : p.count == 1 ? modifiersOf(p.value[0])
                                               : 0) |
                               extra;
    if (const std::uint8_t c = keys::keypadCharacter(final))
        return key(length, keys::character(c, modifiers));
    keys::Named n;
    unsigned implied;
    if (keys::letterKey(final, true, n, implied)) return namedKey(length, n, modifiers | implied);
    return skip(length);
}

// Precondition: ESC and the introducer of a string sequence (] P _ ^ X) have been read.
Decoded stringSequence(Bytes b, const DecodeOptions& o) {
    if (b.size() == 2) return o.final ? key(2, keys::character(b[1], keys::alt)) : more();
    for (std::size_t j = 2; j < b.size(); ++j) {
        const std::uint8_t c = b[j];
        if (c == 0x07 && b[1] == ']') return skip(j + 1); // OSC may end with BEL
        if (c == 0x18 || c == 0x1A) return skip(j + 1);   // CAN and SUB abandon it
        if (c == esc) {
            if (j + 1 == b.size()) return o.final ? skip(b.size()) : more();
            return skip(b[j + 1] == '\\' ? j + 2 : j); // ST, or a new sequence cuts it short
        }
    }
    return unfinished(b, o, maxString);
}

// Precondition: b[0] is ESC.
Decoded escape(Bytes b, const DecodeOptions& o) {
    if (b.size() == 1) return o.final ? key(1, escapeKey) : more();
    const std::uint8_t c = b[1];
    switch (c) {
    case '[':
        return csi(b, o, 0);
    case 'O':
        return ss3(b, o, 0);
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X':
        return stringSequence(b, o);
    case esc: {
        // ESC before a key's sequence is Alt (rxvt); two Escapes on their own are two keys.
        if (b.size() == 2) return o.final ? key(1, escapeKey) : more();
        if (b[2] != '[' && b[2] != 'O') return key(1, escapeKey);
        const Bytes rest = b.subspan(1);
        Decoded inner = b[2] == '[' ? csi(rest, o, keys::alt) : ss3(rest, o, keys::alt);
        if (inner.kind == Decoded::NeedMore) return inner;
        inner.length += 1;
        if (inner.kind != Decoded::Key) inner.kind = Decoded::Skip;
        return inner;
    }
    case '\t':
        return key(2, 0x0F00); // Shift+Tab on the Linux console
    default:
        break;
    }
    if (c < 0x20 && c != 0x08 && c != 0x0D) return key(1, escapeKey);
    if (c >= 0x80) return key(1, escapeKey);
    const std::uint16_t word = keys::character(c, keys::alt);
    return word ? key(2, word) : key(1, escapeKey);
}

// Inside a bracketed paste every byte but the end marker is text. A paste must never end or leave
// a field, so its line breaks (CR, LF, CR LF) and tabs come as one blank each: words stay apart.
Decoded pasted(Bytes b, const DecodeOptions& o) {
    static constexpr std::uint8_t end[] = {esc, '[', '2', '0', '1', '~'};
    const std::uint8_t c = b[0];
    if (c == esc) {
        std::size_t i = 0;
        while (i < b.size() && i < sizeof end && b[i] == end[i]) ++i;
        if (i == sizeof end) return Decoded{Decoded::PasteEnd, sizeof end};
        if (i == b.size()) return o.final ? skip(i) : more();
        return skip(1);
    }
    if (c == '\r') {
        if (b.size() == 1 && !o.final) return more();
        return key(b.size() > 1 && b[1] == '\n' ? 2 : 1, blankKey);
    }
    if (c == '\n' || c == '\t') return key(1, blankKey);
    if (c < 0x20 || c == 0x7F) return skip(1);
    if (c < 0x80) return key(1, keys::character(c, 0));
    return text(b, o);
}

} // namespace

Decoded decode(std::span<const std::uint8_t> b, const DecodeOptions& o) {
    if (b.empty()) return more();
    if (o.paste) return pasted(b, o);
    const std::uint8_t c = b[0];
    if (c == esc) return escape(b, o);
    if (c < 0x20 || c == 0x7F) return key(1, keys::control(c));
    if (c < 0x80) return key(1, keys::character(c, 0));
    return text(b, o);
}

} // namespace pctext::terminal
