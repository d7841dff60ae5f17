// The one-line field editor.
#include <algorithm>
#include <optional>

#include "console/console.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace pctext {

namespace {

namespace keys {
constexpr std::int16_t backspace = 8, tab = 9, enter = 13, escape = 27;
constexpr std::int16_t firstPrintable = 32, lastPrintable = 126;
constexpr std::int16_t extended = 0;
constexpr std::int16_t home = 71, left = 75, right = 77, end = 79, del = 83;
} // namespace keys

constexpr std::int16_t maskCharacter = 254;
constexpr std::int16_t lastScreenColumn = 80; // fixed, whatever the video mode
constexpr std::int16_t refusalFrequency = 40, refusalTicks = 5;

// One call's arguments and editing state.
struct Editor {
    const std::int16_t& maxLength;
    const std::int16_t& displayWidth;
    std::string& key;
    std::string& text;
    const std::string& exitKeys;
    const std::int16_t& colour;
    const std::string& allowedChars;
    const std::int16_t& exitAtEdges;
    const std::int16_t& masked;

    std::int16_t originRow = 1;
    std::int16_t originColumn = 1;
    // Held wider than 16 bits: after a text of 32767 characters (the longest string, and the
    // longest text maxLength 32767 allows) the position is 32768.
    int textPosition = 1;
    int cursorColumn = 1;
    int firstVisible = 1;
    bool exit = false;
    // The paste the key in hand came in (0: typed), and the last paste that has had its tone.
    std::uint32_t keyPaste = 0;
    std::uint32_t tonedPaste = 0;
    // The field as last drawn: it keeps its room from one redraw to the next.
    std::string field{};
};

// The refusal tone is meant for a key the user types: a refused pasted key goes without one, but
// for the first refusal of each paste (else a long paste into a short field would ring, and wait
// 5 ticks, for every character that does not fit).
bool refusalSounds(Editor& e) {
    if (e.keyPaste == 0) return true;
    if (e.tonedPaste == e.keyPaste) return false;
    e.tonedPaste = e.keyPaste;
    return true;
}

void refuse(Editor& e) {
    if (refusalSounds(e)) SPKTONE(refusalFrequency, refusalTicks);
}

std::int16_t add(std::int16_t a, int b) {
    return static_cast<std::int16_t>(a + b);
}

// The first n characters of s, for an n of 0 to 32767.
std::string before(const std::string& s, int n) {
    return console::left(s, static_cast<std::int16_t>(n));
}
// The characters of s from `position` (at least 1) on; none past its end, also past 32767.
std::string from(const std::string& s, int position) {
    if (position > console::len(s)) return {};
    return console::mid(s, static_cast<std::int16_t>(position));
}

// The field built in Editor::field, which keeps its room: a redraw per key allocates nothing.
// The same cells as drawChecked below, for the arguments where none of the console layer's checks
// there can stop the program (those it leaves to drawChecked). False when it has drawn nothing.
bool drawInPlace(Editor& e) {
    if (e.maxLength < 0 || e.firstVisible < 1 || e.text.size() > 32767) return false;
    const std::size_t length = e.text.size();
    std::size_t first = 0, cells = 0;
    if (e.maxLength <= e.displayWidth) {
        cells = static_cast<std::size_t>(e.maxLength);
    } else {
        const int room = e.maxLength + 2 - e.firstVisible;
        const int n = e.displayWidth < room ? e.displayWidth : std::max(room, 0);
        if (n < 0) return false;
        first = static_cast<std::size_t>(e.firstVisible) - 1;
        cells = static_cast<std::size_t>(n);
    }
    const std::size_t shown = first >= length ? 0 : std::min(cells, length - first);
    std::string& f = e.field;
    f.clear();
    if (e.masked != 0)
        f.append(shown, static_cast<char>(maskCharacter));
    else
        f.append(e.text, first, shown);
    f.append(cells - shown, ' ');
    PUTTEXT(f, e.originRow, e.originColumn, e.colour);
    return true;
}

void drawChecked(const Editor& e) {
    const std::string base =
        e.masked != 0 ? console::stringOf(console::len(e.text), maskCharacter) : e.text;
    std::string field{};
    if (e.maxLength <= e.displayWidth) {
        // The text padded or cut to maxLength cells, padded after the cut: a text near the
        // longest string and its padding would not fit one.
        const std::string shown = console::left(base, e.maxLength);
        field = console::concat(shown, console::space(add(e.maxLength, -console::len(shown))));
    } else {
        // The text padded or cut to maxLength + 1 cells, of which the field shows displayWidth
        // from firstVisible on. Only that window is built, and counted in int: maxLength + 1 does
        // not fit 16 bits at 32767, nor the padded text a string.
        const int room = e.maxLength + 2 - e.firstVisible; // padded cells from firstVisible on
        const auto cells =
            static_cast<std::int16_t>(e.displayWidth < room ? e.displayWidth : std::max(room, 0));
        const std::string shown = console::left(from(base, e.firstVisible), cells);
        field = console::concat(shown, console::space(add(cells, -console::len(shown))));
    }
    PUTTEXT(field, e.originRow, e.originColumn, e.colour);
}

void draw(Editor& e) {
    if (!drawInPlace(e)) drawChecked(e);
}

void home(Editor& e) {
    e.textPosition = e.cursorColumn = e.firstVisible = 1;
}

void moveLeft(Editor& e) {
    --e.textPosition;
    --e.cursorColumn;
    if (e.cursorColumn < 1) {
        --e.firstVisible;
        e.cursorColumn = 1;
    }
}

void moveRight(Editor& e) {
    ++e.textPosition;
    ++e.cursorColumn;
    if (e.cursorColumn > e.displayWidth) {
        if (e.textPosition <= e.maxLength) {
            ++e.firstVisible;
            e.cursorColumn = e.displayWidth;
        } else {
            e.cursorColumn = e.displayWidth + 1; // full text: the column right of the field
        }
    }
}

void end(Editor& e) {
    const std::int16_t length = console::len(e.text);
    e.textPosition = length + 1;
    if (length < e.displayWidth) {
        e.firstVisible = 1;
        e.cursorColumn = length + 1;
    } else if (length < e.maxLength) {
        e.firstVisible = length - e.displayWidth + 2;
        e.cursorColumn = e.displayWidth;
    } else {
        e.firstVisible = length - e.displayWidth + 1;
        e.cursorColumn = e.displayWidth + 1;
    }
}

bool isExitKey(const Editor& e, std::int16_t scan) {
    const bool listed = console::instr(e.exitKeys, console::chr(scan)) > 0;
    if (!listed) return false;
    switch (scan) {
    case keys::home:
    case keys::left:
        return e.textPosition == 1 && e.exitAtEdges != 0;
    case keys::right:
    case keys::end:
        return e.textPosition > console::len(e.text) && e.exitAtEdges != 0;
    default:
        return true;
    }
}

void handleExtended(Editor& e) {
    const std::int16_t scan = console::asc(console::right(e.key, 1));
    if (isExitKey(e, scan)) {
        e.exit = true;
        return;
    }
    const std::int16_t length = console::len(e.text);
    switch (scan) {
    case keys::home:
        home(e);
        break;
    case keys::end:
        end(e);
        break;
    case keys::del:
        if (e.textPosition <= length)
            e.text = console::concat(before(e.text, e.textPosition - 1),
                                     from(e.text, e.textPosition + 1));
        else
            refuse(e);
        break;
    case keys::left:
        if (e.textPosition > 1)
            moveLeft(e);
        else
            refuse(e);
        break;
    case keys::right:
        // Past maxLength the cursor column cannot follow (a text longer than maxLength), so the
        // cursor stops there as at the end of the text.
        if (e.textPosition <= length && e.textPosition <= e.maxLength)
            moveRight(e);
        else
            refuse(e);
        break;
    default:
        break;
    }
    draw(e);
}

void handlePrintable(Editor& e) {
    const bool anyAllowed = ISBLANK(e.allowedChars) != 0;
    const bool listed = FINDANY(1, e.key, e.allowedChars) > 0;
    if (!anyAllowed && !listed) {
        refuse(e);
        return;
    }
    if (console::len(e.text) < e.maxLength) {
        e.text = console::concat(console::concat(before(e.text, e.textPosition - 1), e.key),
                                 from(e.text, e.textPosition));
        moveRight(e);
    } else {
        refuse(e);
    }
    draw(e);
}

void handle(Editor& e) {
    const std::int16_t code = console::asc(e.key);
    if (code == keys::escape) {
        e.text.clear();
        home(e);
        draw(e);
    } else if (code == keys::backspace) {
        if (e.textPosition > 1) {
            e.text =
                console::concat(before(e.text, e.textPosition - 2), from(e.text, e.textPosition));
            moveLeft(e);
        } else {
            if (refusalSounds(e)) console::sound(refusalFrequency, refusalTicks);
        }
        draw(e);
    } else if (code == keys::tab) {
        e.key = console::chr(keys::enter);
    } else if (code == keys::extended) {
        handleExtended(e);
    } else if (code >= keys::firstPrintable && code <= keys::lastPrintable) {
        handlePrintable(e);
    } else if (code != keys::enter) {
        refuse(e);
    }
}

// The console's one key wait: keys typed ahead first, then a sleep until the next one.
std::string nextKey() {
    return console::keyString(*console::nextKey());
}

} // namespace

void ALPHA(const std::int16_t& maxLength, const std::int16_t& displayWidth, std::string& key,
           std::string& text, const std::string& exitKeys, const std::int16_t& colour,
           const std::string& allowedChars, const std::int16_t& exitAtEdges,
           const std::int16_t& masked) {
    Editor e{maxLength, displayWidth, key,         text,  exitKeys,
             colour,    allowedChars, exitAtEdges, masked};
    // A field of no cells has nowhere to show its cursor; stopped before anything changes.
    if (displayWidth < 1) console::illegalFunctionCall();
    text = TRIMEND(text);
    e.originRow = console::cursorRow();
    e.originColumn = console::cursorColumn();
    if (!text.empty()) draw(e);

    if (!key.empty()) {
        handle(e);
        if (e.exit) { // a first exit key ends the editing at once
            platform::routineDone();
            return;
        }
    }

    for (;;) {
        const int screenColumn = e.originColumn + e.cursorColumn - 1;
        if (screenColumn > lastScreenColumn)
            console::locate(std::nullopt, std::nullopt, 0);
        else
            console::locate(e.originRow, static_cast<std::int16_t>(screenColumn), 1);
        key = nextKey();
        e.keyPaste = console::lastKeyPaste();
        handle(e);
        if (console::asc(key) == keys::enter || e.exit) break;
    }
    platform::routineDone();
}

} // namespace pctext
