// A sign-up form on the widget layer: a framed, shadowed window with three fields (a name, a
// digits-only phone number and a masked PIN), moved between with Tab, Shift+Tab, Up and Down,
// each asked for when it is left empty, F10 to sign up, and a message once it is complete.
//
//   form                          runs it on the PC's own keyboard
//   form --keys "Alice{Tab}5551234{Tab}1234{F10}{Enter}"
//                                 runs it headless on the emulated PC from a key script and
//                                 prints the filled-in screen and the values
//
// The tests build this file in with PCTEXT_FORM_AS_LIBRARY defined and call form::main.
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"

namespace form {

using namespace pctext;

struct Result {
    bool signedUp = false;
    std::string name;
    std::string phone;
    std::string pin;
};

void drawDesktop() {
    for (std::int16_t row = 1; row <= 25; ++row) PUTTEXT(std::string(80, '\xB1'), row, 1, 0x17);
    PUTTEXT(" pctext form example ", 1, 30, 0x70);
}

// A field that may not be left empty: the form shows `request` in its help line.
auto required(const char* request) {
    return [request](const std::string& text) -> std::optional<std::string> {
        if (text.empty()) return request;
        return std::nullopt;
    };
}

// Runs the form on whatever keyboard the PC has.
Result run() {
    drawDesktop();
    const ui::Form signUp{
        .fields = {{"Name:", {.maxLength = 30, .width = 20}, required("Please enter your name.")},
                   {"Phone:",
                    {.maxLength = 12, .allowed = "0123456789"},
                    required("Please enter your phone number.")},
                   {"PIN:",
                    {.maxLength = 4, .allowed = "0123456789", .masked = true},
                    required("Please choose a PIN.")}},
        .title = "Sign up",
        .help = "F10: sign up   Esc: cancel",
    };
    const ui::Form::Result r = signUp.run();
    Result result{r.ended == ui::Form::Ended::Accepted, r.values[0], r.values[1], r.values[2]};
    if (result.signedUp) MESSAGE("Thank you, " + result.name + ". You are signed up.", 0x2F);
    return result;
}

int main(int argc, char** argv) {
    const bool scripted = argc == 3 && std::string_view(argv[1]) == "--keys";
    if (argc != 1 && !scripted) {
        std::cerr << "usage: form [--keys KEYS]\n";
        return 2;
    }
    try {
        std::string filledIn;
        if (scripted) {
            emulator::powerCycle();
            emulator::scriptKeys(emulator::parseKeys(argv[2]));
            // The form as the user saw it last, before F10 closed it.
            emulator::onKeyWait([&filledIn] {
                if (emulator::rowText(25).starts_with("***")) return; // the message
                filledIn = emulator::screenText();
            });
        }
        Result r = run();
        if (scripted) {
            emulator::onKeyWait({});
            std::cout << filledIn;
        }
        if (!r.signedUp) {
            std::cout << "cancelled\n";
            return 0;
        }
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
