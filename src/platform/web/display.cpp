// The display in a web page: the page's canvas, unless the program drives the emulated PC itself
// (pctext/display.hpp). Its terminal settings have nothing to act on here.
#include "pctext/display.hpp"
#include "platform/machine.hpp"
#include "platform/web/web.hpp"

namespace pctext::platform {

namespace {
const Backend* active = nullptr;
bool emulatedAsked = false;
} // namespace

void selectEmulated() {
    if (active == nullptr) active = &emulatedBackend();
    machine().noTerminal = false;
}

const Backend& backend() {
    if (active == nullptr) active = emulatedAsked ? &emulatedBackend() : &web::start();
    return *active;
}

} // namespace pctext::platform

namespace pctext::display {

// The page stands where the terminal would: it is the display that a person sees.
bool choose(Kind kind) {
    if (platform::active == nullptr) {
        platform::emulatedAsked = kind == Kind::Emulated;
        return true;
    }
    return current() == kind;
}

Kind current() {
    return &platform::backend() == &platform::emulatedBackend() ? Kind::Emulated : Kind::Terminal;
}

void present() {
    platform::backend().present();
}

void receiveCtrlC(bool) {}

void release() {}

Statistics statistics() {
    return Statistics{};
}

} // namespace pctext::display
