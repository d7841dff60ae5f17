// The message prompt on the bottom row or rows.
#include <optional>

#include "console/console.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace pctext {

namespace {

constexpr std::int16_t longestText = 75;   // 4 + 75 ends in column 79
constexpr std::int16_t longestOneRow = 60; // 4 + 60 + 14 ends in column 78
constexpr std::int16_t enterCode = 13;

} // namespace

void MESSAGE(std::string& text, const std::int16_t& colour) {
    console::locate(std::nullopt, std::nullopt, 0);

    // A foreground number counts blink as +16, so adding 16 flips the blink bit.
    std::int16_t foreground = 0;
    std::int16_t background = 0;
    ATTRSPLT(colour, foreground, background);
    foreground = static_cast<std::int16_t>(foreground + 16);
    const std::int16_t prefixColour = ATTRJOIN(foreground, background);

    const std::int16_t savedRow = console::cursorRow();
    const std::int16_t savedColumn = console::cursorColumn();

    // The caller's own string is cut, not a copy: an 80-character text comes back from the call as
    // its first 75 characters.
    if (console::len(text) > longestText) text = console::left(text, longestText);

    const std::int16_t automatic = 0, open = 1, left = 1, right = 80, bottom = 25, noShadow = 0;
    std::int16_t frameStyle = 0; // cleared, no frame
    const std::string prefix = "*** ";
    const std::string invitation = "  Press ENTER:";
    // The invitation adds 14 characters, so a text of 60 still shares row 25 with it, while one of
    // 61 to 75 moves to row 24 and leaves row 25 to the invitation.
    if (console::len(text) > longestOneRow) {
        const std::int16_t top = 24;
        WINDOMGR(automatic, open, top, left, bottom, right, colour, frameStyle, noShadow);
        const std::int16_t textColumn = 5, invitationColumn = 3; // "Press" under the text
        PUTTEXT(prefix, top, left, prefixColour);
        PUTTEXT(text, top, textColumn, colour);
        PUTTEXT(invitation, bottom, invitationColumn, colour);
    } else {
        WINDOMGR(automatic, open, bottom, left, bottom, right, colour, frameStyle, noShadow);
        const std::int16_t textColumn = 5;
        PUTTEXT(prefix, bottom, left, prefixColour);
        PUTTEXT(console::concat(text, invitation), bottom, textColumn, colour);
    }

    const std::int16_t frequency = 800, length = 10;
    SPKTONE(frequency, length);

    // GETKEY gives a key without a character code as zero or a negative number, so it can never
    // pass for Enter here. Each round also drops whatever was typed before it began, so only an
    // Enter pressed during a wait ends the prompt.
    while (GETKEY() != enterCode) {
    }

    const std::int16_t zero = 0;
    std::int16_t zeroFrame = 0;
    // Window 0 with action 0 closes the most recent automatic window, the one opened above. The
    // zero coordinates make WINDOMGR put back the rectangle it noted at the opening, so one call
    // serves both the one-row and the two-row form.
    WINDOMGR(zero, zero, zero, zero, zero, zero, zero, zeroFrame, zero);

    console::locate(savedRow, savedColumn, 1);
    platform::routineDone();
}

// Lets a temporary be passed; the shortening then touches only that temporary.
void MESSAGE(std::string&& text, const std::int16_t& colour) {
    MESSAGE(text, colour);
}

} // namespace pctext
