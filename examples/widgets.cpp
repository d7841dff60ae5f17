// A host written with the widget layer: a menu, a sign-up form with a check, a message box.
//
//   widgets                        runs it on the PC's own keyboard
//   widgets --keys KEYS            runs it headless on the emulated PC from a key script, prints
//                                  each answer, then the last screen, and fails when the keys
//                                  run out before Quit
#include <iostream>
#include <string>
#include <string_view>

#include "pctext/emulator.hpp"
#include "pctext/ui.hpp"

namespace {

using namespace pctext;

std::optional<std::string> fourDigits(const std::string& pin) {
    if (pin.size() != 4) return "The PIN has four digits";
    return std::nullopt;
}

void run(bool headless) {
    for (;;) {
        const auto choice =
            ui::Menu{.items = {{"Sign up", 'S'}, {"Quit", 'Q'}}, .title = "Main"}.run();
        if (!choice || *choice == 1) break; // Escape or Quit
        const auto signUp =
            ui::Form{.fields = {{"Name", {.maxLength = 20}},
                                {"PIN",
                                 {.maxLength = 4, .allowed = "0123456789", .masked = true},
                                 fourDigits}},
                     .title = "Sign up"}
                .run();
        if (signUp.ended != ui::Form::Ended::Accepted) continue;
        if (headless)
            std::cout << "signed up: " << signUp.values[0] << ", PIN of " << signUp.values[1].size()
                      << "\n";
        (void)ui::messageBox("Hello, " + signUp.values[0] + "!");
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool headless = argc == 3 && std::string_view(argv[1]) == "--keys";
    if (argc != 1 && !headless) {
        std::cerr << "usage: widgets [--keys KEYS]\n";
        return 2;
    }
    try {
        if (headless) {
            emulator::powerCycle();
            emulator::scriptKeys(emulator::parseKeys(argv[2]));
        }
        run(headless);
        if (headless) std::cout << emulator::screenText();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "widgets: " << e.what() << "\n";
        return 1;
    }
}
