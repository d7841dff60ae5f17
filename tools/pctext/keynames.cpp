// Key names of the pctext command: --exit-keys and --key-output.
#include "cli.hpp"
#include "pctext/emulator.hpp"

namespace pctext::cli {

namespace {
constexpr const char* extendedNames[] = {
    "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Insert", "Delete", "F1",
    "F2", "F3",   "F4",   "F5",    "F6",   "F7",  "F8",   "F9",   "F10",    "F11",    "F12"};
}

std::uint8_t extendedScan(std::string_view name) {
    for (const char* n : extendedNames)
        if (name == n)
            return static_cast<std::uint8_t>(emulator::parseKeys("{" + std::string(n) + "}")[0] >>
                                             8);
    throw UsageError("unknown exit key '" + std::string(name) +
                     "' (Up Down Left Right Home End PgUp PgDn Insert Delete F1..F12)");
}

std::string keyName(const std::string& key) {
    if (key.size() == 1 && key[0] == 13) return "{Enter}";
    if (key.size() == 2 && key[0] == 0) {
        for (const char* n : extendedNames)
            if (static_cast<std::uint8_t>(key[1]) == extendedScan(n))
                return std::string("{") + n + "}";
        return "{scan-" + std::to_string(static_cast<unsigned char>(key[1])) + "}";
    }
    return "{key-" + std::to_string(key.empty() ? 0 : static_cast<unsigned char>(key[0])) + "}";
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
