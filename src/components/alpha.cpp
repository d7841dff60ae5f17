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

// The field: the text (or its mask) cut or padded to its cells, built in Editor::field, which
// keeps its room, so that a redraw per key allocates nothing. With maxLength at most the width
// it shows maxLength cells; else displayWidth cells of the text padded to maxLength + 1 cells,
// from firstVisible on (counted in int: maxLength + 1 does not fit 16 bits at 32767). Arguments
// that the string rules refuse stop the program as they would: a negative count of cells, a
// start before the text's first character, or a text past the longest string.
void draw(Editor& e) {
    if (e.text.size() > console::maxString) console::illegalFunctionCall();
    std::size_t first = 0;
    int cells = 0;
    if (e.maxLength <= e.displayWidth) {
        cells = e.maxLength;
    } else {
        if (e.firstVisible < 1) console::illegalFunctionCall();
        const int room = e.maxLength + 2 - e.firstVisible; // padded cells from firstVisible on
        cells = e.displayWidth < room ? e.displayWidth : std::max(room, 0);
        first = static_cast<std::size_t>(e.firstVisible) - 1;
    }
    if (cells < 0) console::illegalFunctionCall();
    const std::size_t length = e.text.size();
    const auto n = static_cast<std::size_t>(cells);
    const std::size_t shown = first >= length ? 0 : std::min(n, length - first);
    std::string& f = e.field;
    f.clear();
    if (e.masked != 0)
        f.append(shown, static_cast<char>(maskCharacter));
    else
        f.append(e.text, first, shown);
    f.append(n - shown, ' ');
    PUTTEXT(f, e.originRow, e.originColumn, e.colour);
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
            e.text.erase(static_cast<std::size_t>(e.textPosition) - 1, 1);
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
        // In place: no string is built per key (the text stays below maxLength, so within the
        // longest string, as the concatenation would).
        e.text.insert(std::min(static_cast<std::size_t>(e.textPosition) - 1, e.text.size()), e.key);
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
            // As the concatenation of what lies before and after it would, also past the end.
            if (e.text.size() > console::maxString) console::illegalFunctionCall();
            const auto at = static_cast<std::size_t>(e.textPosition) - 2;
            if (at < e.text.size()) e.text.erase(at, 1);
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
    if (masked != 0) {
        // Typed into room for maxLength characters, so that no insert moves the text to new
        // storage and leaves a copy in the old; the storage left is wiped.
        std::string room;
        room.reserve(std::max<std::size_t>(
            static_cast<std::size_t>(std::max<std::int16_t>(maxLength, 0)), text.size()));
        std::string trimmed = TRIMEND(text);
        room.assign(trimmed);
        platform::wipe(trimmed);
        platform::wipe(text);
        text.swap(room);
    } else {
        text = TRIMEND(text);
    }
    // At the end, the characters that Backspace and Delete removed from a masked text are wiped
    // from its storage.
    struct Removed {
        std::string& text;
        bool masked;
        ~Removed() {
            if (!masked) return;
            const std::size_t length = text.size();
            text.resize(text.capacity());
            text.resize(length);
            platform::wipeStackBelow(); // what the key reads left
        }
    } removed{text, masked != 0};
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
