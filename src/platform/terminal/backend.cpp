// The terminal backend's hooks: start-up at first use, presentations, and giving the terminal back.
#include "platform/terminal/terminal.hpp"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "pctext/emulator.hpp"

namespace pctext::terminal {

namespace {

constexpr double presentInterval = 0.016; // timed presentations: at most one per 16 ms

// The segment the routines draw into.
const std::uint8_t* displayMemory() {
    return platform::shownSegment() == 0xB000 ? platform::video.mono.data()
                                              : platform::video.colour.data();
}

// The terminal's cursor is already as the BIOS has it (as render() would leave it). The
// image keeps it in the terminal's coordinates: the PC cell less the view's origin, plus the
// placement.
bool cursorShownAsIs(const platform::Cursor& c) {
    const Image& im = state.image;
    if (!c.visible) return im.cursorShown == 0;
    const int row = std::clamp<int>(c.row, 1, im.rows) - 1 - im.viewRow + im.placeRow;
    const int column =
        std::clamp<int>(c.column, 1, im.columns) - 1 - im.viewColumn + im.placeColumn;
    return im.cursorShown == 1 && im.cursorRow == row && im.cursorColumn == column;
}

void fitImage() {
    const platform::Machine& m = platform::machine();
    int rows = 0, columns = 0;
    querySize(rows, columns);
    Image& im = state.image;
    // The first fit (start-up) is no resize: the size is known as the terminal is taken.
    if (im.terminalRows != 0 && (im.terminalRows != rows || im.terminalColumns != columns))
        state.resizeToTell = true;
    if (im.rows != m.rows || im.columns != m.columns || im.terminalRows != rows ||
        im.terminalColumns != columns) {
        resetImage(im, m.rows, m.columns, rows, columns);
        ++state.counters.fullRepaints;
        buildEscapes(); // the way below the picture depends on the terminal's height
    }
}

void atExit() {
    if (state.finished) return;
    if (state.released) { // given back already (an error stop): nothing more to show
        state.finished = true;
        return;
    }
    // No wait for answers here: start-up had them all in (or gave up on them), and giving
    // back throws away whatever has come since.
    state.exiting = true;
    present();
    giveBack();
    state.finished = true;
}

std::terminate_handler previousTerminate = nullptr;

// An exception that nothing caught: the terminal back first, so that the runtime's account of
// it (and the abort) reach the main screen.
[[noreturn]] void onTerminate() {
    giveBack();
    state.finished = true;
    if (previousTerminate != nullptr) previousTerminate();
    std::abort();
}

void routineDone() {
    if (state.hostPresents) return;
    if (now() - state.drawingSince >= presentInterval) present();
}

void shutdownHook() {
    release();
}

void ctrlCMode(bool asKey) {
    state.ctrlCAsKey = asKey;
    if (state.taken) applyModes();
}

void placeCentred(bool centred) {
    Image& im = state.image;
    if (im.centred == centred) return;
    im.centred = centred;
    resetImage(im, im.rows, im.columns, im.terminalRows, im.terminalColumns);
    ++state.counters.fullRepaints;
}

void hostPresents() {
    state.hostPresents = true;
    present();
}

display::Statistics statistics() {
    const Counters& c = state.counters;
    return {c.presentations, c.bytes, c.cells,   c.writes,
            c.fullRepaints,  c.reads, c.renders, c.polls};
}

} // namespace

bool start() {
    if (!openTerminal()) return false;
    state.description = describe(state.fd);
    if (!state.description.addressable) {
        closeTerminal();
        return false;
    }
    const std::string_view sound = platform::env("PCTEXT_SOUND");
    state.sound = sound == "off"                   ? Sound::Off
                  : state.description.linuxConsole ? Sound::LinuxConsole
                                                   : Sound::Bell;
    const std::string_view delay = platform::env("PCTEXT_ESCDELAY");
    if (!delay.empty()) {
        const long ms = std::strtol(std::string(delay).c_str(), nullptr, 10);
        if (ms >= 0 && ms <= 10000) state.escapeDelay = static_cast<double>(ms) / 1000.0;
    }
    // The terminal shows a VGA colour display: no retrace wait.
    if (const auto vga = emulator::presetAdapter("vga")) platform::machine().adapter = *vga;
    // Every tone writes ports: a log that nobody reads would grow for as long as the program
    // runs.
    platform::machine().logEvents = false;
    state.epoch = now();
    state.drawingSince = state.epoch;
    // Centred, as users expect of a screen in a larger window (whiptail and dialog centre their
    // boxes, a PC emulator its screen); the top left only when asked.
    state.image.centred = platform::env("PCTEXT_PLACE") != "topleft";
    state.out.reserve(1 << 16);
    state.body.reserve(1 << 16);
    fitImage();
    buildEscapes();
    installSignals();
    std::atexit(atExit);
    previousTerminate = std::set_terminate(onTerminate);
    // The terminal's modes at once, so that nothing typed from now on is echoed.
    applyModes();
    state.out.append(state.enterBytes, state.enterLength);
    state.entering = 1;
    state.taken = 1;
    // One round of queries on the alternate screen. Does the terminal perform the repeat
    // sequence? A character, one repeat of it, and where the cursor ended (column 3 if it did).
    // The character is one the renderer would repeat: tmux repeats ASCII only, not UTF-8.
    // Does it know synchronized output? The device attributes request, which every terminal
    // answers, in order, closes the round: once its answer is in, so are the others.
    Escape probe;
    probe.add("\x1b[");
    probe.number(repeatProbeRow);
    probe.add(";1H");
    state.out.append(probe.bytes, probe.size);
    // A shade, the same on every page: UTF-8 where it can be.
    state.out += glyph(0xB1, state.description.caps.utf8, codepage::Page::Cp437);
    state.out += "\x1b[1b\x1b[6n";
    state.out += "\x1b[?2026$p\x1b[c";
    flush();
    state.queryOpen = true;
    awaitAnswers(queryWait);
    state.queryOpen = false; // what comes later is read and dropped
    // The wait for the answers is no drawing: the host's first screen goes out whole, in one
    // presentation, not as its first routine's row and then the rest.
    state.drawingSince = now();
    return true;
}

void ensureTaken() {
    if (!state.released || state.finished || state.fd < 0) return;
    state.released = false;
    takeBack();
    state.image.clearFirst = true;
}

void release() {
    if (state.fd < 0 || state.finished) return;
    present();
    giveBack();
    state.released = true;
}

void present() {
    presentWith({});
}

void presentWith(std::string_view after) {
    if (state.fd < 0 || state.finished) return;
    ensureTaken();
    if (state.retake) {
        state.retake = 0;
        state.image.clearFirst = true;
        ++state.counters.fullRepaints;
    }
    if (state.resized) {
        state.resized = 0;
        fitImage();
    }
    const platform::Cursor c = platform::machine().cursor;
    // Nothing new since the last presentation: nothing stored, the cursor as the terminal shows
    // it, no repaint due and nothing waiting to go out.
    platform::Damage& damage = platform::video.damage;
    if (damage.none() && after.empty() && state.out.empty() && !state.image.clearFirst &&
        cursorShownAsIs(c)) {
        state.drawingSince = now();
        return;
    }
    ++state.counters.renders;
    state.image.page = platform::machine().page;
    // The characters kept beside the cells, when there are any.
    const KeptAt kept = platform::anyBeside() ? platform::beside : nullptr;
    const Frame f =
        render(state.image, displayMemory(), damage, CursorState{c.row, c.column, c.visible},
               state.description.caps, state.out, state.body, kept);
    damage.clear();
    state.counters.cells += f.cells;
    // Keys typed while only the notice of the size showed act once the screen is seen.
    if (showsScreen(state.image)) {
        while (!state.held.empty()) {
            const platform::BufferedKey k = state.held.take();
            platform::arrive(k.word, k.paste);
        }
    }
    if (!state.out.empty()) ++state.counters.presentations;
    state.out += after;
    flush();
    state.drawingSince = now();
}

const platform::Backend& backend() {
    static constexpr platform::Backend hooks{
        .name = "terminal",
        .ticks = ticks,
        .waitTicks = waitTicks,
        .pollKeys = pollKeys,
        .waitForKey = waitForKey,
        .waitForKeyFor = waitForKeyFor,
        .speakerChanged = speakerChanged,
        .consoleTone = consoleTone,
        .present = present,
        .routineDone = routineDone,
        .shutdown = shutdownHook,
        .ctrlCMode = ctrlCMode,
        .placeCentred = placeCentred,
        .hostPresents = hostPresents,
        .statistics = statistics,
    };
    return hooks;
}

} // namespace pctext::terminal
