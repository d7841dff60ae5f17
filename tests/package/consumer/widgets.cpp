// A widget host built with pkg-config pctext++ only: a menu and a message box on the emulated PC.
#include <iostream>

#include "pctext/emulator.hpp"
#include "pctext/ui.hpp"

int main() {
    using namespace pctext;
    emulator::powerCycle();
    emulator::scriptKeys(emulator::parseKeys("{Down}{Enter}n"));
    const auto item = ui::Menu{.items = {{"Open", 'O'}, {"Quit", 'Q'}}}.run();
    const auto button = ui::messageBox("Really quit?", ui::Buttons::YesNo);
    if (item != 1u || button != 1u) {
        std::cout << "widgets: wrong answers\n";
        return 1;
    }
    std::cout << "widgets: ok\n";
    return 0;
}
