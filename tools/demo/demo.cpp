// The showcase: a menu, a data-entry form, cascaded windows and the message prompt, written only
// with the public routines. The pctext command's demo and the demo page both run it.
#include "demo.hpp"

#include <array>
#include <string>

#include "pctext/console.hpp"
#include "pctext/pctext.hpp"

namespace pctext::demo {

namespace {

using i16 = std::int16_t;

constexpr i16 desktopColour = 0x17;
constexpr i16 barColour = 0x70;
constexpr i16 barKeyColour = 0x74;
constexpr i16 menuColour = 0x1F;
constexpr i16 menuSelected = 0x30;
constexpr i16 formColour = 0x1F;
constexpr i16 labelColour = 0x1E;
constexpr i16 fieldColour = 0x70;

constexpr i16 keyEnter = 13, keyEscape = 27;
constexpr i16 keyUp = -72, keyDown = -80;
constexpr char scanUp = 72, scanDown = 80, scanF3 = 61, scanF10 = 68;

void centre(const std::string& text, i16 row, i16 left, i16 right, i16 colour) {
    const auto column =
        static_cast<i16>(left + (right - left + 1 - static_cast<int>(text.size())) / 2);
    PUTTEXT(text, row, column, colour);
}

// The help line on the bottom row: key names highlighted, their meaning in the bar's colour.
void helpLine(std::initializer_list<std::pair<const char*, const char*>> keys) {
    FILLRECT(25, 1, 25, 80, barColour);
    i16 column = 2;
    for (const auto& [key, meaning] : keys) {
        const std::string k = key, m = std::string(" ") + meaning;
        PUTTEXT(k, 25, column, barKeyColour);
        column = static_cast<i16>(column + static_cast<int>(k.size()));
        PUTTEXT(m, 25, column, barColour);
        column = static_cast<i16>(column + static_cast<int>(m.size()) + 3);
    }
}

void desktop() {
    FILLRECT(1, 1, 1, 80, barColour);
    centre("pctext \xC4 text-mode windows, prompts and fields", 1, 1, 80, barColour);
    FILLRECT(2, 1, 24, 80, desktopColour);
    const std::string pattern(80, '\xB0'); // light shade
    for (i16 row = 2; row <= 24; ++row) PUTTEXT(pattern, row, 1, desktopColour);
}

// Opens an automatically numbered window with a frame, a shadow and a title on its top edge.
void openWindow(i16 top, i16 left, i16 bottom, i16 right, i16 colour, i16 style,
                const std::string& title) {
    WINDOMGR(0, 1, top, left, bottom, right, colour, static_cast<i16>(style), 1);
    if (!title.empty()) centre(" " + title + " ", top, left, right, colour);
}
void closeWindow() {
    WINDOMGR(0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// ---- The form ----------------------------------------------------------------------------------

struct Field {
    const char* label;
    i16 maxLength;
    i16 displayWidth;
    const char* allowed;
    bool masked;
    std::string text;
};

constexpr i16 formTop = 6, formLeft = 14, formBottom = 18, formRight = 66;
constexpr i16 fieldColumn = 27;

void drawField(const Field& f, i16 row) {
    const i16 width = f.maxLength <= f.displayWidth ? f.maxLength : f.displayWidth;
    std::string shown = f.masked ? std::string(f.text.size(), '\xFE') : f.text;
    shown.resize(static_cast<std::size_t>(width), ' ');
    PUTTEXT(shown, row, fieldColumn, fieldColour);
}

std::string summary(const std::array<Field, 4>& fields) {
    std::string s =
        "Saved: " + (fields[0].text.empty() ? std::string("(no name)") : fields[0].text);
    if (!fields[1].text.empty()) s += ", phone " + fields[1].text;
    if (!fields[2].text.empty()) s += ", PIN set";
    if (!fields[3].text.empty())
        s += ", note of " + std::to_string(fields[3].text.size()) + " characters";
    return s;
}

void form() {
    std::array<Field, 4> fields{{
        {"Name", 30, 30, "", false, ""},
        {"Phone", 15, 15, "0123456789", false, ""},
        {"PIN", 6, 6, "0123456789", true, ""},
        {"Note", 60, 30, "", false, ""},
    }};
    openWindow(formTop, formLeft, formBottom, formRight, formColour, 2, "Customer");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto row = static_cast<i16>(formTop + 2 + 2 * i);
        PUTTEXT(std::string(fields[i].label) + ":", row, formLeft + 3, labelColour);
        drawField(fields[i], row);
    }
    PUTTEXT("digits only", formTop + 4, fieldColumn + 16, formColour);
    PUTTEXT("hidden", formTop + 6, fieldColumn + 7, formColour);
    PUTTEXT("scrolls: up to 60 characters", formTop + 9, fieldColumn, formColour);
    helpLine({{"\x18\x19", "field"},
              {"Enter/Tab", "next"},
              {"Esc", "clear field"},
              {"F10", "save"},
              {"F3", "back"}});

    const std::string exitKeys = {scanUp, scanDown, scanF10, scanF3};
    std::size_t current = 0;
    for (;;) {
        Field& f = fields[current];
        const auto row = static_cast<i16>(formTop + 2 + 2 * current);
        console::locate(row, fieldColumn, 1);
        std::string key;
        ALPHA(f.maxLength, f.displayWidth, key, f.text, exitKeys, fieldColour, f.allowed, 0,
              static_cast<i16>(f.masked ? 1 : 0));
        const char scan = key.size() == 2 ? key[1] : 0;
        if (scan == scanF10) {
            console::locate(std::nullopt, std::nullopt, 0);
            MESSAGE(summary(fields), 0x2F);
            break;
        }
        if (scan == scanF3) break;
        if (scan == scanUp)
            current = (current + fields.size() - 1) % fields.size();
        else // Down, Enter or Tab
            current = (current + 1) % fields.size();
    }
    console::locate(std::nullopt, std::nullopt, 0);
    closeWindow();
}

// ---- Cascaded windows --------------------------------------------------------------------------

void cascade() {
    struct Look {
        i16 style;
        i16 colour;
        const char* name;
    };
    constexpr Look looks[] = {{1, 0x1F, "single line"},
                              {2, 0x2F, "double line"},
                              {3, 0x4F, "double top, single sides"},
                              {4, 0x5F, "single top, double sides"}};
    helpLine({{"any key", "next window"}, {"Esc", "close all"}});
    int open = 0;
    bool escape = false;
    for (const Look& look : looks) {
        // 46 columns and 8 rows each, cascading down and right; the last one's shadow ends at
        // column 79.
        const auto top = static_cast<i16>(3 + 3 * open), left = static_cast<i16>(8 + 8 * open);
        openWindow(top, left, static_cast<i16>(top + 7), static_cast<i16>(left + 45), look.colour,
                   look.style, "Window " + std::to_string(open + 1));
        PUTTEXT("Frame style " + std::to_string(look.style) + ": " + look.name, top + 2, left + 3,
                look.colour);
        PUTTEXT("Shadowed, and what lies under it", top + 4, left + 3, look.colour);
        PUTTEXT("comes back when it closes.", top + 5, left + 3, look.colour);
        ++open;
        if (GETKEY() == keyEscape) {
            escape = true;
            break;
        }
    }
    if (!escape) helpLine({{"any key", "close the top window"}});
    while (open > 0) {
        if (!escape) GETKEY();
        closeWindow();
        --open;
    }
}

// ---- The menu ----------------------------------------------------------------------------------

constexpr i16 menuTop = 4, menuLeft = 4, menuRight = 29;
constexpr const char* menuItems[] = {"1  Data-entry form", "2  Cascaded windows",
                                     "3  Message prompt", "4  Quit"};
constexpr int menuCount = 4;

void menuHelp() {
    helpLine({{"\x18\x19", "choose"}, {"Enter", "open"}, {"1-4", "pick"}, {"Esc", "quit"}});
}

void paintItem(int item, bool selected) {
    const auto row = static_cast<i16>(menuTop + 2 + item);
    PAINTRCT(row, menuLeft + 1, row, menuRight - 1, selected ? menuSelected : menuColour);
}

} // namespace

void run() {
    console::locate(std::nullopt, std::nullopt, 0);
    desktop();
    const i16 menuBottom = menuTop + 3 + menuCount;
    openWindow(menuTop, menuLeft, menuBottom, menuRight, menuColour, 1, "Menu");
    for (int i = 0; i < menuCount; ++i)
        PUTTEXT(menuItems[i], static_cast<i16>(menuTop + 2 + i), menuLeft + 2, menuColour);
    int selected = 0;
    paintItem(selected, true);
    menuHelp();
    for (;;) {
        const i16 key = GETKEY();
        int choice = -1;
        if (key == keyUp || key == keyDown) {
            paintItem(selected, false);
            selected = (selected + (key == keyUp ? menuCount - 1 : 1)) % menuCount;
            paintItem(selected, true);
        } else if (key == keyEnter) {
            choice = selected;
        } else if (key >= '1' && key < '1' + menuCount) {
            paintItem(selected, false);
            selected = choice = key - '1';
            paintItem(selected, true);
        } else if (key == keyEscape) {
            choice = menuCount - 1;
        }
        if (choice == 0) form();
        if (choice == 1) cascade();
        if (choice == 2)
            MESSAGE("The message prompt: it beeps, waits for Enter and gives the screen back.",
                    0x4F);
        if (choice == menuCount - 1) break;
        if (choice >= 0) menuHelp();
    }
}

} // namespace pctext::demo
