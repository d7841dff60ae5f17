// The terminal backend: shows the emulated PC's video memory in the terminal and turns the
// terminal's input into PC keys. The emulated PC's memory stays the one truth; this backend keeps
// only a copy of what the terminal shows.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <termios.h>
#include <vector>

#include "platform/machine.hpp"
#include "platform/terminal/render.hpp"

namespace pctext::terminal {

// What terminfo and the environment say about the terminal (terminfo.cpp).
struct Description {
    Caps caps;
    bool addressable = true; // it can place the cursor
    bool linuxConsole = false;
    std::string enterScreen; // alternate screen (smcup), may be empty
    std::string leaveScreen; // rmcup
    std::string resetAttributes;
    std::string clearScreen; // clear, for the end where there is no alternate screen
    std::string autowrapOff, autowrapOn;
    std::string pasteOn, pasteOff;
    std::string showCursorFull; // cnorm as terminfo has it, for the end
};
Description describe(int fd);

enum class Sound : std::uint8_t { Off, Bell, LinuxConsole };

struct Counters {
    std::uint64_t presentations = 0; // presentations that wrote something
    std::uint64_t bytes = 0;         // bytes written to the terminal
    std::uint64_t cells = 0;         // cells written
    std::uint64_t writes = 0;        // write() calls
    std::uint64_t fullRepaints = 0;
    std::uint64_t reads = 0;   // read() calls
    std::uint64_t renders = 0; // render() calls: presentations that found something new
    std::uint64_t polls = 0;   // ppoll() calls
};

// The whole backend's state: one instance, for the run of the program.
struct State {
    // tty.cpp
    int fd = -1;     // writes, and the blocking read of a key wait
    int peekFd = -1; // the same terminal opened not to block: reads of what has come
    termios saved{};
    termios wakeModes{}; // our modes, but a read returns at once even with nothing to read
    volatile std::sig_atomic_t inRead = 0;    // a key wait is in (or about to enter) its read
    volatile std::sig_atomic_t readWoken = 0; // a signal has set wakeModes to end that read
    int wake[2] = {-1, -1};                   // self-pipe: signal handlers wake the key wait
    volatile std::sig_atomic_t taken = 0;     // the terminal is in our modes
    volatile std::sig_atomic_t entering = 0;  // the bytes that take the screen still wait in `out`
    volatile std::sig_atomic_t resized = 0;   // SIGWINCH came
    volatile std::sig_atomic_t retake = 0;    // SIGCONT came: repaint everything
    volatile std::sig_atomic_t writing = 0;   // a write is under way: restoring signals wait
    volatile std::sig_atomic_t deferred = 0;  // bit n: signal n came during the write
    bool ctrlCAsKey = false;
    bool released = false; // given back by the program (error stop, display::release)
    bool finished = false; // given back for good at exit
    bool exiting = false;  // the program is ending (atexit): a hang-up can only end it now
    bool gone = false;     // it hung up: nothing more is written to it
    // Written by the signal handlers, so kept as plain bytes built beforehand.
    char leaveBytes[512] = {};
    std::size_t leaveLength = 0;
    char enterBytes[256] = {};
    std::size_t enterLength = 0;

    Description description;
    Sound sound = Sound::Bell;
    double escapeDelay = 0.025; // seconds

    // render.cpp's copy of the terminal, and the output buffer (output.cpp)
    Image image;
    std::string out, body;
    Counters counters;
    std::function<void(std::string_view)> outputTap;   // display::onOutput: a recording's copy
    std::function<void(display::Size)> resizeObserver; // display::onResize
    bool resizeToTell = false; // a presentation fitted a new size: the next key wait tells it
    bool hostPresents = false; // the host called display::present: no timed presentations
    // The last presentation or the end of the last wait (every wait begins with a presentation):
    // a timed presentation comes once the host has drawn for 16 ms since then.
    double drawingSince = 0;

    // input.cpp. The terminal is read straight into the pending bytes' free room, and what is
    // decoded is overwritten there (a typed password leaves no copy behind), as are keys once
    // taken.
    struct Pending {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t size = 0, capacity = 0;
        bool empty() const { return size == 0; }
    } pending;
    // Keys typed while the terminal is too small to show the PC screen.
    platform::KeyQueue held;
    double lastByte = 0; // when the unfinished sequence in `pending` last grew
    bool inPaste = false;
    bool queryOpen = false;     // the start-up round is being read: its answers count
    bool queryAnswered = false; // its closing device attributes answer came

    // clock.cpp
    double epoch = 0;
};
extern State state;

// ---- tty.cpp ------------------------------------------------------------------------------------
bool openTerminal();  // /dev/tty; false when there is none
void closeTerminal(); // a terminal that cannot show the screen: not used after all
void applyModes();    // raw input, keeping the signal keys (Ctrl+C unless asked for)
void installSignals();
void buildEscapes(); // the bytes of taking and giving back, for the signal handlers
void giveBack();     // async-signal-safe
void takeBack();     // async-signal-safe: modes and screen again
void querySize(int& rows, int& columns);
void wakeUp(); // async-signal-safe
void drainWake();
// Raises the signals that came while a write was under way.
void raiseDeferred();

// ---- output.cpp ---------------------------------------------------------------------------------
// How long start-up waits for the answers to its queries, from their write. A terminal that
// answers later (a slow link) or never (a serial line, a test harness) counts as answering
// nothing: the repeat sequence and synchronized output stay unused.
constexpr double queryWait = 0.1;
// The row (1-based) of the probe for the repeat sequence; past row 1, so that its report is
// not taken for a key.
constexpr int repeatProbeRow = 3;
void flush(); // writes state.out in one write() and empties it

// ---- input.cpp ----------------------------------------------------------------------------------
void pollKeys();
// Reads and decodes what the terminal has delivered, as the keyboard's interrupt would while the
// program does something else (a tone's wait): typed keys past the buffer's 15 are lost there,
// so that a flood drains while the program is busy.
void takeArrived();
void waitForKey();
bool waitForKeyFor(std::uint32_t milliseconds);
// Reads and decodes what has arrived, for up to `seconds`, until the start-up queries are
// answered; keys typed meanwhile are kept.
void awaitAnswers(double seconds);
// The terminal has hung up: nothing can arrive or be shown any more. Ends the program as SIGHUP
// does, whatever the host did with SIGHUP.
// The terminal went away: given back, then the hang-up stop (platform.hpp).
inline constexpr const char* goneMessage = "the terminal hung up";
[[noreturn]] void terminalGone();

// ---- clock.cpp ----------------------------------------------------------------------------------
double now(); // seconds, monotonic
std::uint32_t ticks();
void waitTicks(std::uint32_t count);

// ---- sound.cpp ----------------------------------------------------------------------------------
void speakerChanged();
void consoleTone(std::uint16_t frequency, double lengthTicks);

// ---- backend.cpp --------------------------------------------------------------------------------
bool start(); // first use: false when there is no terminal
void present();
// Presents with `after` (a bell, say) in the same write.
void presentWith(std::string_view after);
void ensureTaken(); // after the program gave the terminal back, take it again
void release();
const platform::Backend& backend();

} // namespace pctext::terminal
