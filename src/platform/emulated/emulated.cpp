// The emulated PC's own backend: nothing is shown, keys come from a script, time is virtual.
#include "platform/machine.hpp"

#include <cstdio>
#include <cstdlib>

namespace pctext::platform {

namespace {

std::uint32_t emulatedTicks() {
    return machine().ticks;
}

// Virtual time moves only while the program waits for it, one tick a change.
void emulatedWaitTicks(std::uint32_t count) {
    machine().ticks += count;
}

void nothing() {}
void noTone(std::uint16_t, double) {}
void noMode(bool) {}
display::Statistics noStatistics() {
    return {};
}

// The one place where a scripted key arrives: after the key-wait hook has seen the screen.
void emulatedWaitForKey() {
    Machine& m = machine();
    if (m.keyWaitHook) {
        const std::shared_ptr<std::function<void()>> hook = m.keyWaitHook;
        (*hook)();
    }
    harnessKeyWait();
    if (!m.biosBuffer.empty()) return;
    if (m.script.empty() && harnessOn()) scriptRanOut();
    if (m.script.empty() && m.noTerminal) {
        stop("no terminal to show the screen on (run it in a terminal, or give the emulated PC a "
             "key script)",
             Ending::Setup);
    }
    if (m.script.empty())
        throw emulator::KeyScriptExhausted(
            "pctext emulated PC: the program waits for a key, but the key script is exhausted");
    m.biosBuffer.push_back(m.script.take());
}

// Virtual time for timed waits: milliseconds to ticks of 65536 / 1193182 s, the fractions kept.
void advanceMilliseconds(std::uint32_t milliseconds) {
    Machine& m = machine();
    m.tickFraction += milliseconds * (1193182.0 / 65536.0 / 1000.0);
    const auto whole = static_cast<std::uint32_t>(m.tickFraction);
    m.ticks += whole;
    m.tickFraction -= whole;
}

// A scripted key arrives here once the pause before it (if any) has passed in virtual time; with
// no key left the whole timeout passes and nothing arrives.
bool emulatedWaitForKeyFor(std::uint32_t milliseconds) {
    Machine& m = machine();
    if (m.keyWaitHook) {
        const std::shared_ptr<std::function<void()>> hook = m.keyWaitHook;
        (*hook)();
    }
    if (!m.biosBuffer.empty()) return true;
    if (m.script.empty()) {
        advanceMilliseconds(milliseconds);
        return false;
    }
    Machine::BufferedKey& next = m.script.front();
    if (next.pause > milliseconds) {
        next.pause -= milliseconds;
        advanceMilliseconds(milliseconds);
        return false;
    }
    advanceMilliseconds(next.pause);
    next.pause = 0;
    m.biosBuffer.push_back(m.script.take());
    return true;
}

constexpr Backend emulated{
    .name = "emulated",
    .ticks = emulatedTicks,
    .waitTicks = emulatedWaitTicks,
    .pollKeys = nothing,
    .waitForKey = emulatedWaitForKey,
    .waitForKeyFor = emulatedWaitForKeyFor,
    .speakerChanged = nothing,
    .consoleTone = noTone,
    .present = nothing,
    .routineDone = nothing,
    .shutdown = nothing,
    .ctrlCMode = noMode,
    .placeCentred = noMode,
    .hostPresents = nothing,
    .statistics = noStatistics,
};

} // namespace

const Backend& emulatedBackend() {
    return emulated;
}

} // namespace pctext::platform
