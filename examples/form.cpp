// A sign-up form: a framed, shadowed window with three fields (a name, a digits-only phone
// number and a masked PIN), moved between with Up and Down, and a message once it is complete.
//
//   form                          runs it on the PC's own keyboard
//   form --keys "Alice{Tab}5551234{Enter}1234{Enter}{Enter}"
//                                 runs it headless on the emulated PC from a key script and
//                                 prints the filled-in screen and the values
//
// The tests build this file in with PCTEXT_FORM_AS_LIBRARY defined and call form::main.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "console/console.hpp" // cursor placement for the fields
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"

namespace form {

using pctext::ALPHA;
using pctext::MESSAGE;
using pctext::PUTTEXT;
using pctext::WINDOMGR;

struct Field {
    const char* label;
    const char* request; // when it is left empty
    std::int16_t row;
    std::int16_t maxLength;
    std::int16_t displayWidth;
    std::string allowedChars;
    std::int16_t masked;
    std::string text;
};

struct Result {
    std::string name;
    std::string phone;
    std::string pin;
    std::string screen; // the filled-in form, as text, just before it closes
};

// Automatic windows (MESSAGE borrows one) count up from slot 1, so the form takes the top slot.
constexpr std::int16_t slot = 10;
constexpr std::int16_t top = 6, left = 16, bottom = 16, right = 64;
constexpr std::int16_t windowColour = 0x1F, labelColour = 0x1E, fieldColour = 0x70;
constexpr std::int16_t labelColumn = 19, fieldColumn = 27;
const std::string up{'\0', '\x48'};
const std::string down{'\0', '\x50'};

void drawDesktop() {
    for (std::int16_t row = 1; row <= 25; ++row) PUTTEXT(std::string(80, '\xB1'), row, 1, 0x17);
    PUTTEXT(" pctext form example ", 1, 30, 0x70);
}

void drawForm(const Field (&fields)[3]) {
    const std::int16_t open = 1, shadow = 1;
    std::int16_t frame = 2;
    WINDOMGR(slot, open, top, left, bottom, right, windowColour, frame, shadow);
    PUTTEXT(" Sign up ", top, 36, windowColour);
    for (const Field& f : fields) {
        PUTTEXT(f.label, f.row, labelColumn, labelColour);
        const std::int16_t width = std::min(f.maxLength, f.displayWidth);
        PUTTEXT(std::string(static_cast<std::size_t>(width), ' '), f.row, fieldColumn, fieldColour);
    }
    PUTTEXT("Up/Down: field   Enter: next   Esc: clear", 14, labelColumn, 0x17);
}

// The first field that still needs an entry, or -1.
int missing(const Field (&fields)[3]) {
    for (int i = 0; i < 3; ++i)
        if (fields[i].text.empty()) return i;
    return -1;
}

// Runs the form on whatever keyboard the PC has.
Result run() {
    Field fields[3] = {
        {"Name:", "Please enter your name.", 8, 30, 20, "", 0, ""},
        {"Phone:", "Please enter your phone number.", 10, 12, 12, "0123456789", 0, ""},
        {"PIN:", "Please choose a PIN.", 12, 4, 4, "0123456789", 1, ""},
    };
    drawDesktop();
    drawForm(fields);

    const std::string exitKeys = "\x48\x50"; // Up and Down
    const std::int16_t noEdges = 0;
    int current = 0;
    for (;;) {
        Field& f = fields[current];
        pctext::console::locate(f.row, fieldColumn, 1);
        std::string key;
        ALPHA(f.maxLength, f.displayWidth, key, f.text, exitKeys, fieldColour, f.allowedChars,
              noEdges, f.masked);
        if (key == up) {
            current = (current + 2) % 3;
        } else if (key == down) {
            current = (current + 1) % 3;
        } else if (current < 2) {
            ++current;
        } else if (const int empty = missing(fields); empty >= 0) {
            MESSAGE(fields[empty].request, 0x4F);
            current = empty;
        } else {
            break;
        }
    }
    MESSAGE("Thank you, " + fields[0].text + ". You are signed up.", 0x2F);

    Result result{fields[0].text, fields[1].text, fields[2].text, pctext::emulator::screenText()};
    const std::int16_t close = 0, zero = 0;
    std::int16_t noFrame = 0;
    WINDOMGR(slot, close, zero, zero, zero, zero, zero, noFrame, zero);
    return result;
}

int main(int argc, char** argv) {
    const bool scripted = argc == 3 && std::string_view(argv[1]) == "--keys";
    if (argc != 1 && !scripted) {
        std::cerr << "usage: form [--keys KEYS]\n";
        return 2;
    }
    try {
        if (scripted) {
            pctext::emulator::powerCycle();
            pctext::emulator::scriptKeys(pctext::emulator::parseKeys(argv[2]));
        }
        const Result r = run();
        if (scripted) std::cout << r.screen;
        std::cout << "name: " << r.name << "\nphone: " << r.phone << "\npin: " << r.pin.size()
                  << " digits\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "form: " << e.what() << "\n";
        return 1;
    }
}

} // namespace form

#ifndef PCTEXT_FORM_AS_LIBRARY
int main(int argc, char** argv) {
    return form::main(argc, argv);
}
#endif
