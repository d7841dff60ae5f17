// Key: the named keys against the PC's scan codes, and names through the key table both ways.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pctext/key.hpp"

using pctext::Key;

namespace {

// The PC keyboard's scan codes (IBM PC/AT technical reference), written out by hand.
TEST(Key, NamedKeysAreThePcKeys) {
    // A key that types a character has that character's code; an extended key has its scan code
    // negated, so Up, scan 72, is -72. Letters given to alt and ctrl count the same in either
    // case, which the mixed 'a', 'Q' and 'Z' check.
    const struct {
        Key key;
        std::int16_t getkey; // GETKEY's code
        const char* name;
    } cases[] = {
        {Key::Enter, 13, "Enter"},
        {Key::Escape, 27, "Escape"},
        {Key::Tab, 9, "Tab"},
        {Key::ShiftTab, -15, "Shift+Tab"},
        {Key::Backspace, 8, "Backspace"},
        {Key::Space, 32, "Space"},
        {Key::Up, -72, "Up"},
        {Key::Down, -80, "Down"},
        {Key::Left, -75, "Left"},
        {Key::Right, -77, "Right"},
        {Key::Home, -71, "Home"},
        {Key::End, -79, "End"},
        {Key::PgUp, -73, "PgUp"},
        {Key::PgDn, -81, "PgDn"},
        {Key::Insert, -82, "Insert"},
        {Key::Delete, -83, "Delete"},
        {Key::F1, -59, "F1"},
        {Key::F10, -68, "F10"},
        {Key::F11, -133, "F11"},
        {Key::F12, -134, "F12"},
        {Key::shiftF(1), -84, "Shift+F1"},
        {Key::shiftF(12), -136, "Shift+F12"},
        {Key::ctrlF(1), -94, "Ctrl+F1"},
        {Key::ctrlF(11), -137, "Ctrl+F11"},
        {Key::altF(10), -113, "Alt+F10"},
        {Key::altF(12), -140, "Alt+F12"},
        {Key::alt('a'), -30, "Alt+A"},
        {Key::alt('Q'), -16, "Alt+Q"},
        {Key::alt('m'), -50, "Alt+M"},
        {Key::alt('1'), -120, "Alt+1"},
        {Key::alt('0'), -129, "Alt+0"},
        {Key::ctrl('a'), 1, "Ctrl+A"},
        {Key::ctrl('Z'), 26, "Ctrl+Z"},
        {Key::character('a'), 'a', "a"},
        {Key::character('~'), '~', "~"},
    };
    // Both directions are checked for code and name, so a wrong table entry cannot hide behind an
    // equally wrong reverse lookup.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key.getkeyCode(), c.getkey);
        EXPECT_EQ(Key::fromGetkey(c.getkey), c.key);
        EXPECT_EQ(c.key.name(), c.name);
        EXPECT_EQ(Key::parse(c.name), std::optional<Key>(c.key));
    }
}

TEST(Key, ConversionsAndBadInput) {
    // An extended key is a zero byte and then its scan code, 0x44 being 68. The string is built
    // from a list of chars because one made from a plain literal would end at the zero.
    EXPECT_EQ(Key::F10.keyString(), std::string({'\0', '\x44'}));
    EXPECT_EQ(Key::character('x').keyString(), "x");
    EXPECT_EQ(Key().keyString(), "");
    EXPECT_EQ(Key::fromKeyString(std::string({'\0', '\x48'})), Key::Up);
    EXPECT_EQ(Key::fromKeyString("\r"), Key::Enter);
    // Strings that are neither one character nor a zero byte with a scan code give an invalid Key,
    // not an exception.
    EXPECT_FALSE(Key::fromKeyString("").valid());
    EXPECT_FALSE(Key::fromKeyString("ab").valid());
    EXPECT_FALSE(Key::fromKeyString(std::string(1, '\0')).valid());
    // A word holds the scan code in its high byte and the character in its low byte. For a key
    // with a character the scan code is dropped on the way in, so 0x1C0D equals the plain Enter,
    // whose scan() is 0 below; word() puts it back.
    EXPECT_EQ(Key::fromWord(0x1C0D), Key::Enter);
    EXPECT_EQ(Key::fromWord(0x4800), Key::Up);
    EXPECT_EQ(Key::fromWord(0x48E0), Key::Up);              // the grey Up of an enhanced keyboard
    EXPECT_EQ(Key::fromWord(0x00E0), Key::character(0xE0)); // alpha typed on the keypad
    EXPECT_EQ(Key::Enter.word(), 0x1C0D);
    EXPECT_EQ(Key::F1.word(), 0x3B00);
    EXPECT_EQ(Key::character('A').word(), 0x1E41);
    // Neither fits in a byte: 300 is above 255 as a character, and -256 would need scan code 256.
    EXPECT_FALSE(Key::fromGetkey(300).valid());
    EXPECT_FALSE(Key::fromGetkey(-256).valid());
    EXPECT_FALSE(Key::F(0).valid());
    EXPECT_FALSE(Key::F(13).valid());
    // alt takes digits as well as letters, as the table above shows, but not punctuation; ctrl
    // refuses the digit.
    EXPECT_FALSE(Key::alt('!').valid());
    EXPECT_FALSE(Key::ctrl('1').valid());
    // parse ignores case and also takes the short "Esc", though name() gives "Escape".
    EXPECT_EQ(Key::parse("f10"), std::optional<Key>(Key::F10));
    EXPECT_EQ(Key::parse("SHIFT+TAB"), std::optional<Key>(Key::ShiftTab));
    EXPECT_EQ(Key::parse("Esc"), std::optional<Key>(Key::Escape));
    // Unknown names give nullopt rather than an invalid Key, so the empty name of Key() does not
    // parse back to Key().
    EXPECT_EQ(Key::parse("Bogus"), std::nullopt);
    EXPECT_EQ(Key::parse(""), std::nullopt);
    EXPECT_EQ(Key().name(), "");
    EXPECT_TRUE(Key::Up.isExtended());
    EXPECT_EQ(Key::Up.scan(), 72);
    EXPECT_EQ(Key::Up.code(), 0);
    EXPECT_EQ(Key::Enter.code(), 13);
    EXPECT_EQ(Key::Enter.scan(), 0);
}

} // namespace
