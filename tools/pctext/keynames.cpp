// Key names of the pctext command's --exit-keys: those of the PC key table, the same names as
// the key scripts'.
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
