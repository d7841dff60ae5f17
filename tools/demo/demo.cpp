// The showcase: a menu, a data-entry form, cascaded windows and the message prompt, written with
// the widget layer (pctext/ui.hpp) over the public routines. The pctext command's demo and the
// demo page both run it.
#include "demo.hpp"

#include <string>
#include <vector>

#include "pctext/console.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"

namespace pctext::demo {

namespace {

using i16 = std::int16_t;
using ui::Colour;

// The screen has three parts: a desktop drawn once, a help line on row 25, and windows that give
// back what they covered. run() loops over the menu and calls the chosen part, which returns with
// its windows closed. The form and the cascade write their own help line, so the loop writes the
// menu's again on each pass. Texts go to the screen as code page 437 bytes, which is why arrows
// and shades appear as hex escapes.
constexpr std::uint8_t desktopColour = ui::attr(Colour::LightGrey, Colour::Blue);
constexpr std::uint8_t barColour = ui::attr(Colour::Black, Colour::LightGrey);
constexpr std::uint8_t barKeyColour = ui::attr(Colour::Red, Colour::LightGrey);

// Centres text between two columns, both included. The 46 characters of the desktop's heading in
// columns 1-80 start at 1 + (80 - 46) / 2 = 18. The text must fit: a longer one gives a negative
// offset and starts before `left`.
void centre(const std::string& text, i16 row, i16 left, i16 right, i16 colour) {
    const auto column =
        static_cast<i16>(left + (right - left + 1 - static_cast<int>(text.size())) / 2);
    PUTTEXT(text, row, column, colour);
}

// The help line on the bottom row: key names highlighted, their meaning in the bar's colour.
void helpLine(std::initializer_list<std::pair<const char*, const char*>> keys) {
    // Blanks the row first, since the previous help line may have been longer.
    FILLRECT(25, 1, 25, 80, barColour);
    i16 column = 2;
    for (const auto& [key, meaning] : keys) {
        const std::string k = key, m = std::string(" ") + meaning;
        PUTTEXT(k, 25, column, barKeyColour);
        column = static_cast<i16>(column + static_cast<int>(k.size()));
        PUTTEXT(m, 25, column, barColour);
        // Three blanks separate the entries. In the form's line the 6-character key name starts at
        // column 2, " field" at 8, and the next key at 8 + 6 + 3 = 17. Nothing here checks for
        // column 80, so the entries together must fit.
        column = static_cast<i16>(column + static_cast<int>(m.size()) + 3);
    }
}

void desktop() {
    FILLRECT(1, 1, 1, 80, barColour);
    // The blank after \xC4 also ends the hex escape; a hex digit there would be read as part of
    // it.
    centre("pctext \xC4 text-mode windows, prompts and fields", 1, 1, 80, barColour);
    FILLRECT(2, 1, 24, 80, desktopColour);
    const std::string pattern(80, '\xB0'); // light shade
    for (i16 row = 2; row <= 24; ++row) PUTTEXT(pattern, row, 1, desktopColour);
}

// ---- The form ----------------------------------------------------------------------------------

std::optional<std::string> phoneNumber(const std::string& s) {
    // The field admits digits only, so the length is the number of digits. An empty entry passes,
    // which makes the phone number optional; six digits give the message, seven pass.
    if (!s.empty() && s.size() < 7) return "A phone number has 7 digits or more";
    return std::nullopt;
}

// Takes the values in the order of the form's fields and needs all four. The PIN itself is not
// shown, only that there is one: "", "5551234", "12", "hello" gives "Saved: (no name), phone
// 5551234, PIN set, note of 5 characters."
std::string summary(const std::vector<std::string>& v) {
    std::string s = "Saved: " + (v[0].empty() ? std::string("(no name)") : v[0]);
    if (!v[1].empty()) s += ", phone " + v[1];
    if (!v[2].empty()) s += ", PIN set";
    if (!v[3].empty()) s += ", note of " + std::to_string(v[3].size()) + " characters";
    return s + ".";
}

void form() {
    helpLine({{"Tab/\x18\x19", "field"}, {"F10", "save"}, {"Esc", "back"}});
    // The order of these fields fixes the indexes that summary() uses; change both together.
    const ui::Form customer{
        .fields = {{"Name", {.maxLength = 30}},
                   {"Phone", {.maxLength = 15, .allowed = "0123456789"}, phoneNumber},
                   {"PIN", {.maxLength = 6, .allowed = "0123456789", .masked = true}},
                   {"Note", {.maxLength = 60, .width = 30}}},
        .title = "Customer",
        .help = "F10 save  Esc back",
    };
    const ui::Form::Result r = customer.run();
    if (r.ended == ui::Form::Ended::Accepted)
        (void)ui::MessageBox{.text = summary(r.values), .title = "Customer"}.run();
}

// ---- Cascaded windows --------------------------------------------------------------------------

void cascade() {
    struct Look {
        ui::Frame frame;
        std::uint8_t colour;
        const char* name;
    };
    constexpr Look looks[] = {{ui::Frame::Single, 0x1F, "single line"},
                              {ui::Frame::Double, 0x2F, "double line"},
                              {ui::Frame::DoubleTop, 0x4F, "double top, single sides"},
                              {ui::Frame::DoubleSides, 0x5F, "single top, double sides"}};
    helpLine({{"any key", "next window"}, {"Esc", "close all"}});
    // The top window closes first, also when a stop unwinds through here: a plain vector would
    // destroy its windows bottom first, which the window stack refuses.
    struct Cascade {
        std::vector<ui::Window> windows;
        ~Cascade() {
            while (!windows.empty()) windows.pop_back();
        }
    } cascade;
    std::vector<ui::Window>& open = cascade.windows;
    bool escape = false;
    for (const Look& look : looks) {
        // 46 columns and 8 rows each, cascading down and right; the last one's shadow ends at
        // column 79.
        const int n = static_cast<int>(open.size());
        // n counts the windows already open, so the tops are 3, 6, 9, 12 and the lefts 8, 16, 24,
        // 32. The fourth window ends at row 19 and column 77; a fifth look would reach column 85,
        // past the screen.
        const int top = 3 + 3 * n, left = 8 + 8 * n;
        // The reference holds only until the next emplace_back, which may move the windows to new
        // storage.
        ui::Window& w =
            open.emplace_back(ui::WindowOptions{.rect = {top, left, top + 7, left + 45},
                                                .colour = look.colour,
                                                .frame = look.frame,
                                                .shadow = true,
                                                .title = "Window " + std::to_string(n + 1),
                                                .help = {}});
        w.put(2, 3, "Frame style: " + std::string(look.name));
        w.put(4, 3, "Shadowed, and what lies under it");
        w.put(5, 3, "comes back when it closes.");
        if (ui::readKey() == ui::Key::Escape) {
            escape = true;
            break;
        }
    }
    // After Escape no more keys are awaited, so the line would announce something that does not
    // happen.
    if (!escape) helpLine({{"any key", "close the top window"}});
    while (!open.empty()) {
        // One key for each window, read before it closes. Which key it is does not matter here, so
        // Escape closes just one window too.
        if (!escape) (void)ui::readKey();
        open.back().close();
        open.pop_back();
    }
}

// ---- The menu ----------------------------------------------------------------------------------

void menuHelp() {
    helpLine({{"\x18\x19", "choose"}, {"Enter", "open"}, {"1-4", "pick"}, {"Esc", "quit"}});
}

} // namespace

void run() {
    // Leaves the cursor's position alone and turns the cursor off.
    console::locate(std::nullopt, std::nullopt, 0);
    desktop();
    ui::Menu menu{.items = {{"1  Data-entry form", '1'},
                            {"2  Cascaded windows", '2'},
                            {"3  Message prompt", '3'},
                            {"4  Quit", '4'}},
                  .title = "Menu",
                  .top = 4,
                  .left = 4,
                  .look = {.frame = ui::Frame::Single}};
    for (;;) {
        // Needed on every pass, because the form and the cascade leave their own help line on row
        // 25.
        menuHelp();
        const std::optional<std::size_t> choice = menu.run();
        // The choice counts from 0, so 3 is "4  Quit". The test for an empty choice (Escape) must
        // come first, as the value is read right after it.
        if (!choice || *choice == 3) break;
        // The menu opens again on the item just used.
        menu.defaultItem = *choice;
        if (*choice == 0) form();
        if (*choice == 1) cascade();
        if (*choice == 2)
            MESSAGE("The message prompt: it beeps, waits for Enter and gives the screen back.",
                    0x4F);
    }
}

} // namespace pctext::demo
