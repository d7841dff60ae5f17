// pctext/emulator.hpp: control of the emulated PC.
//
// pctext's routines always run on a model of the PC: video memory at segments 0xB000 and 0xB800,
// the BIOS video, keyboard and timer services, the display status ports, timer channel 2 and the
// speaker gate. On the emulated PC (the default for tests and headless runs) nothing is shown and
// time is virtual; the real terminal backend shows the same memory in a terminal.
//
// Calling any function of this header before the first screen call of the program selects the
// emulated PC for the whole run, even when standard input and output are terminals.
//
// Program start: both video segments hold blanks in attribute 7 (0x0720), the display is a VGA
// colour adapter with 80 columns and 25 rows, the cursor stands at row 1, column 1 and is visible,
// the keyboard buffer and the key script are empty, and the tick counter is 0.
#pragma once

// Single-threaded: call pctext from one thread only (its signal handlers touch only the terminal).
#if __cplusplus < 202002L
#error "pctext needs C++20 (compile with -std=c++20 or later; pkg-config pctext++ gives the flag)"
#endif

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pctext/codepage.hpp"

namespace pctext::emulator {

// ---- The machine --------------------------------------------------------------------------------

// Puts the emulated PC back into its program-start state (see the top of this header):
// - every piece of routine state that is zero at program start goes back to it: the screen state
//   (so the next screen call detects the adapter again), the window manager's table, counter and
//   save buffers, and the console's tone;
// - so does the machine: both video segments, the adapter description, columns and rows, the
//   cursor (row 1, column 1, visible), the keyboard buffer and the key script, the tick counter,
//   the timer divisor, port 0x61 (0), and the event and tone logs (the event log on again);
// - the key-wait hook (onKeyWait) is removed and the array storage limit (limitArrayStorage) is
//   lifted; the storage in use goes back to 0;
// - kept: the error stop handler (pctext.hpp: setStopHandler), the display chosen for the run,
//   and, in a real terminal, the terminal itself.
void powerCycle();

// What the BIOS and the ports answer during adapter detection.
struct Adapter {
    std::uint8_t crtPortByte = 0xD4; // BIOS data byte 0040:0063 (0xB4 mono, 0xD4 colour)
    bool herculesSync = false;       // port 0x3BA bit 7 follows vertical sync (toggles)
    // Video service 1Ah/00h: the byte that comes back in AL and the active display code. A BIOS
    // that has the service returns 1Ah; one without it leaves AL as it was, 0. Detection takes
    // the service as supported only for 1Ah, and (at its second reading) as answering for any AL
    // but 0.
    std::uint8_t displayCombinationAL = 0x1A;
    std::uint8_t activeDisplay = 0x08;
    bool egaInformation = true;      // video service 12h/10h answers
    std::uint8_t egaMode = 0;        // 0 colour, 1 monochrome
    std::uint8_t egaSwitches = 0x09; // switch settings
};

// Named presets for the usual machines. Each reaches the adapter class given beside it:
//   "mda" 1, "hercules" 2, "cga" 3, "ega-mono" 4, "ega" 5, "vga-mono" 6, "vga" 7,
//   "mcga-mono" 8, "mcga" 9, "ega-switches" 10, "vga-mono-colour-port" 11.
struct Preset {
    const char* name;
    const char* description;
    Adapter adapter;
    std::uint16_t expectedClass;
};
const std::vector<Preset>& presets();
std::optional<Adapter> presetAdapter(std::string_view name);

// Describes the adapter for the detection to come; takes effect for the BIOS answers at once, but
// the screen state of a run that has already detected its adapter stays as it was.
void setAdapter(const Adapter& adapter);
Adapter adapter();

// What video service 0Fh reports as the number of columns (80, 40, ...), and the number of
// visible rows (25, 43 or 50). The BIOS reports the columns in one byte: a value outside 1-255
// throws std::invalid_argument and changes nothing.
void setColumns(int columns);
void setRows(std::uint16_t rows);
std::uint8_t columns();
std::uint16_t rows();

// The code page of the emulated display's character ROM (pctext/codepage.hpp): the same as
// codepage::setScreen, for a test or host that drives the emulated PC. A power cycle sets 437.
void setCodePage(codepage::Page page);
codepage::Page codePage();

// ---- Video memory and screen state
// ---------------------------------------------------------------

std::uint16_t peekWord(std::uint16_t segment, std::uint16_t offset);
void pokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);

// The cell (character in the low byte, attribute in the high byte) at a 1-based row and column of
// the visible screen, in the segment on show: the one detection chose, or before detection (and
// after a power cycle) the one the CRT port byte points to.
std::uint16_t cell(int row, int column);
// Every cell of the visible screen, row after row (rows() x columns()), each as cell() gives it.
std::vector<std::uint16_t> cells();
std::uint16_t displaySegment();

struct ScreenState {
    std::uint16_t videoSegment;
    std::uint16_t retracePort;
    std::uint16_t adapterClass;
};
ScreenState screenState();

// ---- Ports, interrupts and the store rule -------------------------------------------------------

// Every port access, interrupt mask change and video memory access made under the retrace wait
// (a store, or a word read by a region save), in order; not kept while a real terminal shows the
// PC. The log keeps the first eventLogLimit events since the last clearEvents() and drops later
// ones.
inline constexpr std::size_t eventLogLimit = std::size_t{1} << 22;
struct Event {
    enum Kind : std::uint8_t { PortRead, PortWrite, InterruptsOff, InterruptsOn, RetraceStore };
    Kind kind;
    std::uint16_t port;   // PortRead, PortWrite
    std::uint8_t value;   // PortRead, PortWrite
    std::uint16_t offset; // RetraceStore: the byte offset stored to or read from
};
const std::vector<Event>& events();
void clearEvents();
// Turns the event log on (as at power-on) or off. While it is off nothing is added to it; the
// accesses themselves and the count of retrace waits go on as before. For runs that never read
// the log, such as the fuzz targets.
void logEvents(bool on);
// Number of completed retrace waits (a clear status seen, then a set one under masked interrupts),
// one for each store or region-save read made under the wait.
std::uint64_t retraceWaits();
bool interruptsMasked();

// ---- Keyboard
// -------------------------------------------------------------------------------------

// Key words as the BIOS keyboard service gives them: scan byte high, character byte low.
// Parses a key script: a character stands for the key that types it on the PC keyboard (a code
// that no key types, such as 0x82, comes with scan code 0, as Alt and the keypad give it); a name
// in braces is any name of pctext/keytable.hpp ({Enter}, {Esc}, {F10}, {Shift+Tab}, {Ctrl-A},
// {Alt+X}, ...); {{} and {}} are the braces. An unknown name throws std::invalid_argument naming
// it. {Wait N} is a pause of N milliseconds (1-65535) before the next key, written into the words
// as pauseMark followed by N: a timed key wait (ui::waitKey) sees no key until the pause has passed
// in virtual time, while a plain key wait takes the key at once. So "{Wait 2000}{Enter}" lets a
// wait of one second time out and the next one have Enter after another second.
std::vector<std::uint16_t> parseKeys(std::string_view keys);
inline constexpr std::uint16_t pauseMark = 0xFFFF;

// Keys already in the BIOS buffer (typed ahead): GETKEY drops them, the non-blocking read keeps
// them. Pauses (pauseMark and its count) are dropped here; in the two scripts they hold the next
// key back.
void typeAhead(const std::vector<std::uint16_t>& keys);
// Keys that arrive one at a time while the program waits for a key. A wait for a key when the
// script is exhausted throws KeyScriptExhausted.
void scriptKeys(const std::vector<std::uint16_t>& keys);
// Keys that arrive as scripted keys do, as one bracketed paste: the console's key read marks each
// with the paste's number (console::lastKeyPaste), as the real terminal does for pasted text.
void scriptPaste(const std::vector<std::uint16_t>& keys);
std::vector<std::uint16_t> biosBuffer();
std::size_t scriptedKeysLeft();

struct KeyScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs at every key wait, before the next scripted key is taken. It may throw to abandon the
// routine that waits; the exception passes through it. An empty function removes the hook.
void onKeyWait(std::function<void()> hook);

// ---- Time and sound
// ---------------------------------------------------------------------------------

// The virtual tick counter: it moves only while the program waits for ticks.
std::uint32_t ticks();

struct Tone {
    enum class Source : std::uint8_t { Speaker, Console };
    Source source;
    // What was asked, as given (also when nothing sounded).
    std::int32_t askedFrequency;
    double askedLength;
    // What sounded: the timer divisor (speaker tones), the frequency the real timer makes of it
    // (1193182 Hz / divisor) or the console tone's frequency, and its length in ticks.
    bool sounded;
    std::uint16_t divisor;
    double frequency;
    double lengthTicks;
    std::uint32_t startTick;
};
const std::vector<Tone>& tones();
void clearTones();

// The speaker model: timer channel 2's divisor as last programmed and the port 0x61 gate bits.
std::uint16_t timerDivisor();
std::uint8_t speakerPort();
// Sets the byte that port 0x61 holds, as a machine may start with bits set that the program did
// not set: the next read of the port gives it. It starts no tone and ends none, and it is not
// logged as a port write. A power cycle sets it back to 0.
void setSpeakerPort(std::uint8_t value);

// ---- Console storage
// ------------------------------------------------------------------------------

// Limits the storage for dynamic arrays to a number of bytes (2 per element); nullopt: no limit.
void limitArrayStorage(std::optional<std::size_t> bytes);
std::size_t arrayStorageInUse();

// ---- Window manager state
// -------------------------------------------------------------------------

struct WindowManagerState {
    bool initialised;
    std::int16_t counter;                 // the automatic-window counter
    std::int16_t table[11][5];            // slots 0..10 by fields 0..4 (zero before the first call)
    bool slotOpen[11];                    // slot k holds a save buffer
    std::vector<std::int16_t> buffer[11]; // its elements
};
WindowManagerState windowManager();

// ---- Cursor -------------------------------------------------------------------------------------

// The cursor as the BIOS keeps it: its 1-based row and column, and whether it is shown (the
// console placement, MESSAGE and ALPHA hide and show it).
struct CursorState {
    int row;
    int column;
    bool visible;
};
CursorState cursor();
// Places the cursor anywhere the BIOS can put it (its position is two bytes, so rows and columns
// 1 to 256), also outside the rows 1-25 and columns 1-80 that the console's placement keeps to;
// a row or column outside 1-256 throws std::invalid_argument and changes nothing. Like any
// placement it brings a real terminal up to date.
void placeCursor(const CursorState& cursor);

// ---- Dumps
// ---------------------------------------------------------------------------------------

// What the display shows for a cell: the character its byte shows in the screen's code page, or
// the character the widget layer (pctext/ui.hpp) kept beside it, while the cell still holds the
// stand-in written for it; 0 for the right half of a wide character (its left half shows it).
char32_t shown(int row, int column);

// The visible screen as UTF-8 text, one line per row with trailing newline: each cell as shown()
// gives it (code 0 as a blank), the right half of a wide character adding nothing. Trailing blanks
// of a row are kept.
std::string screenText();
// The visible screen with attributes: each row as its text, then a line of two hex digits per cell.
std::string screenDump();
// One row's text (1-based) as UTF-8, as screenText() gives it.
std::string rowText(int row);

} // namespace pctext::emulator
