// The platform layer: what the routines take from the PC's BIOS, ports and video memory.
//
// Everything the screen, console and component code needs from "the machine" goes through the
// functions declared here and nothing else. The machine itself is always the emulated PC of
// src/platform/emulated (video memory, BIOS answers, ports, keyboard buffer, tick counter); a
// backend (the emulated PC's own, or the real terminal) supplies the few things that differ: how
// keys arrive, how time passes, what a tone does, and how the display is shown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pctext/emulator.hpp"

namespace pctext::platform {

// --- Program start ------------------------------------------------------------------------------
// Routine modules register a reset of their program-start state here; the emulated PC's power
// cycle runs them all, in the order of registration. Registration happens at static
// initialisation, so only modules that are linked in take part; there is no limit on their number.
// Always returns true (for use as the initialiser of a namespace-scope constant).
bool registerReset(void (*reset)());

// --- Inspection ---------------------------------------------------------------------------------
// The emulated PC's controls (pctext/emulator.hpp) also report, and limit, what the layers above
// keep. Each such layer registers its part here as its reset is registered, so that the platform
// never reaches up to it; a part whose module is not linked in reads as at program start (and a
// limit given to it has nothing to limit). Each always returns true.
bool registerInspector(emulator::ScreenState (*screenState)());          // screen
bool registerInspector(emulator::WindowManagerState (*windowManager)()); // components
bool registerStorageControl(std::size_t (*inUse)(),
                            void (*limit)(std::optional<std::size_t> bytes)); // console

// --- Stops --------------------------------------------------------------------------------------
// Every stop passes here: the routines' own (the console's stop machinery) and the machine's (a bad
// PCTEXT_ setting, no terminal, the terminal gone). The stop machinery registers the host's
// choice (pctext/stop.hpp: an exception, a stop function or handler; the C interface's returning
// mode), which runs first: it may throw, and when it returns (or none is registered) the default
// stop for `ending` ends the program, the one place where pctext does (docs/errors.md).
enum class Ending : std::uint8_t {
    Stop,   // the message on standard error, exit status 3 (the routines' stops)
    Setup,  // "pctext: " and the message on standard error, exit status 2
    Run,    // "pctext: " and the message on standard error, exit status 3
    HangUp, // as SIGHUP ends the program (the terminal is gone: nothing is written)
};
[[noreturn]] void stop(const char* message, Ending ending);
bool registerStopChoice(void (*choice)(const char* message));
// The default stop alone, where no host can take over (the program is ending already).
[[noreturn]] void defaultStop(const char* message, Ending ending);

// --- Video memory -------------------------------------------------------------------------------
// What the stores since the last presentation touched, kept where the stores happen so that a
// presentation looks at those cells only: per row, the first and last column stored into (first >
// last: none), and the rows from `top` to `bottom` that hold them. `all`: take every cell as
// stored (program start, a power cycle, another segment shown, or a store the rows here do not
// hold: one that wraps at the end of the segment, or on a screen of more rows).
//
// A smaller terminal's view follows what was drawn in the order it was drawn, as it did when
// every cursor placement was presented at once: the stores are also kept as runs, each the
// rectangle around what was stored up to a cursor placement (the last one still open).
struct Damage {
    static constexpr int rowLimit = 64;
    static constexpr int runLimit = 8;
    struct Span {
        int top = 1 << 16, bottom = -1, left = 1 << 16, right = -1; // none: top > bottom
        bool empty() const { return top > bottom; }
        void add(int t, int b, int l, int r) {
            if (t < top) top = t;
            if (b > bottom) bottom = b;
            if (l < left) left = l;
            if (r > right) right = r;
        }
    };
    std::array<std::uint8_t, rowLimit> first;
    std::array<std::uint8_t, rowLimit> last;
    int top = rowLimit, bottom = -1;
    bool all = true;
    std::array<Span, runLimit> runs{}; // the runs that cursor placements ended, oldest first
    int runCount = 0;
    Span run; // the one still open
    Damage() {
        first.fill(0xFF);
        last.fill(0);
    }
    bool none() const { return !all && bottom < 0; }
    // A cursor placement ends the open run (the oldest two merge when there are too many).
    void endRun() {
        if (run.empty()) return;
        if (runCount == runLimit) {
            runs[0].add(runs[1].top, runs[1].bottom, runs[1].left, runs[1].right);
            for (int i = 1; i + 1 < runLimit; ++i)
                runs[static_cast<std::size_t>(i)] = runs[static_cast<std::size_t>(i + 1)];
            --runCount;
        }
        runs[static_cast<std::size_t>(runCount++)] = run;
        run = Span{};
    }
    // Forgets what was stored (after a presentation has shown it).
    void clear() {
        for (int r = top; r <= bottom; ++r) {
            first[static_cast<std::size_t>(r)] = 0xFF;
            last[static_cast<std::size_t>(r)] = 0;
        }
        top = rowLimit;
        bottom = -1;
        all = false;
        runCount = 0;
        run = Span{};
    }
};

// What every cell-addressing call asks of the machine: both text segments, the number of columns
// (BIOS video service 0Fh) and of visible rows. The emulated PC keeps them here, in plain sight, so
// that the questions below compile to loads instead of calls.
struct Video {
    std::array<std::uint8_t, 65536> mono{};   // 0xB000
    std::array<std::uint8_t, 65536> colour{}; // 0xB800
    std::uint8_t columns = 80;
    std::uint16_t rows = 25;
    // What has been stored into either segment since a backend last showed the memory.
    Damage damage;
    // The backend in use does nothing at the end of a routine (the emulated PC's own).
    bool quietRoutines = false;
    // How many cells have a character kept beside them (see "Characters beside the cells").
    std::uint32_t kept = 0;
};
extern Video video;

// The two text segments, 64 KiB each. The returned pointer addresses 65536 bytes; callers index it
// with 16-bit offsets, so no offset can reach outside it. Stores are plain memory writes, and the
// caller that stores notes them with stored() below.
inline std::uint8_t* segmentMemory(std::uint16_t segment) {
    return segment == 0xB000 ? video.mono.data() : video.colour.data();
}

// A word of a segment at a 16-bit offset, character (low) byte first; the word at 0xFFFF wraps, its
// high byte being the segment's first.
inline void storeWord(std::uint8_t* memory, std::uint16_t offset, std::uint16_t word) {
    const std::size_t high = offset == 0xFFFF ? 0 : std::size_t{offset} + 1;
    memory[offset] = static_cast<std::uint8_t>(word);
    memory[high] = static_cast<std::uint8_t>(word >> 8);
}
inline std::uint16_t loadWord(const std::uint8_t* memory, std::uint16_t offset) {
    const std::size_t high = offset == 0xFFFF ? 0 : std::size_t{offset} + 1;
    return static_cast<std::uint16_t>(memory[offset] | memory[high] << 8);
}

// Notes stores into `rows` runs of `cells` cells each, the first from byte `offset` of a segment
// on and each next one a screen row further (as a rectangle's rows lie), offsets in 16 bits. What
// the store rule skipped (cells off the visible screen) may be noted too.
void storedElsewhere(std::uint16_t offset, std::uint32_t cells, std::uint32_t rows);
inline void stored(std::uint16_t offset, std::uint32_t cells, std::uint32_t rows = 1) {
    Damage& d = video.damage;
    if (cells == 0 || rows == 0) return;
    const unsigned stride = 2u * video.columns;
    const unsigned limit = video.rows < Damage::rowLimit ? video.rows : Damage::rowLimit;
    const unsigned row = stride != 0 ? offset / stride : limit;
    const unsigned column = stride != 0 ? (offset - row * stride) / 2u : 0;
    // The common case: a rectangle within the rows and columns of the screen.
    if (column + cells > video.columns || row + rows > limit) {
        storedElsewhere(offset, cells, rows);
        return;
    }
    const auto a = static_cast<std::uint8_t>(column);
    const auto b = static_cast<std::uint8_t>(column + cells - 1u);
    d.run.add(static_cast<int>(row), static_cast<int>(row + rows - 1u), a, b);
    if (d.all) return; // every cell is due anyway
    for (unsigned r = row; r < row + rows; ++r) {
        if (a < d.first[r]) d.first[r] = a;
        if (b > d.last[r]) d.last[r] = b;
    }
    if (static_cast<int>(row) < d.top) d.top = static_cast<int>(row);
    if (static_cast<int>(row + rows - 1u) > d.bottom) d.bottom = static_cast<int>(row + rows - 1u);
}

// --- Characters beside the cells ---------------------------------------------------------------
// The widget layer writes UTF-8 (pctext/ui.hpp). A character that the screen's code page lacks
// goes into video memory as its stand-in, cp437::standIn (a wide one as two of them), and the
// character itself is kept here, beside the cell. The routines never see it: they store and read
// bytes exactly as ever. A display shows the kept character in place of the cell's byte for as
// long as that byte is still the stand-in, whatever the cell's attribute (a highlight bar or a
// window's shadow painted over it keeps it, as they keep any character); a character stored over
// it shows as itself, and a routine that puts the stand-in back (a window's close restoring the
// cells under it) shows the kept character again. A routine that stores the stand-in byte itself
// over such a cell shows the kept character too: a host writes it only as a stand-in.
//
// The plane: one slot of 32 bits per cell of the shown segment (character and part), made at the
// first character kept and given back by a power cycle, which forgets every character (as it
// clears video memory); a count of the slots in use makes anyBeside() a fast path. A ui::Window
// saves the slots of the cells it covers when it opens and puts exactly them back when it closes
// (besideIn / putBeside), so that what was written in it while it was open does not outlive it.
// Offsets are byte offsets in the shown segment, as the display reads video memory; a cell's
// offset is even (an odd one means the cell it lies in).
struct Beside {
    enum Part : std::uint8_t {
        None,   // show the cell's byte
        Narrow, // a character one cell wide
        Left,   // the left half of a wide character: the display draws it over both cells
        Right,  // its right half: draw nothing there
    };
    char32_t character = 0;
    std::uint8_t part = None;
};
// What the display shows in place of the cell at `offset`: a kept character while its cell holds
// the stand-in (a wide one only while both its cells do; else each half shows its byte).
Beside beside(std::uint16_t offset);
// false when no character is kept: the display's fast path, nothing to look up.
inline bool anyBeside() {
    return video.kept != 0;
}
// Keeps `character` beside the cell at `offset` (the writer has stored the stand-in there), as
// `part`; a wide character is kept as Left at its first cell and Right at the next. Notes the cell
// as stored, so that a presentation looks at it.
void keepBeside(std::uint16_t offset, char32_t character, std::uint8_t part);
// The same for a run of `count` cells of one row from `offset` on, cell i as cells[i] (part None:
// nothing kept there); notes the run as stored once.
void keepBesideRun(std::uint16_t offset, const Beside* cells, std::uint32_t count);
// Forgets what is kept beside `cells` cells from `offset` on, in `rows` rows as a rectangle's lie
// (the widget layer writing characters of the page there). Cheap when nothing is kept.
void forgetBeside(std::uint16_t offset, std::uint32_t cells, std::uint32_t rows = 1);
// A rectangle's kept characters, as a window saves them: each with its cell's offset.
struct KeptBeside {
    std::uint16_t offset;
    Beside beside;
};
std::vector<KeptBeside> besideIn(std::uint16_t offset, std::uint32_t cells, std::uint32_t rows);
// Forgets the rectangle's characters, then keeps `kept` (a save of the same rectangle) again.
void putBeside(std::uint16_t offset, std::uint32_t cells, std::uint32_t rows,
               const std::vector<KeptBeside>& kept);

// The segment that detection chose, told by the screen layer once it has chosen: the one a backend
// shows. Before that (and after a power cycle) the backend shows the segment the CRT port byte
// points to.
void showSegment(std::uint16_t segment);

// Number of visible rows of the emulated display (25, 43 or 50). The BIOS calls of the routines
// never ask for it; the screen layer uses it only to keep stores on the visible page.
inline std::uint16_t visibleRows() {
    return video.rows;
}

// --- BIOS video services (interrupt 10h) and data area ------------------------------------------
inline std::uint8_t videoColumns() { // service 0Fh: number of character columns
    return video.columns;
}

struct DisplayCombination {
    std::uint8_t al;         // 1Ah from a BIOS that has the service; left as it was (0) otherwise
    std::uint8_t activeCode; // active display code
};
DisplayCombination readDisplayCombination(); // service 1Ah, sub-function 00h

struct EgaInformation {
    bool present;          // sub-function 10h did not come back unchanged
    std::uint8_t mode;     // 0 colour, 1 monochrome
    std::uint8_t switches; // switch settings
};
EgaInformation readEgaInformation(); // service 12h, sub-function 10h

std::uint8_t crtPortByte(); // 0040:0063

// --- Ports and interrupts -----------------------------------------------------------------------
std::uint8_t inPort(std::uint16_t port);
void outPort(std::uint16_t port, std::uint8_t value);
void disableInterrupts();
void enableInterrupts();
// Called by the store rule right after a store made under the retrace wait, so that the emulated
// PC can log it between the retrace reads and the interrupt masking. Stores without a wait are
// not reported (they are plain memory writes).
void noteRetraceStore(std::uint16_t offset);

// --- Tick counter (0040:006C) -------------------------------------------------------------------
std::uint32_t tickCounter();
// Sleep (or, on the emulated PC, advance the virtual clock) until the tick counter has changed.
void waitTickChange();
// The same, until the counter has changed `count` times (each change a change of its low byte),
// in one sleep: between count - 1 and count ticks, as many waits for one change would take.
void waitTickChanges(std::uint32_t count);

// --- BIOS keyboard (interrupt 16h) --------------------------------------------------------------
// A key word holds the character byte in its low byte and the scan byte in its high byte.
bool keyWaiting();       // function 01h: does the BIOS buffer hold a key? (never waits)
std::uint16_t readKey(); // function 00h: takes the next key, waiting for one if the buffer is empty
// The bracketed paste that the key readKey() last gave came in: 0 for a typed key, else the
// paste's number (1 for the program's first); the keys of one paste share it.
std::uint32_t lastKeyPaste();
// The one wait through which every key wait passes: until the BIOS buffer holds a key, for at
// most `milliseconds` (nullopt: for ever); true when a key waits. It returns at once when one
// already waits; else the display is brought up to date, the key-wait observer and the emulated
// PC's key-wait hook run (on timed waits as on untimed ones), and then it sleeps. On the emulated
// PC a timed wait takes virtual time: the clock advances by the time waited, up to the timeout.
bool waitForKey(std::optional<std::uint32_t> milliseconds = std::nullopt);

// --- Masked entries -----------------------------------------------------------------------------
// The keys themselves leave no copy behind once read (the BIOS buffer, the key script, a
// backend's read buffers). A masked entry's value is wiped with this wherever the layers above
// copy it: every byte the string holds, its whole capacity (what an erase or a move left there
// too), through a call the compiler keeps; then it is empty.
void wipe(std::string& secret);
// Overwrites the stack below the caller's frame, down to (a little below) the deepest key read
// of this thread: what the calls a masked entry made left there, the strings a move left as they
// were among them. The depth is one the thread's stack has had, so the memory is its own. Not in
// the web build: a page's memory is never written out.
void wipeStackBelow();
namespace detail {
// The frame of the deepest key read on this thread (readKey notes it).
extern constinit thread_local const char* deepestKeyRead;
} // namespace detail

// --- Cursor (kept by the BIOS; shown by the backend) --------------------------------------------
// A placement is shown by the next presentation, as every store is.
struct Cursor {
    std::int16_t row;    // 1-based
    std::int16_t column; // 1-based
    bool visible;
};
Cursor cursor();
void setCursor(const Cursor& cursor);

// --- Speaker ------------------------------------------------------------------------------------
// Called by the speaker tone at its start with what was asked, so that the emulated PC can log it
// beside what the port writes then make sound (also when nothing sounds).
void speakerToneAsked(std::int32_t frequency, std::int16_t ticks);

// --- Console tone output -------------------------------------------------------------------------
// The console tone's timing is kept by the console layer on the tick counter; the backend only
// makes it audible (or records it). Every request is first reported as asked (also length 0,
// which starts nothing); a tone that then sounds is reported as started, and one cut short by a
// length of 0 as stopped. `lengthTicks` is the length as given.
void consoleToneAsked(std::int32_t frequency, double lengthTicks);
void consoleToneStarted(std::uint16_t frequency, double lengthTicks);
void consoleToneStopped();

// --- Display ------------------------------------------------------------------------------------
// Bring whatever shows the display up to date with video memory.
void present();
// Called at the end of every host-called screen routine (timed presentations): with the emulated
// PC's backend one test of a flag.
void backendRoutineDone();
inline void routineDone() {
    if (!video.quietRoutines) backendRoutineDone();
}
// Give back whatever the backend took (the real terminal) before the program stops.
void shutdown();

} // namespace pctext::platform
