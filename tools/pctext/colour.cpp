// Colour and number arguments of the pctext command.
#include <charconv>

#include "cli.hpp"

namespace pctext::cli {

namespace {

// The sixteen PC colours by the names people use for them; backgrounds take the first eight.
struct ColourName {
    const char* name;
    int value;
};
// Matching is case-sensitive, so a new entry has to be in lower case to be found the way these
// are. Several spellings may share a value.
constexpr ColourName colourNames[] = {
    {"black", 0},         {"blue", 1},           {"green", 2},        {"cyan", 3},
    {"red", 4},           {"magenta", 5},        {"brown", 6},        {"light-grey", 7},
    {"light-gray", 7},    {"grey", 7},           {"gray", 7},         {"dark-grey", 8},
    {"dark-gray", 8},     {"light-blue", 9},     {"light-green", 10}, {"light-cyan", 11},
    {"light-red", 12},    {"light-magenta", 13}, {"yellow", 14},      {"white", 15},
    {"bright-white", 15},
};

// Names match with or without their hyphens: "light-blue" and "lightblue" alike.
std::optional<int> colourByName(std::string_view name) {
    auto squeeze = [](std::string_view n) {
        std::string out;
        for (char ch : n)
            if (ch != '-') out += ch;
        return out;
    };
    // Both sides lose their hyphens before the comparison, so the table can keep its readable
    // spelling.
    const std::string wanted = squeeze(name);
    for (const ColourName& c : colourNames)
        if (wanted == squeeze(c.name)) return c.value;
    return std::nullopt;
}

// Decimal, or hexadecimal after 0x. The text has to be a number to its last character: "31" and
// "0x1F" both give 31, while "12x" gives nullopt, which lets parseColour go on to try the text as
// a name.
std::optional<long> wholeNumber(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    bool negative = false;
    if (base == 10 && text.starts_with('-')) {
        negative = true;
        text.remove_prefix(1);
    }
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // A bare "0x" or "-" is empty by now. A value too large for long sets error, and trailing
    // characters leave end short of the text's end.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

// Both bounds are inclusive. They must themselves fit in 16 bits, because the range check is what
// keeps the final cast from changing the value.
std::int16_t parseNumber(std::string_view option, std::string_view text, int low, int high) {
    const std::optional<long> value = wholeNumber(text);
    if (!value || *value < low || *value > high)
        throw UsageError(std::string(option) + " takes a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high) + ", not '" + std::string(text) + "'");
    return static_cast<std::int16_t>(*value);
}

// Gives a PC attribute byte: blink in bit 7, background in bits 4 to 6, foreground in bits 0 to 3.
std::int16_t parseColour(std::string_view text) {
    // Numbers come first, so "300" is reported as out of range rather than as an unknown colour
    // name.
    if (const std::optional<long> value = wholeNumber(text)) {
        if (*value < 0 || *value > 255)
            throw UsageError("a colour number is 0 to 255 (0xFF keeps the screen's colours)");
        return static_cast<std::int16_t>(*value);
    }
    std::string_view rest = text;
    int blink = 0;
    if (rest.starts_with("blink-")) {
        blink = 0x80;
        rest.remove_prefix(6);
    }
    // Without "-on-" the whole rest is the foreground and the background is black. The npos test
    // has to come before on + 4, which would wrap round to 3.
    const std::size_t on = rest.find("-on-");
    const std::optional<int> fg = colourByName(rest.substr(0, on));
    const std::optional<int> bg =
        on == std::string_view::npos ? std::optional<int>(0) : colourByName(rest.substr(on + 4));
    if (!fg || !bg)
        throw UsageError("unknown colour '" + std::string(text) +
                         "' (try a number such as 0x1F or a name such as white-on-blue)");
    // A background of 8 or more would spill into the blink bit: 8 << 4 is 0x80.
    if (*bg > 7)
        throw UsageError("background of '" + std::string(text) +
                         "' must be one of the eight dark colours (black ... light-grey)");
    // For "blink-yellow-on-red" this is 0x80 | 0x40 | 0x0E, or 0xCE.
    return static_cast<std::int16_t>(blink | *bg << 4 | *fg);
}

} // namespace pctext::cli
