// The input decoder: every key encoding whole and split at every byte, the sequences that the
// terminfo database lists for six terminals, and the sequences that must be swallowed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/terminal/decode.hpp"

// term.h defines macros for every long capability name: it comes last.
#include <term.h>

using namespace pctext::terminal;

namespace {

using Keys = std::vector<std::uint16_t>;

std::span<const std::uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string show(const std::string& s) {
    std::string out;
    char hex[8];
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0x1B) {
            out += "ESC ";
        } else if (c >= 0x21 && c < 0x7F) {
            out += static_cast<char>(c);
            out += ' ';
        } else {
            std::snprintf(hex, sizeof hex, "%02X ", c);
            out += hex;
        }
    }
    return out;
}

std::string show(const Keys& keys) {
    std::string out;
    char hex[8];
    for (std::uint16_t k : keys) {
        std::snprintf(hex, sizeof hex, "%04X ", k);
        out += hex;
    }
    return out;
}

// The input layer in small (input_test.cpp runs the real one): bytes arrive in chunks, and once
// the last has come nothing more is coming (the Escape delay has passed).
struct Stream {
    std::string pending;
    bool paste = false;
    bool utf8 = true;
    Keys keys;
    int replies = 0;
    void run(bool final) {
        std::size_t at = 0;
        while (at < pending.size()) {
            const std::string rest = pending.substr(at);
            const Decoded d = decode(bytes(rest), DecodeOptions{utf8, final, paste});
            if (d.kind == Decoded::NeedMore) {
                EXPECT_FALSE(final) << "NeedMore with nothing more to come: " << show(rest);
                break;
            }
            EXPECT_GE(d.length, 1u);
            EXPECT_LE(d.length, rest.size());
            at += d.length;
            if (d.kind == Decoded::Key) keys.push_back(d.key);
            if (d.kind == Decoded::PasteStart) paste = true;
            if (d.kind == Decoded::PasteEnd) paste = false;
            if (d.kind == Decoded::ModeReport || d.kind == Decoded::DeviceAttributes) ++replies;
        }
        pending.erase(0, at);
    }
    void arrive(const std::string& chunk) {
        pending += chunk;
        run(false);
    }
    Keys settle() {
        run(true);
        return keys;
    }
};

Keys decodeWhole(const std::string& s) {
    Stream st;
    st.arrive(s);
    return st.settle();
}

// Every split of `s` into two reads decodes as the whole does.
void expectSplitsAgree(const std::string& s, const Keys& want) {
    for (std::size_t cut = 1; cut < s.size(); ++cut) {
        Stream st;
        st.arrive(s.substr(0, cut));
        st.arrive(s.substr(cut));
        EXPECT_EQ(show(st.settle()), show(want)) << show(s) << " split after byte " << cut;
    }
    // And byte by byte.
    Stream st;
    for (char c : s) st.arrive(std::string(1, c));
    EXPECT_EQ(show(st.settle()), show(want)) << show(s) << " byte by byte";
}

struct Case {
    const char* bytes;
    std::vector<std::uint16_t> keys;
};

// clang-format off
const std::vector<Case> cases = {
    // Characters and control keys.
    {"a", {0x1E61}}, {"A", {0x1E41}}, {"1", {0x0231}}, {" ", {0x3920}}, {"~", {0x297E}},
    {".", {0x342E}}, {"-", {0x0C2D}}, {"/", {0x352F}}, {"{", {0x1A7B}}, {"@", {0x0340}},
    {"\"", {0x2822}}, {"|", {0x2B7C}}, {"?", {0x353F}},
    {"\r", {0x1C0D}}, {"\t", {0x0F09}}, {"\x7f", {0x0E08}}, {"\x08", {0x0E08}},
    {"\x1b", {0x011B}}, {"\x01", {0x1E01}}, {"\x1a", {0x2C1A}}, {"\x03", {0x2E03}},
    {"\n", {0x1C0A}}, {"\x00", {0x0300}},
    // UTF-8 characters that code page 437 has, and ones it has not: the key 0x7F, which every
    // editor refuses with its tone.
    {"\xc3\xa9", {0x0082}}, {"\xe2\x95\x90", {0x00CD}}, {"\xe2\x98\xba", {0x0001}},
    {"\xe2\x82\xac", {0x007F}}, {"\xc3\xa9x", {0x0082, 0x2D78}}, {"\xd0\x90", {0x007F}},
    // Cursor and editing keys: CSI, SS3, with modifiers, rxvt and the Linux console.
    {"\x1b[A", {0x4800}}, {"\x1b[B", {0x5000}}, {"\x1b[C", {0x4D00}}, {"\x1b[D", {0x4B00}},
    {"\x1bOA", {0x4800}}, {"\x1bOD", {0x4B00}}, {"\x1b[H", {0x4700}}, {"\x1b[F", {0x4F00}},
    {"\x1bOH", {0x4700}}, {"\x1bOF", {0x4F00}}, {"\x1b[1~", {0x4700}}, {"\x1b[4~", {0x4F00}},
    {"\x1b[7~", {0x4700}}, {"\x1b[8~", {0x4F00}}, {"\x1b[5~", {0x4900}}, {"\x1b[6~", {0x5100}},
    {"\x1b[2~", {0x5200}}, {"\x1b[3~", {0x5300}},
    {"\x1b[1;5D", {0x7300}}, {"\x1b[1;5C", {0x7400}}, {"\x1b[1;5A", {0x8D00}}, {"\x1b[1;5B", {0x9100}},
    {"\x1b[1;5H", {0x7700}}, {"\x1b[1;5F", {0x7500}}, {"\x1b[5;5~", {0x8400}}, {"\x1b[6;5~", {0x7600}},
    {"\x1b[1;3A", {0x9800}}, {"\x1b[1;2A", {0x4800}}, {"\x1b[3;5~", {0x9300}}, {"\x1b[1;6D", {0x7300}},
    {"\x1bOd", {0x7300}}, {"\x1bOc", {0x7400}}, {"\x1b[a", {0x4800}}, {"\x1b[d", {0x4B00}},
    {"\x1b[7^", {0x7700}}, {"\x1b[8^", {0x7500}}, {"\x1b[5^", {0x8400}}, {"\x1b[2$", {0x5200}},
    {"\x1b\x1b[A", {0x9800}}, {"\x1b\x1bOD", {0x9B00}}, {"\x1b[G", {0x4C00}}, {"\x1b[E", {0x4C00}},
    {"\x1b[Z", {0x0F00}}, {"\x1b\t", {0x0F00}},
    // Function keys: SS3, CSI ~, rxvt, the Linux console, with Shift, Ctrl and Alt.
    {"\x1bOP", {0x3B00}}, {"\x1bOQ", {0x3C00}}, {"\x1bOR", {0x3D00}}, {"\x1bOS", {0x3E00}},
    {"\x1b[11~", {0x3B00}}, {"\x1b[14~", {0x3E00}}, {"\x1b[15~", {0x3F00}}, {"\x1b[17~", {0x4000}},
    {"\x1b[21~", {0x4400}}, {"\x1b[23~", {0x8500}}, {"\x1b[24~", {0x8600}},
    {"\x1b[[A", {0x3B00}}, {"\x1b[[E", {0x3F00}},
    {"\x1b[1;2P", {0x5400}}, {"\x1b[15;2~", {0x5800}}, {"\x1b[24;2~", {0x8800}},
    {"\x1b[1;5P", {0x5E00}}, {"\x1b[21;5~", {0x6700}}, {"\x1b[23;5~", {0x8900}},
    {"\x1b[1;3P", {0x6800}}, {"\x1b[21;3~", {0x7100}}, {"\x1b[24;3~", {0x8C00}},
    {"\x1bO2P", {0x5400}}, {"\x1b[25~", {0x5600}}, {"\x1b[34~", {0x5D00}}, {"\x1b[11^", {0x5E00}},
    {"\x1b[23$", {0x8700}}, {"\x1b[1;6P", {0x5E00}}, {"\x1b[1;7P", {0x6800}},
    // Alt with letters, digits and the other keys; a lone Escape settles as Escape.
    {"\x1bx", {0x2D00}}, {"\x1bX", {0x2D00}}, {"\x1b" "1", {0x7800}}, {"\x1b" "0", {0x8100}},
    {"\x1b-", {0x8200}}, {"\x1b=", {0x8300}}, {"\x1b!", {0x7800}}, {"\x1b\x7f", {0x0E00}},
    {"\x1b\r", {0x1C00}}, {"\x1b[", {0x1A00}}, {"\x1bO", {0x1800}}, {"\x1bP", {0x1900}},
    {"\x1b\x1b", {0x011B, 0x011B}}, {"\x1b\x01", {0x011B, 0x1E01}},
    // CSI u and modifyOtherKeys.
    {"\x1b[97;5u", {0x1E01}}, {"\x1b[97;3u", {0x1E00}}, {"\x1b[27;5;9~", {0x9400}}, {"\x1b[13;3u", {0x1C00}},
    {"\x1b[97;2u", {0x1E41}}, {"\x1b[49;2u", {0x0221}}, {"\x1b[91;5u", {0x1A1B}}, {"\x1b[45;5u", {0x0C1F}},
    {"\x1b[49;5u", {}}, {"\x1b[27;3;59~", {0x2700}}, {"\x1b[32;5u", {0x3920}},
    // Unknown but well-formed sequences are swallowed whole, keys around them kept.
    {"a\x1b[99~b", {0x1E61, 0x3062}}, {"\x1b[?1;2c", {}}, {"\x1b[>0;276;0c", {}},
    {"\x1b[?2026;2$y", {}}, {"\x1b[12;40R", {}}, {"\x1b[I", {}}, {"\x1b[<0;10;5M", {}},
    {"\x1b]11;rgb:0000/0000/0000\x07x", {0x2D78}}, {"\x1b]0;title\x1b\\x", {0x2D78}},
    {"\x1bP1$r0m\x1b\\x", {0x2D78}}, {"\x1b_apc\x1b\\", {}}, {"\x1bOz", {}}, {"\x1b[1;5z", {}},
    // Pasted text: no key but characters, a line break or a tab one blank, other controls dropped.
    {"\x1b[200~hi\x1b[A\r\n\x1b[201~", {0x2368, 0x1769, 0x1A5B, 0x1E41, 0x3920}},
    {"\x1b[200~a\tb\nc\r\rd\x01\x7f\x08" "e\x1b[201~\r", {0x1E61, 0x3920, 0x3062, 0x3920, 0x2E63, 0x3920, 0x3920, 0x2064, 0x1265, 0x1C0D}},
    {"\x1b[200~\r\x1b[201~\t", {0x3920, 0x0F09}},
    {"\x1b[200~\x1b\x1b[201~x", {0x2D78}},
};
// clang-format on

TEST(Decode, EveryEncodingWholeAndSplit) {
    for (const Case& c : cases) {
        // The byte string may hold NUL: take its length from the table's literal.
        const std::string s = c.bytes[0] == '\0' ? std::string(1, '\0') : std::string(c.bytes);
        SCOPED_TRACE(show(s));
        const Keys got = decodeWhole(s);
        EXPECT_EQ(show(got), show(c.keys));
        expectSplitsAgree(s, got);
    }
}

TEST(Decode, UnfinishedSequencesWaitUntilNothingMoreComes) {
    for (const char* prefix : {"\x1b", "\x1b[", "\x1b[1;", "\x1b[15", "\x1bO", "\x1b]0;x", "\x1bP",
                               "\xe2\x95", "\x1b\x1b", "\x1b[["}) {
        const std::string s(prefix);
        EXPECT_EQ(decode(bytes(s), {}).kind, Decoded::NeedMore) << show(s);
        EXPECT_NE(decode(bytes(s), DecodeOptions{true, true, false}).kind, Decoded::NeedMore)
            << show(s);
    }
}

TEST(Decode, RepliesToTheStartUpQueries) {
    const std::string mode = "\x1b[?2026;2$y";
    const Decoded d = decode(bytes(mode), {});
    EXPECT_EQ(d.kind, Decoded::ModeReport);
    EXPECT_EQ(d.mode, 2026);
    EXPECT_EQ(d.value, 2);
    EXPECT_EQ(d.length, mode.size());
    EXPECT_EQ(decode(bytes("\x1b[?62;22c"), {}).kind, Decoded::DeviceAttributes);
}

TEST(Decode, CursorReportsPastTheFirstRowAreNotKeys) {
    // The repeat probe's answer: row 3, column 2 or 3. On row 1 the same form is a key with
    // modifiers in xterm's encoding (ESC [ 1 ; 5 R is Ctrl+F3).
    const struct {
        const char* bytes;
        int row, column;
    } reports[] = {{"\x1b[3;3R", 3, 3}, {"\x1b[3;2R", 3, 2}, {"\x1b[25;80R", 25, 80}};
    for (const auto& r : reports) {
        const Decoded d = decode(bytes(r.bytes), {});
        EXPECT_EQ(d.kind, Decoded::CursorReport) << show(r.bytes);
        EXPECT_EQ(d.mode, r.row) << show(r.bytes);
        EXPECT_EQ(d.value, r.column) << show(r.bytes);
        EXPECT_EQ(d.length, std::string(r.bytes).size()) << show(r.bytes);
    }
    const Decoded ctrlF3 = decode(bytes("\x1b[1;5R"), {});
    EXPECT_EQ(ctrlF3.kind, Decoded::Key);
    EXPECT_EQ(ctrlF3.key, 0x6000); // Ctrl+F3 on the PC keyboard
}

TEST(Decode, TypedCharactersBecomeThePagesCodes) {
    // Expectations from the pages' charts (glibc's iconv agrees: see the code page tests).
    const struct {
        pctext::codepage::Page page;
        const char* bytes;
        std::uint16_t key;
    } typedCases[] = {
        {pctext::codepage::Page::Cp866, "\xd0\x90", 0x0080},   // А
        {pctext::codepage::Page::Cp866, "\xd1\x8f", 0x00EF},   // я
        {pctext::codepage::Page::Cp866, "\xd0\x81", 0x00F0},   // Ё
        {pctext::codepage::Page::Cp866, "\xc3\xa9", 0x007F},   // é: not on the page
        {pctext::codepage::Page::Cp852, "\xc5\x82", 0x0088},   // ł
        {pctext::codepage::Page::Cp852, "\xc4\x85", 0x00A5},   // ą
        {pctext::codepage::Page::Cp850, "\xc3\xb8", 0x009B},   // ø
        {pctext::codepage::Page::Cp737, "\xce\xa9", 0x0097},   // Ω
        {pctext::codepage::Page::Cp857, "\xc4\xb1", 0x008D},   // ı
        {pctext::codepage::Page::Cp866, "\x1b[1103u", 0x00EF}, // я through CSI u
        {pctext::codepage::Page::Cp866, "\xd0\x90x", 0x0080},  // the next key is its own
    };
    for (const auto& c : typedCases) {
        const std::string s = c.bytes;
        const Decoded d = decode(bytes(s), DecodeOptions{true, true, false, c.page});
        EXPECT_EQ(d.kind, Decoded::Key) << show(s);
        EXPECT_EQ(d.key, c.key) << show(s) << " on page " << static_cast<int>(c.page);
    }
    // Not UTF-8: the byte is ISO 8859-1's character, then the page's code (é is 0x82 on 850).
    const std::string latin = "\xe9";
    EXPECT_EQ(
        decode(bytes(latin), DecodeOptions{false, true, false, pctext::codepage::Page::Cp850}).key,
        0x0082);
}

TEST(Decode, NotUtf8ReadsLatin1) {
    Stream st;
    st.utf8 = false;
    st.arrive("\xe9");
    EXPECT_EQ(show(st.settle()), show(Keys{0x0082}));
}

TEST(Decode, EndlessSequencesAreDroppedNotKeptForEver) {
    std::string osc = "\x1b]";
    osc += std::string(5000, 'x');
    const Decoded d = decode(bytes(osc), {});
    EXPECT_EQ(d.kind, Decoded::Skip);
    EXPECT_EQ(d.length, osc.size());
}

// ---- The system's terminfo
// ------------------------------------------------------------------------

struct Capability {
    const char* name;
    std::uint16_t key;
};

// What each key capability means on the PC. Modified keys of xterm's extended names, too.
// clang-format off
const std::vector<Capability> capabilities = {
    {"kcuu1", 0x4800}, {"kcud1", 0x5000}, {"kcub1", 0x4B00}, {"kcuf1", 0x4D00},
    {"khome", 0x4700}, {"kend", 0x4F00}, {"kpp", 0x4900}, {"knp", 0x5100},
    {"kich1", 0x5200}, {"kdch1", 0x5300}, {"kbs", 0x0E08}, {"kcbt", 0x0F00}, {"kent", 0x1C0D},
    {"kfnd", 0x4700}, {"kslt", 0x4F00},
    {"ka1", 0x4700}, {"ka3", 0x4900}, {"kb2", 0x4C00}, {"kc1", 0x4F00}, {"kc3", 0x5100},
    {"kf1", 0x3B00}, {"kf2", 0x3C00}, {"kf3", 0x3D00}, {"kf4", 0x3E00}, {"kf5", 0x3F00},
    {"kf6", 0x4000}, {"kf7", 0x4100}, {"kf8", 0x4200}, {"kf9", 0x4300}, {"kf10", 0x4400},
    {"kf11", 0x8500}, {"kf12", 0x8600},
    {"kLFT", 0x4B00}, {"kRIT", 0x4D00}, {"kri", 0x4800}, {"kind", 0x5000}, {"kHOM", 0x4700},
    {"kEND", 0x4F00}, {"kIC", 0x5200}, {"kDC", 0x5300}, {"kNXT", 0x5100}, {"kPRV", 0x4900},
    {"kUP5", 0x8D00}, {"kDN5", 0x9100}, {"kLFT5", 0x7300}, {"kRIT5", 0x7400}, {"kHOM5", 0x7700},
    {"kEND5", 0x7500}, {"kNXT5", 0x7600}, {"kPRV5", 0x8400}, {"kDC5", 0x9300}, {"kIC5", 0x9200},
    {"kUP3", 0x9800}, {"kDN3", 0xA000}, {"kLFT3", 0x9B00}, {"kRIT3", 0x9D00},
};
// clang-format on

// F13 and up: xterm's are F1-F12 with Shift, Ctrl, Ctrl+Shift, Alt and Alt+Shift; the DEC F13
// to F20 of rxvt, the Linux console and the VT220 are Shift+F3 to Shift+F10.
std::uint16_t highFunctionKey(int n, bool xtermStyle) {
    static constexpr std::uint16_t shifted[12] = {0x5400, 0x5500, 0x5600, 0x5700, 0x5800, 0x5900,
                                                  0x5A00, 0x5B00, 0x5C00, 0x5D00, 0x8700, 0x8800};
    static constexpr std::uint16_t ctrl[12] = {0x5E00, 0x5F00, 0x6000, 0x6100, 0x6200, 0x6300,
                                               0x6400, 0x6500, 0x6600, 0x6700, 0x8900, 0x8A00};
    static constexpr std::uint16_t alt[12] = {0x6800, 0x6900, 0x6A00, 0x6B00, 0x6C00, 0x6D00,
                                              0x6E00, 0x6F00, 0x7000, 0x7100, 0x8B00, 0x8C00};
    if (!xtermStyle) return n >= 13 && n <= 20 ? shifted[n - 11] : 0;
    const int group = (n - 13) / 12, i = (n - 13) % 12;
    switch (group) {
    case 0:
        return shifted[i];
    case 1:
    case 2:
        return ctrl[i];
    case 3:
    case 4:
        return alt[i];
    default:
        return 0;
    }
}

class Terminfo : public ::testing::TestWithParam<const char*> {};

TEST_P(Terminfo, EveryListedKeyDecodes) {
    int error = 0;
    ASSERT_EQ(setupterm(GetParam(), -1, &error), 0) << "no terminfo entry for " << GetParam();
    int checked = 0;
    auto check = [&](const std::string& name, std::uint16_t want) {
        const char* s = tigetstr(name.c_str());
        if (s == nullptr || s == reinterpret_cast<const char*>(-1) || want == 0) return;
        const std::string seq(s);
        SCOPED_TRACE(std::string(GetParam()) + " " + name + " = " + show(seq));
        const Keys got = decodeWhole(seq);
        EXPECT_EQ(show(got), show(Keys{want}));
        expectSplitsAgree(seq, got);
        ++checked;
    };
    for (const Capability& c : capabilities) check(c.name, c.key);
    const char* kf13 = tigetstr("kf13");
    const bool xtermStyle = kf13 != nullptr && kf13 != reinterpret_cast<const char*>(-1) &&
                            std::string(kf13).find(';') != std::string::npos;
    for (int n = 13; n <= 63; ++n) check("kf" + std::to_string(n), highFunctionKey(n, xtermStyle));
    EXPECT_GE(checked, 20) << "too few key capabilities found: is terminfo readable?";
    del_curterm(cur_term);
}

INSTANTIATE_TEST_SUITE_P(System, Terminfo,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color",
                                           "linux", "rxvt-unicode-256color", "vt220"),
                         [](const auto& p) {
                             std::string n = p.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

} // namespace
