// The emulated PC's state and the backend hooks that the platform functions dispatch to.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "pctext/codepage.hpp"
#include "pctext/display.hpp"
#include "pctext/emulator.hpp"
#include "platform/keyqueue.hpp"
#include "platform/platform.hpp"

namespace pctext::platform {

// What differs between the emulated PC on its own and the PC shown in a real terminal. Every
// hook is called on the caller's thread; none is on the per-cell path. Every backend sets every
// hook (a backend without the thing does nothing in it).
struct Backend {
    const char* name;
    std::uint32_t (*ticks)();           // the tick counter now
    void (*waitTicks)(std::uint32_t n); // block until the tick counter has changed n times
    void (*pollKeys)();                 // move keys that have already arrived into the BIOS buffer
    void (*waitForKey)();               // block until the BIOS buffer holds a key
    // block until the BIOS buffer holds a key or the milliseconds have passed; true for a key
    bool (*waitForKeyFor)(std::uint32_t milliseconds);
    void (*speakerChanged)(); // the speaker gate bits of port 0x61 changed
    void (*consoleTone)(std::uint16_t frequency, double lengthTicks); // length 0: stop
    void (*present)();
    void (*routineDone)();
    // Give back whatever the backend took: at an error stop and on display::release(); the next
    // presentation or key read takes it again.
    void (*shutdown)();
    // display::receiveCtrlC: Ctrl+C as the key 3 (true) or as SIGINT. Called when the host
    // changes it, and right after the backend is chosen when the host asked for it before.
    void (*ctrlCMode)(bool asKey);
    // display::placeCentred, called as ctrlCMode is.
    void (*placeCentred)(bool centred);
    // display::present: show video memory now; the host keeps the timing from now on, so
    // routineDone presents nothing any more.
    void (*hostPresents)();
    display::Statistics (*statistics)(); // display::statistics
};

// The backend in use, chosen at first use.
const Backend& backend();
// The emulated PC's own backend: scripted keys, virtual ticks, logged tones.
const Backend& emulatedBackend();
// Called by every control function of the emulated PC: selects it unless a backend already runs.
void selectEmulated();

struct Machine {
    // Kept in platform::video, where the screen routines read them inline.
    std::array<std::uint8_t, 65536>& monoSegment = video.mono;     // 0xB000
    std::array<std::uint8_t, 65536>& colourSegment = video.colour; // 0xB800
    emulator::Adapter adapter{};
    std::uint8_t& columns = video.columns;
    std::uint16_t& rows = video.rows;

    // Display status ports: deterministic scan models advanced by each read.
    std::uint64_t colourStatusReads = 0;
    std::uint64_t monoStatusReads = 0;
    bool interruptsMasked = false;
    std::uint64_t retraceWaits = 0;
    std::vector<emulator::Event> events;
    bool logEvents = true; // off in a real terminal, where nobody reads the log
    // Chosen only because there is no terminal: a key wait with no script ends the program.
    bool noTerminal = false;

    // Keyboard: the BIOS buffer and the keys that arrive while the program waits (keyqueue.hpp:
    // no copy of a key stays behind once it is read).
    using BufferedKey = platform::BufferedKey;
    KeyQueue biosBuffer;
    std::size_t typedWaiting = 0; // keys of the buffer that are `typed`
    bool busy = false;            // in a tick wait: the program reads no key meanwhile
    KeyQueue script;
    std::uint32_t pastes = 0;       // pastes so far: the last one's number
    std::uint32_t lastKeyPaste = 0; // the paste of the key readKey() last gave
    // Shared so that a hook that replaces itself while it runs stays alive until it returns,
    // and keeps its own state from one wait to the next.
    std::shared_ptr<std::function<void()>> keyWaitHook;

    // Timer channel 2 and the speaker gate.
    std::uint32_t ticks = 0;
    double tickFraction = 0;        // of a tick, from timed key waits in milliseconds
    std::uint32_t pendingPause = 0; // a scripted pause waiting for the key it holds back
    std::uint8_t timerMode = 0;
    bool divisorHighNext = false;
    std::uint16_t divisorLatch = 0;
    std::uint16_t divisor = 0;
    std::uint8_t port61 = 0;
    std::uint32_t toneStart = 0;
    std::vector<emulator::Tone> tones;

    Cursor cursor{1, 1, true};
    std::uint16_t segmentOnShow = 0; // 0 until the screen layer has told it (showSegment)
    codepage::Page page = codepage::Page::Cp437; // what the bytes of video memory show as
};

Machine& machine();

// The PC's keyboard buffer holds 15 keys and loses the ones typed while it is full. While the
// program waits for ticks (a refusal tone takes 5 a key) and reads no key, the typed keys waiting
// are cut to 15 and later ones beyond that are lost, so that typing ahead (a held key, a flood)
// never piles up behind the tones. A program that reads keys as they come keeps every one, and
// keys of a paste are never lost, nor counted.
inline constexpr std::size_t typedKeyLimit = 15;
// A key from the keyboard (paste 0: typed) into the BIOS buffer; false when it is lost.
bool arrive(std::uint16_t word, std::uint32_t paste);
// display::onKeyWait: runs at every key wait of any backend, once the display is up to date.
void observeKeyWaits(std::function<void()> observer);
// Puts the machine (not the routines' state) into its program-start state.
void resetMachine();

// Headless runs from the environment (display.hpp): started when the emulated PC becomes the
// display without the program asking for it (`asked`: PCTEXT_DISPLAY=emulated; otherwise there is
// no terminal); left to the program once it sets up the emulated PC itself.
void startHarness(bool asked);
bool harnessOn();
void leaveToProgram();
// At every key wait of the emulated PC, before a scripted key is taken.
void harnessKeyWait();
// A key wait with no scripted key left: the run's end.
[[noreturn]] void scriptRanOut();

// An environment variable's value; empty when it is not set.
inline std::string_view env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// Forgets every character kept beside the cells (a power cycle).
void forgetAllBeside();

// Runs every reset given to registerReset (platform.hpp).
void runResets();

// What the layers above registered for the emulated PC's inspection (platform.hpp); null until
// registered.
struct Inspectors {
    emulator::ScreenState (*screenState)() = nullptr;
    emulator::WindowManagerState (*windowManager)() = nullptr;
    std::size_t (*storageInUse)() = nullptr;
    void (*limitStorage)(std::optional<std::size_t>) = nullptr;
};
const Inspectors& inspectors();

// The segment on show: the one given to showSegment, or the one the CRT port byte points to.
std::uint16_t shownSegment();

} // namespace pctext::platform
