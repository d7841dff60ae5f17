// The web backend's hooks: the PC's clock from the page's clock, keys from the page, the speaker
// and the console tone through the page's audio, and every wait a yield to the browser.
#include <cmath>
#include <emscripten.h>

#include "pctext/emulator.hpp"
#include "platform/web/web.hpp"

namespace pctext::web {

State state;

namespace {

constexpr double ticksPerMs = 1193182.0 / 65536.0 / 1000.0; // the BIOS timer: 18.2 a second
// A program that polls for keys without ever waiting still gives the page its turn this often,
// so that the page stays responsive and keys reach it.
constexpr double yieldEveryMs = 50;

// The page's side (page.js): these reach its object Module.pctextPage.
// Until a key arrives, or for at most `ms` milliseconds (0: no limit).
EM_ASYNC_JS(void, pageWaitForKey, (double ms),
            { await new Promise(function(wakeUp) { Module.pctextPage.waitForKey(wakeUp, ms); }); });
EM_JS(void, pageAdapterName, (char* out, int size),
      { stringToUTF8(Module.pctextPage.adapterName(), out, size); });
EM_JS(void, pageTone, (double frequency, double lengthMs),
      { Module.pctextPage.tone(frequency, lengthMs); });
// The screen's text for the page's live region, at each presentation.
EM_JS(void, pagePresented, (), { Module.pctextPage.presented(); });

double nowMs() {
    return emscripten_get_now();
}

void sleepMs(double ms) {
    emscripten_sleep(static_cast<unsigned>(std::ceil(ms < 0 ? 0 : ms)));
    state.lastYieldMs = nowMs();
}

std::uint32_t ticks() {
    const double elapsed = nowMs() - state.epochMs;
    const auto t = static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed * ticksPerMs));
    platform::machine().ticks = t;
    return t;
}

// One sleep until the counter has changed `count` times: its last change comes at tick
// from + count. A timer may fire a little early, so check the counter and sleep again.
void waitTicks(std::uint32_t count) {
    const std::uint32_t from = ticks();
    const double until = state.epochMs + (static_cast<double>(from) + count) / ticksPerMs;
    while (ticks() - from < count) sleepMs(until - nowMs());
}

void moveArrived() {
    while (!state.arrived.empty()) {
        const platform::BufferedKey k = state.arrived.take();
        platform::arrive(k.word, k.paste);
    }
}

void pollKeys() {
    moveArrived();
    if (platform::machine().biosBuffer.empty() && nowMs() - state.lastYieldMs > yieldEveryMs) {
        sleepMs(0);
        moveArrived();
    }
}

void present() {
    drawFrame(state.picture, nowMs());
    pagePresented();
}

// The page wakes the program when a key arrives; until then the program is off the stack and
// the browser idles.
void waitForKey() {
    moveArrived();
    while (platform::machine().biosBuffer.empty()) {
        present();
        pageWaitForKey(0);
        state.lastYieldMs = nowMs();
        moveArrived();
    }
}

bool waitForKeyFor(std::uint32_t milliseconds) {
    moveArrived();
    const double until = nowMs() + milliseconds;
    while (platform::machine().biosBuffer.empty()) {
        const double left = until - nowMs();
        if (left <= 0) break;
        present();
        pageWaitForKey(left);
        state.lastYieldMs = nowMs();
        moveArrived();
    }
    return !platform::machine().biosBuffer.empty();
}

// The speaker sounds while both gate bits of port 0x61 are set, at the timer's frequency.
void speakerChanged() {
    const platform::Machine& m = platform::machine();
    if ((m.port61 & 3u) == 3u && m.divisor != 0)
        pageTone(1193182.0 / m.divisor, 0);
    else
        pageTone(0, 0);
}

void consoleTone(std::uint16_t frequency, double lengthTicks) {
    pageTone(frequency, frequency == 0 ? 0 : lengthTicks / ticksPerMs);
}

void routineDone() {
    // The page shows nothing until the program yields, and every wait presents first: drawing
    // here would only be drawn over.
}

void shutdown() {
    present();
    pageTone(0, 0);
}

void noMode(bool) {}

display::Statistics statistics() {
    return state.counters;
}

constexpr platform::Backend hooks{
    .name = "web",
    .ticks = ticks,
    .waitTicks = waitTicks,
    .pollKeys = pollKeys,
    .waitForKey = waitForKey,
    .waitForKeyFor = waitForKeyFor,
    .speakerChanged = speakerChanged,
    .consoleTone = consoleTone,
    .present = present,
    .routineDone = routineDone,
    .shutdown = shutdown,
    .ctrlCMode = noMode,    // the page has no signals: Ctrl+C is always the key
    .placeCentred = noMode, // the page shows the PC screen alone
    .hostPresents = present,
    .statistics = statistics,
};

} // namespace

const platform::Backend& start() {
    if (!state.started) {
        state.started = true;
        state.epochMs = state.lastYieldMs = nowMs();
        // The page shows a VGA colour display unless it asks for another adapter.
        char asked[32] = {};
        pageAdapterName(asked, sizeof asked);
        std::optional<emulator::Adapter> adapter = emulator::presetAdapter(asked);
        if (!adapter) adapter = emulator::presetAdapter("vga");
        if (adapter) platform::machine().adapter = *adapter;
        // Every tone writes ports: a log that nobody reads would grow as long as the page runs.
        platform::machine().logEvents = false;
    }
    return hooks;
}

void keyArrived(std::uint16_t word, std::uint32_t paste) {
    state.arrived.push_back({word, paste});
}

} // namespace pctext::web

namespace pctext::display {

// The page shows the PC screen alone, at its own size, and is never resized as a terminal is.
Size terminalSize() {
    return {25, 80};
}

void onResize(std::function<void(Size size)>) {}

} // namespace pctext::display
