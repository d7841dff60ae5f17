// Key names of the pctext command (--exit-keys, --key-output): those of the PC key table, the
// same names as the key scripts'.
#include "cli.hpp"
#include "pctext/keytable.hpp"

namespace pctext::cli {

std::uint8_t extendedScan(std::string_view name) {
    const std::optional<std::uint16_t> word = keytable::wordForName(name);
    if (!word)
        throw UsageError("unknown exit key '" + std::string(name) +
                         "' (key names such as Up, PgDn, F10, Shift+F1, Alt+X)");
    // The field editor ends only on keys without a character (character byte 0).
    if ((*word & 0xFF) != 0 || (*word >> 8) == 0)
        throw UsageError("exit key '" + std::string(name) +
                         "' types a character; exit keys are keys such as Up, F10, Alt+X");
    return static_cast<std::uint8_t>(*word >> 8);
}

// "{" + name + "}" built by appending: GCC 12 at -O3 takes the concatenation of a one-character
// literal for an overlapping copy (-Wrestrict, a false positive).
namespace {
std::string braced(const std::string& name) {
    std::string out(1, '{');
    out.append(name).push_back('}');
    return out;
}
} // namespace

std::string keyName(const std::string& key) {
    if (key.size() == 1 && (key[0] == 13 || key[0] == 9)) return "{Enter}";
    if (key.size() == 1 && key[0] == 27) return "{Escape}";
    if (key.size() == 2 && key[0] == 0)
        return braced(keytable::nameOfWord(
            static_cast<std::uint16_t>(static_cast<unsigned char>(key[1]) << 8)));
    return braced(keytable::nameOfWord(
        key.empty() ? 0 : keytable::wordForChar(static_cast<unsigned char>(key[0]))));
}

std::string exitKeyScans(std::string_view names) {
    std::string scans;
    std::size_t i = 0;
    while (i < names.size()) {
        if (names[i] == ',' || names[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end;
        std::string_view name;
        if (names[i] == '{') { // {Up}{Down}
            end = names.find('}', i);
            if (end == std::string_view::npos) throw UsageError("--exit-keys: a { without its }");
            name = names.substr(i + 1, end - i - 1);
            ++end;
        } else { // Up,Down
            end = names.find_first_of(",{ ", i);
            if (end == std::string_view::npos) end = names.size();
            name = names.substr(i, end - i);
        }
        scans += static_cast<char>(extendedScan(name));
        i = end;
    }
    return scans;
}

} // namespace pctext::cli
