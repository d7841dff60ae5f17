// Code page 437: the tests' own table of what the PC shows against glibc's iconv and a literal
// string of the control glyphs, then the library's table against both.
#include <gtest/gtest.h>

#include <cstdint>
#include <iconv.h>
#include <string>

#include "pctext/cp437.hpp"
#include "vterm_screen.hpp"

using pctext::terminal::test::pcGlyphs;

namespace {

// One code through iconv: the bytes it gives in `to`, empty when it refuses.
std::string throughIconv(const char* to, std::uint8_t code) {
    const iconv_t cd = iconv_open(to, "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    char in[1] = {static_cast<char>(code)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return {};
    return std::string(out, sizeof out - outLeft);
}

char32_t codePointOf(std::uint8_t code) {
    const std::string utf32 = throughIconv("UTF-32LE", code);
    if (utf32.size() != 4) return 0;
    char32_t c = 0;
    for (int i = 3; i >= 0; --i) c = c << 8 | static_cast<std::uint8_t>(utf32[std::size_t(i)]);
    return c;
}

// The code points of a UTF-8 string of characters of up to three bytes.
std::u32string decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1Fu : b & 0x0Fu;
        for (std::size_t k = 1; k < static_cast<std::size_t>(n); ++k)
            c = c << 6 | (static_cast<std::uint8_t>(s[i + k]) & 0x3Fu);
        out += c;
        i += static_cast<std::size_t>(n);
    }
    return out;
}

bool printable(int code) {
    return (code >= 32 && code <= 126) || code >= 128;
}

TEST(CodePage437, PrintableCodesAreWhatIconvMakesOfThem) {
    ASSERT_EQ(codePointOf('A'), U'A') << "iconv does not know CP437 here";
    for (int code = 0; code < 256; ++code) {
        if (!printable(code)) continue;
        EXPECT_EQ(static_cast<std::uint32_t>(pcGlyphs[code]),
                  static_cast<std::uint32_t>(codePointOf(static_cast<std::uint8_t>(code))))
            << "code " << code;
    }
}

TEST(CodePage437, ControlCodesShowTheRomFontsGlyphs) {
    // Codes 1 to 31 and 127 as the PC draws them, where iconv gives the control characters.
    const std::u32string glyphs = decode("☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
    ASSERT_EQ(glyphs.size(), 31u);
    for (int code = 1; code <= 31; ++code)
        EXPECT_EQ(static_cast<std::uint32_t>(pcGlyphs[code]),
                  static_cast<std::uint32_t>(glyphs[std::size_t(code - 1)]))
            << "code " << code;
    EXPECT_EQ(static_cast<std::uint32_t>(pcGlyphs[127]), 0x2302u); // ⌂
    EXPECT_EQ(pcGlyphs[0], U' ');
}

TEST(CodePage437, TheLibrarysTableShowsEveryCodeAsThePcDoes) {
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(static_cast<std::uint32_t>(pctext::cp437::toUnicode(c)),
                  static_cast<std::uint32_t>(pcGlyphs[code]))
            << "code " << code;
        if (printable(code)) {
            EXPECT_EQ(std::string(pctext::cp437::toUtf8(c)), throughIconv("UTF-8", c))
                << "code " << code;
        }
        // Every code but 0 (shown as the blank that 32 is) comes back from its character.
        if (code != 0) {
            EXPECT_EQ(pctext::cp437::fromUnicode(pcGlyphs[code]), c) << "code " << code;
        }
    }
}

} // namespace
