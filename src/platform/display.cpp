// Which backend shows the PC: chosen once, at first use (pctext/display.hpp).
#include <cstdlib>
#include <string_view>

#include "pctext/display.hpp"
#include "platform/machine.hpp"
#ifdef __EMSCRIPTEN__
#include "platform/web/web.hpp"
#else
#include "platform/terminal/terminal.hpp"
#endif

namespace pctext::platform {

namespace {

const Backend* active = nullptr;
enum class Request : std::uint8_t { None, Terminal, Emulated };
Request requested = Request::None;
bool ctrlCAsKey = false; // display::receiveCtrlC, kept for a backend not chosen yet
int centredAsked = -1;   // display::placeCentred (0 or 1), the same; -1: never asked

[[noreturn]] void noTerminal(const char* why) {
    stop(why, Ending::Setup);
}

const Backend& choose() {
    if (requested == Request::Emulated) return emulatedBackend();
    bool wanted = requested == Request::Terminal;
    if (!wanted) {
        const std::string_view value = env("PCTEXT_DISPLAY");
        if (value == "emulated") {
            startHarness(true);
            return emulatedBackend();
        }
        if (value == "terminal") {
            wanted = true;
        } else if (!value.empty()) {
            noTerminal("PCTEXT_DISPLAY must be \"terminal\" or \"emulated\"");
        }
    }
#ifdef __EMSCRIPTEN__
    // The web build's display is the page (platform/web).
    return web::start();
#else
    // The controlling terminal, whatever standard input and output are: a shell may capture,
    // pipe or redirect them while the screen shows on the terminal.
    if (terminal::start()) return terminal::backend();
    if (wanted)
        noTerminal("the terminal display was asked for, but there is no usable terminal "
                   "(/dev/tty, and a TERM that can place the cursor)");
    // Nothing to show the screen on: the first key wait ends the program (emulated.cpp).
    machine().noTerminal = true;
    startHarness(false);
    return emulatedBackend();
#endif
}

} // namespace

void selectEmulated() {
    if (active == nullptr) {
        active = &emulatedBackend();
        video.quietRoutines = true; // its routineDone does nothing
    }
    // A program that drives the emulated PC itself gets its key script's exhaustion as an
    // exception, also when there was no terminal to choose.
    machine().noTerminal = false;
}

const Backend& backend() {
    if (active == nullptr) {
        active = &choose();
        video.quietRoutines = active == &emulatedBackend(); // its routineDone does nothing
        if (ctrlCAsKey) active->ctrlCMode(true);
        if (centredAsked >= 0) active->placeCentred(centredAsked == 1);
    }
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
    platform::backend().hostPresents();
}

void receiveCtrlC(bool asKey) {
    platform::ctrlCAsKey = asKey;
    if (platform::active != nullptr) platform::active->ctrlCMode(asKey);
}

void placeCentred(bool centred) {
    platform::centredAsked = centred ? 1 : 0;
    if (platform::active != nullptr) platform::active->placeCentred(centred);
}

void release() {
    if (platform::active != nullptr) platform::active->shutdown();
}

Statistics statistics() {
    return platform::active != nullptr ? platform::active->statistics() : Statistics{};
}

} // namespace pctext::display
