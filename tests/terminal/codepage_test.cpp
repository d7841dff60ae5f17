// The national code pages: each page's table against glibc's iconv, the control glyphs against
// the tests' own literal table, the locales' pages against a literal table, and which pages turn
// the mixed frames' bytes into letters, by what iconv says those bytes are.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <optional>
#include <string>

#include "pctext/codepage.hpp"
#include "vterm_screen.hpp"

using pctext::codepage::Page;
using pctext::terminal::test::pcGlyphs;

namespace {

// The enumerators' values are the page numbers themselves, so Cp866 becomes "CP866".
std::string iconvName(Page page) {
    return "CP" + std::to_string(static_cast<int>(page));
}

// `in` through iconv from one encoding to another; nullopt when it refuses any of it.
std::optional<std::string> convert(const std::string& from, const std::string& to,
                                   const std::string& in) {
    // iconv_open takes the target encoding first, the reverse of this function's parameters.
    const iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // A copy, because iconv wants a pointer to non-const input.
    std::string input = in;
    // Eight bytes for each input byte, plus eight, is more than UTF-8 or UTF-32 needs, so a
    // failure never means a full buffer.
    std::string out(in.size() * 8 + 8, '\0');
    char* inp = input.data();
    char* outp = out.data();
    std::size_t inLeft = input.size(), outLeft = out.size();
    const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return std::nullopt;
    // iconv lowers outLeft as it writes. One byte turned into UTF-32 starts with room for 16 and
    // leaves 12, so 4 bytes remain.
    out.resize(out.size() - outLeft);
    return out;
}

// The character iconv finds for one code of a page; 0 when it has none.
char32_t iconvCharacter(Page page, std::uint8_t code) {
    // Naming the byte order keeps iconv from putting a byte order mark in front, so one character
    // is exactly four bytes.
    const auto utf32 =
        convert(iconvName(page), "UTF-32LE", std::string(1, static_cast<char>(code)));
    if (!utf32 || utf32->size() != 4) return 0;
    char32_t c = 0;
    // Goes from the last byte to the first, as the lowest comes first: 02 23 00 00 gives 0x2302.
    // The cast stops bytes above 0x7F from being sign-extended.
    for (int i = 3; i >= 0; --i) c = c << 8 | static_cast<std::uint8_t>((*utf32)[std::size_t(i)]);
    return c;
}

constexpr char32_t house = 0x2302; // what a code without a character shows

TEST(CodePages, EveryPageShowsItsPrintableCodesAsIconvReadsThem) {
    for (Page page : pctext::codepage::pages) {
        SCOPED_TRACE(iconvName(page));
        int holes = 0;
        for (int code = 32; code < 256; ++code) {
            // iconv reads 127 as the control character DEL, while the pages show a house for it;
            // the control code test covers it.
            if (code == 127) continue;
            const auto c = static_cast<std::uint8_t>(code);
            const char32_t want = iconvCharacter(page, c);
            if (want == 0) ++holes;
            EXPECT_EQ(static_cast<std::uint32_t>(pctext::codepage::toUnicode(page, c)),
                      static_cast<std::uint32_t>(want == 0 ? house : want))
                << "code " << code;
            // E2 8C 82 is the house in UTF-8. The other branch may dereference the result, since
            // iconv has already accepted this byte once.
            const std::string utf8 = want == 0 ? "\xE2\x8C\x82"
                                               : *convert(iconvName(page), "UTF-8",
                                                          std::string(1, static_cast<char>(c)));
            EXPECT_EQ(std::string(pctext::codepage::toUtf8(page, c)), utf8) << "code " << code;
        }
        // Only 857 leaves codes without a character (0xD5, 0xE7, 0xF2).
        EXPECT_EQ(holes, page == Page::Cp857 ? 3 : 0);
    }
}

TEST(CodePages, ControlCodesShowThePcGlyphsOnEveryPage) {
    for (Page page : pctext::codepage::pages) {
        // The expected glyphs come from a literal table because iconv would give the control
        // characters themselves, not the pictures a PC shows for them.
        for (int code = 0; code < 32; ++code)
            EXPECT_EQ(static_cast<std::uint32_t>(
                          pctext::codepage::toUnicode(page, static_cast<std::uint8_t>(code))),
                      static_cast<std::uint32_t>(pcGlyphs[code]))
                << iconvName(page) << " code " << code;
        EXPECT_EQ(static_cast<std::uint32_t>(pctext::codepage::toUnicode(page, 127)), 0x2302u);
    }
}

TEST(CodePages, Utf8TextBecomesThePagesBytesAsIconvWritesThem) {
    for (Page page : pctext::codepage::pages) {
        SCOPED_TRACE(iconvName(page));
        // Every character of the page's upper half, as iconv writes it in UTF-8, comes back as
        // the byte iconv read it from.
        std::string bytes;
        // Codes without a character are left out: iconv would refuse the whole string because of
        // one of them, and there would be no result to dereference below.
        for (int code = 128; code < 256; ++code)
            if (iconvCharacter(page, static_cast<std::uint8_t>(code)) != 0)
                bytes += static_cast<char>(code);
        const std::string utf8 = *convert(iconvName(page), "UTF-8", bytes);
        EXPECT_EQ(pctext::codepage::fromUtf8(page, utf8, '?'), bytes);
        EXPECT_EQ(pctext::codepage::toUtf8(page, bytes), utf8);
        // And iconv refuses what the page refuses: a character it lacks is the replacement.
        for (const char* other : {"\xE2\x82\xAC", "\xD0\x96", "\xC5\x82", "\xCE\xA9", "\xC3\xA6"}) {
            // None of the characters is '#', so a result of "#" can only mean that the page lacks
            // it. Page 866, for one, has Ж (D0 96) and must not give the replacement.
            const bool has = convert("UTF-8", iconvName(page), other).has_value();
            EXPECT_EQ(pctext::codepage::fromUtf8(page, other, '#') != "#", has) << other;
        }
    }
    // A control byte passes through unchanged, while a byte that is not valid UTF-8 becomes one
    // replacement.
    EXPECT_EQ(pctext::codepage::fromUtf8(Page::Cp866, "\x01-\xff", '#'), "\x01-#");
}

TEST(CodePages, MixedFramesAreLettersWhereIconvSaysTheirBytesAreNoLines) {
    // The corners that join single and double lines, as page 437 has them: ╒╕╘╛ and ╓╖╙╜.
    const std::string frames = "\xD5\xB8\xD4\xBE\xD6\xB7\xD3\xBD";
    for (Page page : pctext::codepage::pages) {
        bool letters = false;
        for (char b : frames) {
            const char32_t c = iconvCharacter(page, static_cast<std::uint8_t>(b));
            // 2500 to 257F is Unicode's box drawing block. One byte outside it is enough, and a
            // code without a character, given as 0, counts as outside too.
            if (c < 0x2500 || c > 0x257F) letters = true;
        }
        EXPECT_EQ(pctext::codepage::framesAreLetters(page), letters) << iconvName(page);
    }
}

TEST(CodePages, NamesAndLocales) {
    const struct {
        const char* name;
        std::optional<Page> page;
    } names[] = {{"437", Page::Cp437},   {"866", Page::Cp866},    {"CP852", Page::Cp852},
                 {"cp850", Page::Cp850}, {"IBM737", Page::Cp737}, {"ibm857", Page::Cp857},
                 {"", std::nullopt},     {"1251", std::nullopt},  {"cp", std::nullopt},
                 {"866x", std::nullopt}, {" 866", std::nullopt},  {"utf-8", std::nullopt}};
    // The number may stand alone or after cp or ibm in either case, but nothing else may come
    // before or after it.
    for (const auto& n : names) EXPECT_EQ(pctext::codepage::byName(n.name), n.page) << n.name;

    const struct {
        const char* locale;
        Page page;
    } locales[] = {
        {"ru_RU.UTF-8", Page::Cp866}, {"uk_UA.UTF-8", Page::Cp866}, {"bg_BG", Page::Cp866},
        {"be_BY.UTF-8", Page::Cp866}, {"sr_RS", Page::Cp866},       {"sr_RS@latin", Page::Cp852},
        {"pl_PL.UTF-8", Page::Cp852}, {"cs_CZ.UTF-8", Page::Cp852}, {"hu_HU", Page::Cp852},
        {"ro_RO.UTF-8", Page::Cp852}, {"hr_HR.UTF-8", Page::Cp852}, {"sk_SK", Page::Cp852},
        {"sl_SI.UTF-8", Page::Cp852}, {"de_DE.UTF-8", Page::Cp850}, {"fr_FR@euro", Page::Cp850},
        {"es_ES.UTF-8", Page::Cp850}, {"pt_BR.UTF-8", Page::Cp850}, {"sv_SE", Page::Cp850},
        {"el_GR.UTF-8", Page::Cp737}, {"tr_TR.UTF-8", Page::Cp857}, {"en_US.UTF-8", Page::Cp437},
        {"en_GB.UTF-8", Page::Cp437}, {"C", Page::Cp437},           {"C.UTF-8", Page::Cp437},
        {"POSIX", Page::Cp437},       {"ja_JP.UTF-8", Page::Cp437}, {"", Page::Cp437},
        {"rus", Page::Cp437},
    };
    // The language decides, and it must match whole: "rus" is not "ru". The modifier matters for
    // Serbian, where @latin moves it from 866 to 852, but @euro changes nothing for French.
    // Whatever has no page of its own gets 437.
    for (const auto& l : locales)
        EXPECT_EQ(pctext::codepage::forLocale(l.locale), l.page) << l.locale;
}

TEST(CodePages, TheEnvironmentsLocaleIsTheFirstOfLcAllLcCtypeAndLangThatIsSet) {
    // In order of precedence; the saved values and each case's values use the same indices.
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    // Copies, because setenv may invalidate what getenv returned. An empty optional records a
    // variable that was not set, as distinct from one set to nothing.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    const struct {
        const char *all, *ctype, *lang;
        Page page;
    } cases[] = {
        {nullptr, nullptr, nullptr, Page::Cp437},
        {nullptr, nullptr, "ru_RU.UTF-8", Page::Cp866},
        {nullptr, "pl_PL.UTF-8", "ru_RU.UTF-8", Page::Cp852},
        {"el_GR.UTF-8", "pl_PL.UTF-8", "ru_RU.UTF-8", Page::Cp737},
        {"", "", "tr_TR.UTF-8", Page::Cp857}, // set but empty counts as unset
        {"C", "", "ru_RU.UTF-8", Page::Cp437},
    };
    // Each case sets or unsets all three variables, so neither the caller's environment nor the
    // case before can affect it.
    for (const auto& c : cases) {
        const char* values[] = {c.all, c.ctype, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i] != nullptr)
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
        }
        // A failed EXPECT lets the test go on, so the environment is still restored below.
        EXPECT_EQ(pctext::codepage::forEnvironment(), c.page)
            << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    // The environment belongs to the whole process, so later tests would otherwise run under the
    // last case's locale.
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

} // namespace
