// Which backend shows the PC: chosen once, at first use (pctext/display.hpp).
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "pctext/display.hpp"
#include "platform/machine.hpp"
#include "platform/terminal/terminal.hpp"

namespace pctext::platform {

namespace {

const Backend* active = nullptr;
enum class Request : std::uint8_t { None, Terminal, Emulated };
Request requested = Request::None;

[[noreturn]] void noTerminal(const char* why) {
    std::fprintf(stderr, "pctext: %s\n", why);
    std::exit(2);
}

const Backend& choose() {
    if (requested == Request::Emulated) return emulatedBackend();
    bool wanted = requested == Request::Terminal;
    if (!wanted) {
        const char* env = std::getenv("PCTEXT_DISPLAY");
        const std::string_view value = env ? env : "";
        if (value == "emulated") return emulatedBackend();
        if (value == "terminal") {
            wanted = true;
        } else if (!value.empty()) {
            noTerminal("PCTEXT_DISPLAY must be \"terminal\" or \"emulated\"");
        }
    }
    // The controlling terminal, whatever standard input and output are: a shell may capture,
    // pipe or redirect them while the screen shows on the terminal.
    if (terminal::start()) return terminal::backend();
    if (wanted)
        noTerminal("the terminal display was asked for, but there is no usable terminal "
                   "(/dev/tty, and a TERM that can place the cursor)");
    // Nothing to show the screen on: the first key wait ends the program (emulated.cpp).
    machine().noTerminal = true;
    return emulatedBackend();
}

} // namespace

void selectEmulated() {
    if (active == nullptr) active = &emulatedBackend();
    // A program that drives the emulated PC itself gets its key script's exhaustion as an
    // exception, also when there was no terminal to choose.
    machine().noTerminal = false;
}

const Backend& backend() {
    if (active == nullptr) active = &choose();
    return *active;
}

} // namespace pctext::platform

namespace pctext::display {

bool choose(Kind kind) {
    using platform::requested, platform::Request;
    if (platform::active == nullptr) {
        requested = kind == Kind::Terminal ? Request::Terminal : Request::Emulated;
        return true;
    }
    return current() == kind;
}

Kind current() {
    return &platform::backend() == &platform::emulatedBackend() ? Kind::Emulated : Kind::Terminal;
}

void present() {
    if (current() != Kind::Terminal) return;
    terminal::state.hostPresents = true;
    terminal::present();
}

void receiveCtrlC(bool asKey) {
    terminal::state.ctrlCAsKey = asKey;
    if (platform::active != nullptr && current() == Kind::Terminal && terminal::state.taken)
        terminal::applyModes();
}

void release() {
    if (platform::active != nullptr && current() == Kind::Terminal) terminal::release();
}

Statistics statistics() {
    const terminal::Counters& c = terminal::state.counters;
    return Statistics{c.presentations, c.bytes, c.cells, c.writes, c.fullRepaints};
}

} // namespace pctext::display
