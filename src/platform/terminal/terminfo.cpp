// The terminal's capabilities, from terminfo (through ncurses' terminfo library) and the
// environment.
#include "platform/terminal/terminal.hpp"

#include <cstdlib>
#include <cstring>
#include <string_view>

// term.h defines macros for every long capability name (columns, lines, ...): it comes last.
#include <term.h>

namespace pctext::terminal {

namespace {

bool containsNoCase(std::string_view haystack, std::string_view needle) {
    for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
        bool match = true;
        for (std::size_t j = 0; j < needle.size() && match; ++j) {
            char a = haystack[i + j];
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            match = a == needle[j];
        }
        if (match) return true;
    }
    return false;
}

// The locale's character set as the C library would take it from the environment.
bool utf8Locale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::string_view v = platform::env(name);
        if (!v.empty()) return containsNoCase(v, "utf-8") || containsNoCase(v, "utf8");
    }
    return false;
}

const char* raw(const char* capname) {
    const char* s = tigetstr(capname);
    return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

// Where tputs puts its bytes while string() runs.
std::string* sink = nullptr;
int toSink(int c) {
    sink->push_back(static_cast<char>(c));
    return c;
}

// The capability as it goes out: its padding ($<...>) handled as terminfo defines it, by tputs
// (pad characters at this line's speed, or nothing), never written as text.
std::string string(const char* capname) {
    const char* s = raw(capname);
    if (s == nullptr) return {};
    std::string out;
    sink = &out;
    tputs(s, 1, toSink);
    sink = nullptr;
    return out;
}

// The capability in its ANSI form (the renderer writes that form itself).
bool ansi(const char* capname, std::string_view expected, int a, int b = 0) {
    const char* cap = raw(capname);
    if (cap == nullptr) return false;
    const char* filled = tiparm(cap, a, b);
    return filled != nullptr && expected == filled;
}

// cnorm often also resets the cursor's blinking (xterm: ESC [ ? 12 l ESC [ ? 25 h); between
// presentations showing it again is all that is needed.
std::string shortShow(const std::string& cnorm) {
    constexpr std::string_view show = "\x1b[?25h";
    const std::size_t at = cnorm.rfind(show);
    return at == std::string::npos ? cnorm : std::string(show);
}

} // namespace

Description describe(int fd) {
    Description d;
    Caps& caps = d.caps;
    const std::string_view term = platform::env("TERM");
    d.linuxConsole = term.starts_with("linux");
    caps.utf8 = utf8Locale();
    caps.blinkBright = platform::env("PCTEXT_BLINK") == "bright";

    int error = 0;
    const std::string termName(term);
    if (term.empty() || setupterm(termName.c_str(), fd, &error) != 0) {
        // No description: plain ANSI with the 8 colours and nothing else.
        caps.colour = ColourMode::Eight;
        d.resetAttributes = "\x1b[m";
        d.clearScreen = "\x1b[H\x1b[2J";
        d.showCursorFull = caps.showCursor;
        d.addressable = !term.empty() && term != "dumb";
        return d;
    }
    // Everything is read within this call; the loaded entry is freed at its end, so that a
    // second description (a test, a host that starts again) does not leak the first.
    struct Release {
        ~Release() { del_curterm(cur_term); }
    } release;
    d.addressable = !string("cup").empty();
    const int colours = tigetnum("colors");
    caps.colour = colours >= 16  ? ColourMode::Sixteen
                  : colours >= 8 ? ColourMode::Eight
                                 : ColourMode::Mono;
    const std::string_view colourTerm = platform::env("COLORTERM");
    if ((colourTerm == "truecolor" || colourTerm == "24bit") && !d.linuxConsole && colours >= 8)
        caps.colour = ColourMode::Truecolour;

    caps.ech = tigetflag("bce") > 0 && ansi("ech", "\x1b[5X", 5);
    // The repeat sequence only once the terminal has shown that it performs it (the start-up
    // probe): terminal descriptions claim it where a multiplexer in between drops it.
    caps.rep = false;
    caps.hpa = ansi("hpa", "\x1b[10G", 9);
    caps.relative = ansi("cuf", "\x1b[3C", 3) && string("cub1") == "\b";
    d.autowrapOff = string("rmam");
    d.autowrapOn = string("smam");
    caps.autowrapOff = !d.autowrapOff.empty() && !d.autowrapOn.empty();
    if (!caps.autowrapOff) {
        d.autowrapOff.clear();
        d.autowrapOn.clear();
    }

    caps.hideCursor = string("civis");
    d.showCursorFull = string("cnorm");
    caps.showCursor = shortShow(d.showCursorFull);
    if (caps.hideCursor.empty() || caps.showCursor.empty()) {
        caps.hideCursor.clear();
        caps.showCursor.clear();
    }
    d.enterScreen = string("smcup");
    d.leaveScreen = string("rmcup");
    d.clearScreen = string("clear");
    if (d.clearScreen.empty()) d.clearScreen = "\x1b[H\x1b[2J";
    d.resetAttributes = string("sgr0");
    if (d.resetAttributes.empty()) d.resetAttributes = "\x1b[m";
    d.pasteOn = string("BE");
    d.pasteOff = string("BD");
    if (d.pasteOn.empty() || d.pasteOff.empty()) {
        d.pasteOn.clear();
        d.pasteOff.clear();
    }
    return d;
}

} // namespace pctext::terminal
