// The PC key table against the BIOS key words of the IBM PC/AT keyboard (scan code set 1, as the
// keyboard service of interrupt 16h returns them), written out here key by key.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pctext/emulator.hpp"
#include "pctext/keytable.hpp"

namespace kt = pctext::keytable;

namespace {

std::string hex(std::uint32_t w) {
    char s[16];
    std::snprintf(s, sizeof s, "%04X", static_cast<unsigned>(w));
    return s;
}

struct CharCase {
    unsigned char c;
    std::uint16_t word;
};

// Every printable character of the US keyboard, its control characters, and some that no key
// types.
// clang-format off
const CharCase characters[] = {
    {' ', 0x3920}, {'!', 0x0221}, {'"', 0x2822}, {'#', 0x0423}, {'$', 0x0524}, {'%', 0x0625},
    {'&', 0x0826}, {'\'', 0x2827}, {'(', 0x0A28}, {')', 0x0B29}, {'*', 0x092A}, {'+', 0x0D2B},
    {',', 0x332C}, {'-', 0x0C2D}, {'.', 0x342E}, {'/', 0x352F}, {'0', 0x0B30}, {'1', 0x0231},
    {'2', 0x0332}, {'3', 0x0433}, {'4', 0x0534}, {'5', 0x0635}, {'6', 0x0736}, {'7', 0x0837},
    {'8', 0x0938}, {'9', 0x0A39}, {':', 0x273A}, {';', 0x273B}, {'<', 0x333C}, {'=', 0x0D3D},
    {'>', 0x343E}, {'?', 0x353F}, {'@', 0x0340}, {'A', 0x1E41}, {'B', 0x3042}, {'C', 0x2E43},
    {'D', 0x2044}, {'E', 0x1245}, {'F', 0x2146}, {'G', 0x2247}, {'H', 0x2348}, {'I', 0x1749},
    {'J', 0x244A}, {'K', 0x254B}, {'L', 0x264C}, {'M', 0x324D}, {'N', 0x314E}, {'O', 0x184F},
    {'P', 0x1950}, {'Q', 0x1051}, {'R', 0x1352}, {'S', 0x1F53}, {'T', 0x1454}, {'U', 0x1655},
    {'V', 0x2F56}, {'W', 0x1157}, {'X', 0x2D58}, {'Y', 0x1559}, {'Z', 0x2C5A}, {'[', 0x1A5B},
    {'\\', 0x2B5C}, {']', 0x1B5D}, {'^', 0x075E}, {'_', 0x0C5F}, {'`', 0x2960}, {'a', 0x1E61},
    {'b', 0x3062}, {'c', 0x2E63}, {'d', 0x2064}, {'e', 0x1265}, {'f', 0x2166}, {'g', 0x2267},
    {'h', 0x2368}, {'i', 0x1769}, {'j', 0x246A}, {'k', 0x256B}, {'l', 0x266C}, {'m', 0x326D},
    {'n', 0x316E}, {'o', 0x186F}, {'p', 0x1970}, {'q', 0x1071}, {'r', 0x1372}, {'s', 0x1F73},
    {'t', 0x1474}, {'u', 0x1675}, {'v', 0x2F76}, {'w', 0x1177}, {'x', 0x2D78}, {'y', 0x1579},
    {'z', 0x2C7A}, {'{', 0x1A7B}, {'|', 0x2B7C}, {'}', 0x1B7D}, {'~', 0x297E},
    // Control characters: Ctrl with a key, and the keys that type one.
    {0, 0x0300}, {1, 0x1E01}, {2, 0x3002}, {3, 0x2E03}, {8, 0x0E08}, {9, 0x0F09}, {10, 0x1C0A},
    {13, 0x1C0D}, {17, 0x1011}, {26, 0x2C1A}, {27, 0x011B}, {28, 0x2B1C}, {29, 0x1B1D},
    {30, 0x071E}, {31, 0x0C1F}, {127, 0x0E7F},
    // No key types these (Alt and the keypad do, with scan code 0).
    {0x80, 0}, {0xC4, 0}, {0xE1, 0}, {0xFF, 0},
};
// clang-format on

TEST(KeyTable, WordForCharIsTheBiosWord) {
    for (const CharCase& c : characters)
        EXPECT_EQ(hex(kt::wordForChar(c.c)), hex(c.word)) << "character " << int{c.c};
}

struct NameCase {
    const char* name;
    std::uint16_t word;
};

// clang-format off
const NameCase names[] = {
    // Keys with a character, and their modified forms.
    {"Enter", 0x1C0D}, {"Ctrl+Enter", 0x1C0A}, {"Alt+Enter", 0x1C00},
    {"Escape", 0x011B}, {"Alt+Escape", 0x0100},
    {"Tab", 0x0F09}, {"Shift+Tab", 0x0F00}, {"Ctrl+Tab", 0x9400}, {"Alt+Tab", 0xA500},
    {"Backspace", 0x0E08}, {"Ctrl+Backspace", 0x0E7F}, {"Alt+Backspace", 0x0E00},
    {"Space", 0x3920},
    // The cursor block.
    {"Up", 0x4800}, {"Down", 0x5000}, {"Left", 0x4B00}, {"Right", 0x4D00}, {"Home", 0x4700},
    {"End", 0x4F00}, {"PgUp", 0x4900}, {"PgDn", 0x5100}, {"Insert", 0x5200}, {"Delete", 0x5300},
    {"Ctrl+Up", 0x8D00}, {"Ctrl+Down", 0x9100}, {"Ctrl+Left", 0x7300}, {"Ctrl+Right", 0x7400},
    {"Ctrl+Home", 0x7700}, {"Ctrl+End", 0x7500}, {"Ctrl+PgUp", 0x8400}, {"Ctrl+PgDn", 0x7600},
    {"Ctrl+Insert", 0x9200}, {"Ctrl+Delete", 0x9300},
    {"Alt+Up", 0x9800}, {"Alt+Down", 0xA000}, {"Alt+Left", 0x9B00}, {"Alt+Right", 0x9D00},
    {"Alt+Home", 0x9700}, {"Alt+End", 0x9F00}, {"Alt+PgUp", 0x9900}, {"Alt+PgDn", 0xA100},
    {"Alt+Insert", 0xA200}, {"Alt+Delete", 0xA300},
    // Function keys.
    {"F1", 0x3B00}, {"F2", 0x3C00}, {"F3", 0x3D00}, {"F4", 0x3E00}, {"F5", 0x3F00},
    {"F6", 0x4000}, {"F7", 0x4100}, {"F8", 0x4200}, {"F9", 0x4300}, {"F10", 0x4400},
    {"F11", 0x8500}, {"F12", 0x8600},
    {"Shift+F1", 0x5400}, {"Shift+F10", 0x5D00}, {"Shift+F11", 0x8700}, {"Shift+F12", 0x8800},
    {"Ctrl+F1", 0x5E00}, {"Ctrl+F10", 0x6700}, {"Ctrl+F11", 0x8900}, {"Ctrl+F12", 0x8A00},
    {"Alt+F1", 0x6800}, {"Alt+F10", 0x7100}, {"Alt+F11", 0x8B00}, {"Alt+F12", 0x8C00},
    // Ctrl and Alt with letters, Alt with the digit row.
    {"Ctrl+A", 0x1E01}, {"Ctrl+H", 0x2308}, {"Ctrl+I", 0x1709}, {"Ctrl+J", 0x240A},
    {"Ctrl+M", 0x320D}, {"Ctrl+Z", 0x2C1A}, {"Alt+A", 0x1E00}, {"Alt+M", 0x3200},
    {"Alt+Q", 0x1000}, {"Alt+Z", 0x2C00}, {"Alt+1", 0x7800}, {"Alt+5", 0x7C00},
    {"Alt+9", 0x8000}, {"Alt+0", 0x8100},
    // The other keys of the main block.
    {"Alt+-", 0x8200}, {"Alt+=", 0x8300}, {"Alt+[", 0x1A00}, {"Alt+;", 0x2700},
    {"Alt+`", 0x2900}, {"Alt+\\", 0x2B00}, {"Alt+,", 0x3300}, {"Alt+/", 0x3500},
    {"Ctrl+2", 0x0300}, {"Ctrl+6", 0x071E}, {"Ctrl+-", 0x0C1F}, {"Ctrl+[", 0x1A1B},
    {"Ctrl+]", 0x1B1D}, {"Ctrl+\\", 0x2B1C},
    // The keypad.
    {"Keypad*", 0x372A}, {"Keypad-", 0x4A2D}, {"Keypad+", 0x4E2B}, {"Keypad5", 0x4C00},
    {"Ctrl+Keypad*", 0x9600}, {"Ctrl+Keypad-", 0x8E00}, {"Ctrl+Keypad+", 0x9000},
    {"Ctrl+Keypad5", 0x8F00}, {"Alt+Keypad-", 0x4A00},
};

// Other spellings of names above: case, '-' for '+', aliases, Shift with a character key.
const NameCase spellings[] = {
    {"enter", 0x1C0D}, {"ESCAPE", 0x011B}, {"Esc", 0x011B}, {"f10", 0x4400}, {"pgdn", 0x5100},
    {"ctrl+a", 0x1E01}, {"CTRL+z", 0x2C1A}, {"alt+x", 0x2D00}, {"Ctrl-J", 0x240A},
    {"Alt-X", 0x2D00}, {"Alt--", 0x8200}, {"Shift-Tab", 0x0F00}, {"PageUp", 0x4900},
    {"PageDown", 0x5100}, {"Ins", 0x5200}, {"Del", 0x5300}, {"Shift+a", 0x1E41},
    {"Shift+1", 0x0221}, {"Shift+Up", 0x4800}, {"Ctrl+Shift+F1", 0x5E00}, {"Alt+Ctrl+F1", 0x6800},
    {"a", 0x1E61}, {"{", 0x1A7B}, {".", 0x342E}, {"0x4C35", 0x4C35}, {"0xe02f", 0xE02F},
};

// Names of no key, and keys without the form named.
const char* const unknown[] = {
    "", "Enterr", "F13", "F0", "Ctrl+", "Ctrl+1", "Ctrl+;", "Alt+Keypad5", "Super+A", "Ctrl+AB",
    "0x12", "0x12345", "0xZZZZ", "Alt+\x01", "Shift",
};
// clang-format on

TEST(KeyTable, WordForNameIsTheBiosWord) {
    for (const NameCase& n : names) {
        const auto w = kt::wordForName(n.name);
        ASSERT_TRUE(w.has_value()) << n.name;
        EXPECT_EQ(hex(*w), hex(n.word)) << n.name;
    }
    for (const NameCase& n : spellings) {
        const auto w = kt::wordForName(n.name);
        ASSERT_TRUE(w.has_value()) << n.name;
        EXPECT_EQ(hex(*w), hex(n.word)) << n.name;
    }
    for (const char* n : unknown) EXPECT_FALSE(kt::wordForName(n).has_value()) << n;
}

TEST(KeyTable, NameOfWordGivesTheCanonicalName) {
    // Every name of the table above is its word's canonical name.
    for (const NameCase& n : names) EXPECT_EQ(kt::nameOfWord(n.word), n.name) << hex(n.word);
    struct Case {
        std::uint16_t word;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        // Plain printable characters are their own name.
        {0x1E61, ""}, {0x1E41, ""}, {0x342E, ""}, {0x0221, ""}, {0x297E, ""}, {0x0082, ""},
        {0x00E1, ""},
        // Words of no key: by their value (a character with another key's scan code, too).
        {0x0000, "0x0000"}, {0x4C35, "0x4C35"}, {0xE02F, "0xE02F"}, {0x1E62, "0x1E62"},
        {0x0041, "0x0041"}, {0x0001, "0x0001"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(kt::nameOfWord(c.word), c.name) << hex(c.word);
}

TEST(KeyTable, EveryNameReadsBackAsItsWord) {
    for (std::uint32_t w = 0; w <= 0xFFFF; ++w) {
        const auto word = static_cast<std::uint16_t>(w);
        const std::string name = kt::nameOfWord(word);
        if (name.empty()) continue;
        const auto back = kt::wordForName(name);
        ASSERT_TRUE(back.has_value()) << name;
        EXPECT_EQ(hex(*back), hex(word)) << name;
    }
}

TEST(KeyTable, WithModifiersFollowsTheBios) {
    struct Case {
        std::uint16_t word;
        unsigned modifiers;
        std::uint16_t want;
    };
    // clang-format off
    const Case cases[] = {
        {0x1E61, kt::shift, 0x1E41}, {0x1E41, kt::shift, 0x1E41}, {0x1E41, kt::ctrl, 0x1E01},
        {0x0221, kt::alt, 0x7800}, {0x3B00, kt::shift, 0x5400}, {0x3B00, kt::ctrl | kt::shift, 0x5E00},
        {0x3B00, kt::alt | kt::ctrl, 0x6800}, {0x4800, kt::shift, 0x4800}, {0x0231, kt::ctrl, 0},
        {0x0082, 0, 0x0082}, {0x0082, kt::alt, 0}, {0x1E62, kt::ctrl, 0}, {0x5400, kt::shift, 0},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(hex(kt::withModifiers(c.word, c.modifiers)), hex(c.want))
            << hex(c.word) << " with " << c.modifiers;
}

// Key scripts of the emulated PC give the table's words: every character its key's word (the
// keys outside letters and digits included), names by the table's names.
TEST(KeyTable, KeyScriptsUseTheTable) {
    using pctext::emulator::parseKeys;
    const std::vector<std::uint16_t> want = {0x342E, 0x0C2D, 0x1A7B, 0x3920, 0x4400,
                                             0x0F00, 0x0F00, 0x2D00, 0x1E01, 0x0082};
    EXPECT_EQ(parseKeys(".-{{} {F10}{Shift-Tab}{shift+tab}{Alt+X}{Ctrl-A}\x82"), want);
    EXPECT_THROW(parseKeys("{Nope}"), std::invalid_argument);
    EXPECT_THROW(parseKeys("{F1"), std::invalid_argument);
}

} // namespace
