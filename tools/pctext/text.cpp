// Text arguments of the pctext command: UTF-8 on the command line and to the widgets, which
// show it (what the screen's code page lacks kept beside the cells).
#include <cstdlib>

#include "cli.hpp"
#include "pctext/codepage.hpp"
#include "pctext/cp437.hpp"

namespace pctext::cli {

void chooseCodePage(const std::vector<std::string>& args) {
    const auto named = [](const std::string& where, const std::string& value) {
        const std::optional<codepage::Page> page = codepage::byName(value);
        if (!page)
            throw UsageError(where + ": " + value +
                             " is not a code page pctext has (437, 737, 850, 852, 857, 866)");
        return *page;
    };
    codepage::Page page = codepage::forEnvironment();
    if (const char* env = std::getenv("PCTEXT_CODEPAGE"); env != nullptr && *env != '\0')
        page = named("PCTEXT_CODEPAGE", env);
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        if (args[i] != "--codepage") continue;
        if (i + 1 == args.size()) throw UsageError("--codepage needs a value");
        page = named("--codepage", args[i + 1]);
        ++i;
    }
    codepage::setScreen(page);
}

namespace {

bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A caller that wraps by bytes may break a line inside a letter. debconf's dialog front end does
// where it lacks its wrapping module (Text::WrapI18N): Perl takes the bytes 0x85 and 0xA0 for
// blanks, so "reprezentujących" (ą is C4 85) breaks there and comes as "reprezentuj\xC4\ncych",
// the 0x85 lost to the line break. Such a break is put back: the lead takes 0x85 or 0xA0, the
// first that makes a letter of the screen's code page (0x85 where neither does), and the line
// goes on (the box's own wrap breaks it again). A break that kept the letter's bytes on the next
// line ("\xC4\n\x85cych") gives them back to the lead, before the break.
std::string withLettersWhole(std::string text) {
    for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', nl + 1)) {
        std::size_t lead = nl;
        while (lead > 0 && nl - lead < 3 && continuation(text[lead - 1])) --lead;
        if (lead == 0) continue;
        --lead;
        const std::string_view before(text.data() + lead, nl - lead);
        if (cp437::decodeUtf8(before).status != cp437::Utf8Char::Incomplete) continue;
        const auto first = static_cast<unsigned char>(before[0]);
        if (before.size() == 1 && first >= 0xC2 && first <= 0xDF &&
            (nl + 1 == text.size() || !continuation(text[nl + 1]))) {
            char lost = '\x85';
            for (const char b : {'\x85', '\xA0'}) {
                const char32_t c = static_cast<char32_t>((first & 0x1Fu) << 6 |
                                                         (static_cast<unsigned char>(b) & 0x3Fu));
                if (codepage::fromUnicode(codepage::screen(), c)) {
                    lost = b;
                    break;
                }
            }
            text[nl] = lost;
            continue;
        }
        std::size_t end = nl + 1;
        while (end < text.size() && end - nl - 1 < 3 && continuation(text[end])) ++end;
        std::string letter(before);
        letter.append(text, nl + 1, end - nl - 1);
        const cp437::Utf8Char u = cp437::decodeUtf8(letter);
        if (u.status != cp437::Utf8Char::Ok) continue;
        // The continuation bytes the letter takes, moved before the line break.
        const std::size_t taken = u.length - before.size();
        text.erase(nl + 1, taken);
        text.insert(nl, letter.substr(before.size(), taken));
        nl += taken;
    }
    return text;
}

} // namespace

std::string textArgument(std::string_view text) {
    // whiptail's convention: a backslash and an n in the argument is a line break.
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            joined += '\n';
            ++i;
        } else {
            joined += text[i];
        }
    }
    return withLettersWhole(std::move(joined));
}

} // namespace pctext::cli
