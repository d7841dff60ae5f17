// The one UTF-8 decoder (cp437::decodeUtf8) and UTF-8 text to code page 437 (cp437::fromUtf8):
// literal cases, and glibc's iconv as the independent source of the upper half's characters; and
// the encoder (cp437::encodeUtf8) against iconv for every character.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "pctext/cp437.hpp"

namespace {

using pctext::cp437::Utf8Char;

// For Ok, length is the number of bytes the character took; otherwise it is how many to skip.
// character counts only for Ok and is not compared in the other cases.
struct DecodeCase {
    const char* name;
    std::string bytes;
    Utf8Char::Status status;
    std::size_t length;
    char32_t character;
};

// Incomplete means the bytes ran out while still valid; Invalid means no further bytes could help.
// A broken sequence skips only the bytes before the wrong one, so the z after E2 is kept. A
// well-formed sequence with a forbidden value is skipped whole: E0 80 AF would be 0x2F, which fits
// one byte, and ED A0 80 is the surrogate 0xD800.
TEST(Utf8, DecodesOneCharacterOrSaysWhatToSkip) {
    const DecodeCase cases[] = {
        {"ascii", "A rest", Utf8Char::Ok, 1, U'A'},
        {"two bytes", "\xC3\xA9!", Utf8Char::Ok, 2, U'\u00E9'},
        {"three bytes", "\xE2\x95\x94", Utf8Char::Ok, 3, U'\u2554'},
        {"four bytes", "\xF0\x9F\x98\x80", Utf8Char::Ok, 4, U'\U0001F600'},
        {"highest", "\xF4\x8F\xBF\xBF", Utf8Char::Ok, 4, U'\U0010FFFF'},
        {"empty", "", Utf8Char::Incomplete, 0, 0},
        {"cut after the lead", "\xE2", Utf8Char::Incomplete, 1, 0},
        {"cut after two", "\xF0\x9F\x98", Utf8Char::Incomplete, 3, 0},
        {"stray continuation", "\x80z", Utf8Char::Invalid, 1, 0},
        {"overlong two (C0)", "\xC0\xAF", Utf8Char::Invalid, 1, 0},
        {"overlong three", "\xE0\x80\xAF", Utf8Char::Invalid, 3, 0},
        {"overlong four", "\xF0\x8F\xBF\xBF", Utf8Char::Invalid, 4, 0},
        {"surrogate", "\xED\xA0\x80", Utf8Char::Invalid, 3, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", Utf8Char::Invalid, 4, 0},
        {"lead F5", "\xF5\x80\x80\x80", Utf8Char::Invalid, 1, 0},
        {"broken after one", "\xE2z\x94", Utf8Char::Invalid, 1, 0},
        {"broken after two", "\xE2\x95z", Utf8Char::Invalid, 2, 0},
    };
    for (const DecodeCase& c : cases) {
        const Utf8Char u = pctext::cp437::decodeUtf8(c.bytes);
        EXPECT_EQ(u.status, c.status) << c.name;
        EXPECT_EQ(u.length, c.length) << c.name;
        if (c.status == Utf8Char::Ok) {
            EXPECT_EQ(u.character, c.character) << c.name;
        }
    }
}

TEST(Utf8, TextToCodePage437) {
    struct Case {
        std::string utf8;
        std::string cp437;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\x82"},                               // é is 0x82
        {"\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", "\xC9\xCD\xBB"}, // ╔═╗
        {"\xE2\x98\xBA", "\x01"},                                 // ☺ is code 1
        {"a\nb", "a\nb"},                                         // line breaks pass
        {"\xE2\x82\xAC", "\x7F"},                                 // € is not in code page 437
        {"x\x80y", "x\x7Fy"},                                     // a stray byte
        {"x\xE2\x95", "x\x7F"},                                   // cut at the end
        {"\xF0\x9F\x98\x80!", "\x7F!"},                           // outside the code page
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\x7F\x7F"},                 // 日本: one stand-in each
    };
    for (const Case& c : cases) EXPECT_EQ(pctext::cp437::fromUtf8(c.utf8), c.cp437) << c.utf8;
    EXPECT_EQ(pctext::cp437::fromUtf8("\xE2\x82\xAC", '#'), "#");
}

// Codes 128 to 255 as iconv spells them in UTF-8 come back as the same codes.
TEST(Utf8, UpperHalfAsIconvSpellsIt) {
    // iconv_open takes the target encoding first, so this converts from code page 437 to UTF-8. It
    // reports failure as -1, and the test has to end there because the loop needs a valid
    // descriptor.
    iconv_t to = iconv_open("UTF-8", "CP437");
    ASSERT_NE(to, reinterpret_cast<iconv_t>(-1)) << "glibc has no CP437 converter";
    for (int code = 128; code < 256; ++code) {
        char in[1] = {static_cast<char>(code)};
        char out[8] = {};
        // iconv advances both pointers and lowers both counts, so they are set up afresh for each
        // code.
        char* inp = in;
        char* outp = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(to, &inp, &inLeft, &outp, &outLeft), static_cast<std::size_t>(-1)) << code;
        // iconv writes no terminating NUL; the length is the buffer size less what is left, such
        // as 8 - 6 = 2 bytes for 0xC3 0xA9.
        const std::string utf8(out, sizeof out - outLeft);
        EXPECT_EQ(pctext::cp437::fromUtf8(utf8), std::string(1, static_cast<char>(code))) << code;
    }
    iconv_close(to);
}

// Every character as iconv spells it in UTF-8; what is no character as U+FFFD.
TEST(Utf8, EncodesEveryCharacterAsIconvDoes) {
    iconv_t to = iconv_open("UTF-8", "UTF-32LE");
    ASSERT_NE(to, reinterpret_cast<iconv_t>(-1));
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                      static_cast<char>((c >> 16) & 0xFF), 0};
        char out[8] = {};
        char* inp = in;
        char* outp = out;
        std::size_t inLeft = 4, outLeft = sizeof out;
        ASSERT_NE(iconv(to, &inp, &inLeft, &outp, &outLeft), static_cast<std::size_t>(-1))
            << static_cast<unsigned>(c);
        ASSERT_EQ(pctext::cp437::encodeUtf8(c), std::string(out, sizeof out - outLeft))
            << static_cast<unsigned>(c);
    }
    iconv_close(to);
    for (const char32_t c :
         {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}})
        EXPECT_EQ(pctext::cp437::encodeUtf8(c), "\xEF\xBF\xBD") << static_cast<unsigned>(c);
}

} // namespace
