// Colour and attribute names.
#include <cctype>
#include <string>

#include "pctext/ui.hpp"

namespace pctext::ui {

namespace {

struct ColourName {
    const char* name; // lower case, no hyphens
    Colour colour;
};
constexpr ColourName colourNames[] = {
    {"black", Colour::Black},
    {"blue", Colour::Blue},
    {"green", Colour::Green},
    {"cyan", Colour::Cyan},
    {"red", Colour::Red},
    {"magenta", Colour::Magenta},
    {"brown", Colour::Brown},
    {"lightgrey", Colour::LightGrey},
    {"lightgray", Colour::LightGrey},
    {"grey", Colour::LightGrey},
    {"gray", Colour::LightGrey},
    {"darkgrey", Colour::DarkGrey},
    {"darkgray", Colour::DarkGrey},
    {"lightblue", Colour::LightBlue},
    {"lightgreen", Colour::LightGreen},
    {"lightcyan", Colour::LightCyan},
    {"lightred", Colour::LightRed},
    {"lightmagenta", Colour::LightMagenta},
    {"yellow", Colour::Yellow},
    {"white", Colour::White},
};

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// codes above 127 have where char is signed.
std::string folded(std::string_view s) {
    std::string out;
    for (char ch : s)
        if (ch != '-') out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

} // namespace

// Hyphens at either end are refused here because folding drops every hyphen and would let "-blue"
// pass as "blue". Inner ones do not matter: "light-grey" and "lightgrey" find the same entry.
std::optional<Colour> parseColour(std::string_view name) {
    if (name.empty() || name.front() == '-' || name.back() == '-') return std::nullopt;
    const std::string wanted = folded(name);
    for (const ColourName& c : colourNames)
        if (wanted == c.name) return c.colour;
    return std::nullopt;
}

std::optional<std::uint8_t> parseAttribute(std::string_view name) {
    bool blink = false;
    // Hyphens are kept here, unlike in folded(), since the prefix and the "-on-" separator are
    // found by them. The views below point into this string, so it has to outlive them.
    const std::string lower = [&] {
        std::string s;
        for (char ch : name) s += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    }();
    std::string_view rest = lower;
    if (rest.starts_with("blinking-")) {
        blink = true;
        rest.remove_prefix(9);
    }
    // "blinking-yellow-on-blue" gives blink, yellow and blue; "yellow" alone gets a black
    // background. With "-on-blue" the foreground is empty, which parseColour refuses.
    std::string_view foreground = rest, background = "black";
    if (const auto on = rest.find("-on-"); on != std::string_view::npos) {
        foreground = rest.substr(0, on);
        background = rest.substr(on + 4);
    }
    const auto f = parseColour(foreground), b = parseColour(background);
    // A text attribute has three bits for the background, beside the blink bit, so only colours 0
    // to 7 can stand there.
    if (!f || !b || static_cast<unsigned>(*b) > 7) return std::nullopt;
    return attr(*f, *b, blink);
}

} // namespace pctext::ui
