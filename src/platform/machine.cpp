// The platform functions over the emulated PC's state and the active backend.
#include "platform/machine.hpp"

#include <algorithm>
#include <cstring>

namespace pctext::platform {

Video video; // before theMachine, whose members refer to it

namespace {

Machine theMachine;

constexpr std::uint16_t monoStatusPort = 0x3BA;
constexpr std::uint16_t colourStatusPort = 0x3DA;
constexpr std::uint16_t timerData2 = 0x42;
constexpr std::uint16_t timerControl = 0x43;
constexpr std::uint16_t speakerGate = 0x61;

// The colour status register: bit 0 set for the last 3 of every 10 reads, a retrace as the
// program sees it when it polls a display that keeps scanning.
std::uint8_t colourStatus(Machine& m) {
    const std::uint64_t phase = m.colourStatusReads++ % 10;
    return static_cast<std::uint8_t>(phase >= 7 ? 0x09 : 0x00);
}

// The monochrome status register: bit 7 follows vertical sync (toggling every 64 reads) on
// Hercules-type cards and stays clear on others.
std::uint8_t monoStatus(Machine& m) {
    const std::uint64_t reads = m.monoStatusReads++;
    if (!m.adapter.herculesSync) return 0x00;
    return static_cast<std::uint8_t>(((reads / 64) % 2) ? 0x80 : 0x00);
}

void appendEvent(Machine& m, const emulator::Event& e) {
    // A bounded log: a long run on the colour graphics adapter logs about ten events a store.
    if (m.events.size() < emulator::eventLogLimit) m.events.push_back(e);
}
// One test of a flag when the log is off: every status-port read of a detection or a retrace wait
// passes here.
inline void logEvent(Machine& m, emulator::Event::Kind kind, std::uint16_t port, std::uint8_t value,
                     std::uint16_t offset) {
    if (m.logEvents) appendEvent(m, emulator::Event{kind, port, value, offset});
}

// The latest logged tone of a source that sounded: requests that sounded nothing and tones of the
// other source may have been logged since it started (and the log may have been cleared).
emulator::Tone* lastSounded(Machine& m, emulator::Tone::Source source) {
    for (auto t = m.tones.rbegin(); t != m.tones.rend(); ++t)
        if (t->source == source && t->sounded) return &*t;
    return nullptr;
}

void closeSpeakerTone(Machine& m) {
    if (emulator::Tone* t = lastSounded(m, emulator::Tone::Source::Speaker))
        t->lengthTicks = static_cast<double>(backend().ticks() - m.toneStart);
}

void speakerGateWritten(Machine& m, std::uint8_t value) {
    const bool wasOn = (m.port61 & 3u) == 3u;
    const bool isOn = (value & 3u) == 3u;
    m.port61 = value;
    // A speaker tone that was asked for and has not sounded yet takes the gate even when the gate
    // is already open (the earlier tone then ends here).
    const bool asked = !m.tones.empty() &&
                       m.tones.back().source == emulator::Tone::Source::Speaker &&
                       !m.tones.back().sounded;
    if (isOn && (!wasOn || asked)) {
        if (wasOn) closeSpeakerTone(m);
        m.toneStart = backend().ticks();
        if (!asked)
            m.tones.push_back(
                emulator::Tone{emulator::Tone::Source::Speaker, 0, 0, false, 0, 0, 0, 0});
        emulator::Tone& t = m.tones.back();
        t.sounded = true;
        t.divisor = m.divisor;
        t.frequency = m.divisor ? 1193182.0 / m.divisor : 0.0;
        t.startTick = m.toneStart;
    } else if (wasOn && !isOn) {
        closeSpeakerTone(m);
    }
    if (wasOn != isOn) backend().speakerChanged();
}

// Both segments as blanks in attribute 7. A doubling copy of one cell: a power cycle costs a few
// block copies, not a loop of 32,768 stores (the fuzz targets power-cycle on every input).
void clearSegment(std::array<std::uint8_t, 65536>& segment) {
    std::uint8_t* p = segment.data();
    p[0] = ' ';
    p[1] = 0x07;
    for (std::size_t filled = 2; filled < segment.size(); filled *= 2)
        std::memcpy(p + filled, p, filled);
}

} // namespace

Machine& machine() {
    return theMachine;
}

void resetMachine() {
    Machine& m = theMachine;
    clearSegment(m.monoSegment);
    clearSegment(m.colourSegment);
    m.adapter = emulator::Adapter{};
    m.columns = 80;
    m.rows = 25;
    m.colourStatusReads = m.monoStatusReads = 0;
    m.interruptsMasked = false;
    m.retraceWaits = 0;
    m.events.clear();
    m.logEvents = true;
    m.biosBuffer.clear();
    m.typedWaiting = 0;
    m.busy = false;
    m.script.clear();
    m.pastes = m.lastKeyPaste = 0;
    m.keyWaitHook = nullptr;
    m.ticks = 0;
    m.tickFraction = 0;
    m.pendingPause = 0;
    m.timerMode = 0;
    m.divisorHighNext = false;
    m.divisorLatch = m.divisor = 0;
    m.port61 = 0;
    m.toneStart = 0;
    m.tones.clear();
    m.cursor = Cursor{1, 1, true};
    m.segmentOnShow = 0;
    video.damage.all = true;
    m.page = codepage::Page::Cp437;
    forgetAllBeside();
}

namespace {
// Reached through a function so that it exists before the first registration, whatever the order
// of static initialisation.
std::vector<void (*)()>& resetList() {
    static std::vector<void (*)()> list;
    return list;
}
// The machine's own memory starts as a cleared DOS screen.
const bool machineStarted = [] {
    resetMachine();
    return true;
}();
} // namespace

bool registerReset(void (*reset)()) {
    resetList().push_back(reset);
    return true;
}

void runResets() {
    for (void (*reset)() : resetList()) reset();
}

namespace {
// Constant-initialised (plain pointers), so registrations at static initialisation find it ready.
Inspectors registered;
} // namespace

bool registerInspector(emulator::ScreenState (*screenState)()) {
    registered.screenState = screenState;
    return true;
}
bool registerInspector(emulator::WindowManagerState (*windowManager)()) {
    registered.windowManager = windowManager;
    return true;
}
bool registerStorageControl(std::size_t (*inUse)(), void (*limit)(std::optional<std::size_t>)) {
    registered.storageInUse = inUse;
    registered.limitStorage = limit;
    return true;
}
const Inspectors& inspectors() {
    return registered;
}

void showSegment(std::uint16_t segment) {
    if (segment != theMachine.segmentOnShow) video.damage.all = true;
    theMachine.segmentOnShow = segment;
}

// The rare runs: past the end of a row (text that goes on into the next rows), past the visible
// rows (whose stores the store rule skips), or past the end of the segment (where offsets wrap).
void storedElsewhere(std::uint16_t offset, std::uint32_t cells, std::uint32_t rows) {
    Damage& d = video.damage;
    const std::uint32_t stride = 2u * video.columns;
    auto everything = [&] {
        d.all = true;
        d.run.add(0, video.rows - 1, 0, video.columns - 1);
    };
    if (stride == 0 || video.rows > Damage::rowLimit) {
        everything();
        return;
    }
    for (std::uint32_t i = 0; i < rows; ++i) {
        const std::uint32_t start = (offset + i * stride) & 0xFFFFu;
        const std::uint64_t end = start + 2ull * cells - 1u; // the run's last byte
        if (end > 0xFFFF) {
            everything(); // wraps to the start of the segment
            return;
        }
        std::uint32_t row = start / stride, column = (start % stride) / 2u;
        const auto lastRow = static_cast<std::uint32_t>(end / stride);
        for (; row <= lastRow && row < video.rows; ++row, column = 0) {
            const std::uint32_t lastColumn =
                row == lastRow ? static_cast<std::uint32_t>(end % stride) / 2u : video.columns - 1u;
            d.first[row] = std::min<std::uint8_t>(d.first[row], static_cast<std::uint8_t>(column));
            d.last[row] =
                std::max<std::uint8_t>(d.last[row], static_cast<std::uint8_t>(lastColumn));
            d.top = std::min(d.top, static_cast<int>(row));
            d.bottom = std::max(d.bottom, static_cast<int>(row));
            d.run.add(static_cast<int>(row), static_cast<int>(row), static_cast<int>(column),
                      static_cast<int>(lastColumn));
        }
    }
}

std::uint16_t shownSegment() {
    if (theMachine.segmentOnShow != 0) return theMachine.segmentOnShow;
    return theMachine.adapter.crtPortByte == 0xB4 ? 0xB000 : 0xB800;
}

// ---- platform.hpp -------------------------------------------------------------------------------

// The adapter detection asks these first of all, at the first screen routine: the display is
// chosen before it answers, since the terminal and the page set the adapter they show (a cursor
// placement, which used to present, no longer chooses it first).
DisplayCombination readDisplayCombination() {
    backend();
    return {theMachine.adapter.displayCombinationAL, theMachine.adapter.activeDisplay};
}

EgaInformation readEgaInformation() {
    backend();
    const emulator::Adapter& a = theMachine.adapter;
    return {a.egaInformation, a.egaMode, a.egaSwitches};
}

std::uint8_t crtPortByte() {
    backend();
    return theMachine.adapter.crtPortByte;
}

std::uint8_t inPort(std::uint16_t port) {
    Machine& m = theMachine;
    std::uint8_t value = 0xFF;
    switch (port) {
    case colourStatusPort:
        value = colourStatus(m);
        break;
    case monoStatusPort:
        value = monoStatus(m);
        break;
    case speakerGate:
        value = m.port61;
        break;
    default:
        break;
    }
    logEvent(m, emulator::Event::PortRead, port, value, 0);
    return value;
}

void outPort(std::uint16_t port, std::uint8_t value) {
    Machine& m = theMachine;
    logEvent(m, emulator::Event::PortWrite, port, value, 0);
    switch (port) {
    case timerControl:
        m.timerMode = value;
        m.divisorHighNext = false; // a new mode byte restarts the low/high byte sequence
        break;
    case timerData2:
        if (!m.divisorHighNext) {
            m.divisorLatch = value;
        } else {
            m.divisor = static_cast<std::uint16_t>(m.divisorLatch | value << 8);
        }
        m.divisorHighNext = !m.divisorHighNext;
        break;
    case speakerGate:
        speakerGateWritten(m, value);
        break;
    default:
        break;
    }
}

void disableInterrupts() {
    theMachine.interruptsMasked = true;
    logEvent(theMachine, emulator::Event::InterruptsOff, 0, 0, 0);
}

void enableInterrupts() {
    theMachine.interruptsMasked = false;
    logEvent(theMachine, emulator::Event::InterruptsOn, 0, 0, 0);
}

void noteRetraceStore(std::uint16_t offset) {
    ++theMachine.retraceWaits;
    logEvent(theMachine, emulator::Event::RetraceStore, 0, 0, offset);
}

std::uint32_t tickCounter() {
    return backend().ticks();
}
void waitTickChange() {
    waitTickChanges(1);
}

void waitTickChanges(std::uint32_t count) {
    if (count == 0) return;
    backend().present();
    // Typed keys beyond what the buffer holds are lost while the program waits (pastes stay).
    if (theMachine.typedWaiting > typedKeyLimit) {
        std::size_t typed = 0;
        theMachine.biosBuffer.removeIf(
            [&](const Machine::BufferedKey& k) { return k.typed && ++typed > typedKeyLimit; });
        theMachine.typedWaiting = typedKeyLimit;
    }
    struct Busy {
        Busy() { theMachine.busy = true; }
        ~Busy() { theMachine.busy = false; }
    } busy;
    backend().waitTicks(count);
}

bool keyWaiting() {
    backend().pollKeys();
    return !theMachine.biosBuffer.empty();
}

namespace {
std::function<void()> keyWaitObserver; // display::onKeyWait
} // namespace

void observeKeyWaits(std::function<void()> observer) {
    keyWaitObserver = std::move(observer);
}

std::uint16_t readKey() {
#ifndef __EMSCRIPTEN__
    // How deep a masked entry's wipe of the stack goes (wipeStackBelow; none on the web).
    const auto* frame = static_cast<const char*>(__builtin_frame_address(0));
    if (detail::deepestKeyRead == nullptr || frame < detail::deepestKeyRead)
        detail::deepestKeyRead = frame;
#endif
    if (!keyWaiting()) waitForKey();
    const Machine::BufferedKey taken = theMachine.biosBuffer.take();
    std::uint16_t key = taken.word;
    theMachine.lastKeyPaste = taken.paste;
    if (taken.typed) --theMachine.typedWaiting;
    // Function 00h gives the grey keys of an enhanced keyboard (character byte 0xE0) as their
    // keypad twins; 0xE0 with scan byte 0 is the character typed with Alt and the keypad.
    if ((key & 0xFF) == 0xE0 && (key >> 8) != 0) key = static_cast<std::uint16_t>(key & 0xFF00);
    return key;
}

std::uint32_t lastKeyPaste() {
    return theMachine.lastKeyPaste;
}

bool arrive(std::uint16_t word, std::uint32_t paste) {
    if (paste != 0) {
        theMachine.biosBuffer.push_back({word, paste});
        return true;
    }
    if (theMachine.busy && theMachine.typedWaiting >= typedKeyLimit) return false;
    theMachine.biosBuffer.push_back({word, 0, 0, true});
    ++theMachine.typedWaiting;
    return true;
}

bool waitForKey(std::optional<std::uint32_t> milliseconds) {
    if (!theMachine.biosBuffer.empty()) return true;
    backend().present();
    if (keyWaitObserver) {
        const std::function<void()> observer = keyWaitObserver; // it may replace itself
        observer();
    }
    if (milliseconds) return backend().waitForKeyFor(*milliseconds);
    backend().waitForKey();
    return !theMachine.biosBuffer.empty();
}

Cursor cursor() {
    return theMachine.cursor;
}

void setCursor(const Cursor& c) {
    // Only kept: the next presentation shows it (at the next wait, at the latest). It ends a run
    // of drawing, which a smaller terminal's view follows in turn.
    theMachine.cursor = c;
    video.damage.endRun();
}

void speakerToneAsked(std::int32_t frequency, std::int16_t ticks) {
    theMachine.tones.push_back(emulator::Tone{emulator::Tone::Source::Speaker, frequency,
                                              static_cast<double>(ticks), false, 0, 0, 0, 0});
}

void consoleToneAsked(std::int32_t frequency, double lengthTicks) {
    theMachine.tones.push_back(
        emulator::Tone{emulator::Tone::Source::Console, frequency, lengthTicks, false, 0, 0, 0, 0});
}

void consoleToneStarted(std::uint16_t frequency, double lengthTicks) {
    Machine& m = theMachine;
    if (m.tones.empty() || m.tones.back().source != emulator::Tone::Source::Console ||
        m.tones.back().sounded)
        consoleToneAsked(frequency, lengthTicks);
    emulator::Tone& t = m.tones.back();
    t.sounded = true;
    t.frequency = frequency;
    t.lengthTicks = lengthTicks;
    t.startTick = backend().ticks();
    backend().consoleTone(frequency, lengthTicks);
}

// A tone cut short sounded from its start to now.
void consoleToneStopped() {
    Machine& m = theMachine;
    if (emulator::Tone* t = lastSounded(m, emulator::Tone::Source::Console))
        t->lengthTicks = static_cast<double>(backend().ticks() - t->startTick);
    backend().consoleTone(0, 0);
}

void present() {
    backend().present();
}
void backendRoutineDone() {
    backend().routineDone();
}
void shutdown() {
    backend().shutdown();
}

} // namespace pctext::platform
