// A host that speaks UTF-8: "Grüße, Привет, 日本語" in a window, a window over it that closes
// and gives it back, and the same text edited in a field and handed back. Code page 437 has
// ü and ß; the Cyrillic and the Japanese letters are kept beside the cells, so that the terminal
// (and the screenshots) show them; 日本語 takes two cells a letter.
//
//   ./greetings                                   in a terminal
//   PCTEXT_DISPLAY=emulated PCTEXT_KEYS='{Enter}{Enter}' PCTEXT_SCREENSHOT=g.txt ./greetings
//
// Prints the field's text when it is accepted with Enter; exit status 1 for Escape.
#include <iostream>
#include <string>

#include "pctext/display.hpp"
#include "pctext/ui.hpp"

int main() {
    namespace ui = pctext::ui;
    const std::string greeting = "Grüße, Привет, 日本語";

    ui::Window window({.rect = ui::centred(9, 46), .title = "Grüße"});
    window.put(2, 3, greeting);
    window.put(3, 3, std::to_string(ui::width(greeting)) + " cells wide");
    {
        // A window over the greeting, until a key: its close shows the greeting again.
        ui::Window over({.rect = {window.inner().top + 1, window.inner().left + 8,
                                  window.inner().top + 3, window.inner().left + 30},
                         .colour = 0x4F,
                         .title = "Привет"});
        over.put(1, 2, "Press a key");
        ui::readKey();
    }
    window.put(5, 3, "Edit it, Enter to accept:");
    const ui::Edited edited = ui::edit({.row = window.inner().top + 5,
                                        .column = window.inner().left + 2,
                                        .maxLength = 40,
                                        .width = 38,
                                        .exitKeys = {ui::Key::Escape},
                                        .text = greeting});
    window.close();
    if (edited.key != ui::Key::Enter) return 1;
    pctext::display::release(); // the terminal's own screen back, where the text is to be seen
    std::cout << edited.text << '\n';
    return 0;
}
