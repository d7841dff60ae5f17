// The emulated PC's control functions (pctext/emulator.hpp).
#include "pctext/codepage.hpp"
#include "pctext/emulator.hpp"
#include "platform/machine.hpp"
#include "platform/utf8.hpp"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace pctext::emulator {

using platform::machine;
using platform::selectEmulated;

// Leaving the harness first means that a key script running out later throws KeyScriptExhausted
// instead of ending the run. The registered resets then clear state held outside the machine, such
// as the console tone's.
void powerCycle() {
    selectEmulated();
    platform::leaveToProgram();
    platform::resetMachine();
    platform::runResets();
}

void setCodePage(codepage::Page page) {
    selectEmulated();
    codepage::setScreen(page);
}
codepage::Page codePage() {
    selectEmulated();
    return codepage::screen();
}

void setAdapter(const Adapter& a) {
    selectEmulated();
    machine().adapter = a;
}
Adapter adapter() {
    selectEmulated();
    return machine().adapter;
}

// The range is checked before the store, so a refused width leaves the old one in place. Cells are
// not moved: going from 80 to 40 columns makes row 2 start at offset 80 instead of 160.
void setColumns(int columns) {
    selectEmulated();
    if (columns < 1 || columns > 255)
        throw std::invalid_argument("pctext emulated PC: " + std::to_string(columns) +
                                    " columns; the BIOS reports 1 to 255");
    machine().columns = static_cast<std::uint8_t>(columns);
}
void setRows(std::uint16_t rows) {
    selectEmulated();
    machine().rows = rows;
}
std::uint8_t columns() {
    selectEmulated();
    return machine().columns;
}
std::uint16_t rows() {
    selectEmulated();
    return machine().rows;
}

std::uint16_t peekWord(std::uint16_t segment, std::uint16_t offset) {
    selectEmulated();
    return platform::loadWord(platform::segmentMemory(segment), offset);
}
// Besides storing the word, reports the cells it touches: offset 161 is reported as two cells from
// offset 160, an even offset as one cell.
void pokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
    selectEmulated();
    platform::storeWord(platform::segmentMemory(segment), offset, value);
    // A word at an odd offset reaches into the next cell.
    platform::stored(static_cast<std::uint16_t>(offset & ~1u), 1u + (offset & 1u));
}

std::uint16_t displaySegment() {
    selectEmulated();
    return platform::shownSegment();
}

namespace {
// shownCharacter's answer for a cell that shows its byte, told apart from every character.
constexpr char32_t keptNone = 0xFFFFFFFF;

// Rows and columns count from 1: with 80 columns, row 2 and column 3 give 160 + 4 = 164. Row 1,
// column 0 gives -2, which wraps to 65534.
std::uint16_t offsetOf(int row, int column) {
    // In 64 bits, as any int may come: the offset wraps within the segment as the routines' do.
    return static_cast<std::uint16_t>((std::int64_t{row} - 1) * machine().columns * 2 +
                                      (std::int64_t{column} - 1) * 2);
}

// The kept character the display shows for the cell, 0 for a wide one's right half, keptNone
// for none.
char32_t shownCharacter(int row, int column) {
    const platform::Beside b = platform::beside(offsetOf(row, column));
    if (b.part == platform::Beside::None) return keptNone;
    return b.part == platform::Beside::Right ? 0 : b.character;
}
} // namespace

// A kept character wins over the cell's byte. Without one, the low byte of the cell goes through
// the machine's code page; the high byte is the attribute and plays no part.
char32_t shown(int row, int column) {
    selectEmulated();
    const char32_t kept = shownCharacter(row, column);
    if (kept != keptNone) return kept;
    return codepage::toUnicode(machine().page, static_cast<std::uint8_t>(cell(row, column) & 0xFF));
}

std::uint16_t cell(int row, int column) {
    return peekWord(displaySegment(), offsetOf(row, column));
}

// Row by row, so row r and column c are at index (r - 1) * columns + c - 1; 25 rows of 80 give
// 2000 words. The offset is cut to 16 bits, so index 32768 reads offset 0 again.
std::vector<std::uint16_t> cells() {
    const std::uint8_t* memory = platform::segmentMemory(displaySegment());
    const platform::Machine& m = platform::machine();
    const std::size_t count = std::size_t{m.rows} * m.columns;
    std::vector<std::uint16_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = platform::loadWord(memory, static_cast<std::uint16_t>(2 * i));
    return out;
}

// The inspector is a function pointer that may be null; the answer is then all zeros.
ScreenState screenState() {
    selectEmulated();
    const auto inspect = platform::inspectors().screenState;
    return inspect ? inspect() : ScreenState{0, 0, 0};
}

// Returns the machine's own list, not a copy: clearEvents empties it under a caller that still
// holds the reference.
const std::vector<Event>& events() {
    selectEmulated();
    return machine().events;
}
void clearEvents() {
    selectEmulated();
    machine().events.clear();
}
void logEvents(bool on) {
    selectEmulated();
    machine().logEvents = on;
}
std::uint64_t retraceWaits() {
    selectEmulated();
    return machine().retraceWaits;
}
bool interruptsMasked() {
    selectEmulated();
    return machine().interruptsMasked;
}

namespace {
// Appends keys to the BIOS buffer or a script; a pause (pauseMark, then its milliseconds) is
// added to the next key's, and one at the end waits for the next key appended.
void append(platform::KeyQueue& to, const std::vector<std::uint16_t>& keys, std::uint32_t paste,
            bool pauses) {
    platform::Machine& m = machine();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The word after the mark is a duration, so both are consumed together. Pauses in a row
        // add up: 500 and then 250 before a key give that key a pause of 750. Without `pauses` the
        // pair is dropped and a pending pause stays for the script.
        if (keys[i] == pauseMark && i + 1 < keys.size()) {
            if (pauses) m.pendingPause += keys[i + 1];
            ++i;
            continue;
        }
        to.push_back({keys[i], paste, pauses ? m.pendingPause : 0});
        if (pauses) m.pendingPause = 0;
    }
}
} // namespace

// These keys go past the script straight into the BIOS buffer, so a key wait finds them before it
// takes a scripted key.
void typeAhead(const std::vector<std::uint16_t>& keys) {
    selectEmulated();
    platform::leaveToProgram();
    append(machine().biosBuffer, keys, 0, false);
}
void scriptKeys(const std::vector<std::uint16_t>& keys) {
    selectEmulated();
    platform::leaveToProgram();
    append(machine().script, keys, 0, true);
}
// Each call takes a new paste number, which keeps the keys of two pastes apart; typed keys carry
// 0.
void scriptPaste(const std::vector<std::uint16_t>& keys) {
    selectEmulated();
    platform::leaveToProgram();
    platform::Machine& m = machine();
    ++m.pastes;
    append(m.script, keys, m.pastes, true);
}
std::vector<std::uint16_t> biosBuffer() {
    selectEmulated();
    std::vector<std::uint16_t> words;
    const platform::KeyQueue& buffer = machine().biosBuffer;
    for (std::size_t i = 0; i < buffer.size(); ++i) words.push_back(buffer[i].word);
    return words;
}
// Keys already moved to the BIOS buffer no longer count, and a pause is not an entry of its own.
std::size_t scriptedKeysLeft() {
    selectEmulated();
    return machine().script.size();
}
// The key wait holds its own shared pointer while the hook runs, so a hook may replace or remove
// itself without destroying the function being executed. An empty function is stored as null,
// which the wait tests for.
void onKeyWait(std::function<void()> hook) {
    selectEmulated();
    machine().keyWaitHook =
        hook ? std::make_shared<std::function<void()>>(std::move(hook)) : nullptr;
}

std::uint32_t ticks() {
    selectEmulated();
    return machine().ticks;
}
const std::vector<Tone>& tones() {
    selectEmulated();
    return machine().tones;
}
void clearTones() {
    selectEmulated();
    machine().tones.clear();
}
std::uint16_t timerDivisor() {
    selectEmulated();
    return machine().divisor;
}
std::uint8_t speakerPort() {
    selectEmulated();
    return machine().port61;
}
void setSpeakerPort(std::uint8_t value) {
    selectEmulated();
    machine().port61 = value;
}

// The check is against the BIOS limits and not the current screen size, so row 200 is accepted on
// a screen of 25 rows. A refused position leaves the cursor where it was.
void placeCursor(const CursorState& c) {
    selectEmulated();
    // The BIOS keeps the position as two 0-based bytes.
    if (c.row < 1 || c.row > 256 || c.column < 1 || c.column > 256)
        throw std::invalid_argument("pctext emulated PC: cursor at row " + std::to_string(c.row) +
                                    ", column " + std::to_string(c.column) +
                                    "; the BIOS places it in rows and columns 1 to 256");
    platform::setCursor(
        {static_cast<std::int16_t>(c.row), static_cast<std::int16_t>(c.column), c.visible});
}

// Without a registered inspector the limit is dropped silently.
void limitArrayStorage(std::optional<std::size_t> bytes) {
    selectEmulated();
    if (const auto limit = platform::inspectors().limitStorage) limit(bytes);
}

std::size_t arrayStorageInUse() {
    selectEmulated();
    const auto inUse = platform::inspectors().storageInUse;
    return inUse ? inUse() : 0;
}

WindowManagerState windowManager() {
    selectEmulated();
    const auto inspect = platform::inspectors().windowManager;
    return inspect ? inspect() : WindowManagerState{};
}

CursorState cursor() {
    const platform::Cursor& c = platform::machine().cursor;
    return {c.row, c.column, c.visible};
}

// A wide character fills two columns but is appended once, so a row of 80 columns holding one
// gives 79 characters. Trailing blanks stay.
std::string rowText(int row) {
    std::string out;
    for (int c = 1; c <= machine().columns; ++c) {
        const char32_t kept = shownCharacter(row, c);
        if (kept == 0) continue; // the right half of a wide character
        if (kept != keptNone) {
            const platform::Utf8 u = platform::encodeUtf8(kept);
            out.append(u.bytes, u.size);
        } else {
            out += codepage::toUtf8(machine().page, static_cast<std::uint8_t>(cell(row, c) & 0xFF));
        }
    }
    return out;
}

std::string screenText() {
    std::string out;
    for (int r = 1; r <= machine().rows; ++r) {
        out += rowText(r);
        out += '\n';
    }
    return out;
}

// Each row gives two lines: its text, then two hex digits of attribute a cell. A cell of 0x1F41
// adds "1F". Both halves of a wide character have their digits, so 80 columns give 160 digits
// however short the text line is.
std::string screenDump() {
    std::string out;
    char hex[4];
    for (int r = 1; r <= machine().rows; ++r) {
        out += rowText(r);
        out += '\n';
        for (int c = 1; c <= machine().columns; ++c) {
            std::snprintf(hex, sizeof hex, "%02X", cell(r, c) >> 8);
            out += hex;
        }
        out += '\n';
    }
    return out;
}

} // namespace pctext::emulator
