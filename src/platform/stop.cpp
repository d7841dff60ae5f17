// The stop that every stop passes through, and its default: the one place where pctext ends the
// program.
#include "platform/platform.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace pctext::platform {

namespace {
// Constant-initialised, so a registration at static initialisation finds it ready.
void (*hostChoice)(const char* message) = nullptr;
} // namespace

bool registerStopChoice(void (*choice)(const char* message)) {
    hostChoice = choice;
    return true;
}

void stop(const char* message, Ending ending) {
    if (hostChoice != nullptr) hostChoice(message);
    defaultStop(message, ending);
}

void defaultStop(const char* message, Ending ending) {
    switch (ending) {
    case Ending::Stop:
        shutdown();
        std::fprintf(stderr, "%s\n", message);
        std::fflush(stderr);
        std::exit(3);
    case Ending::Setup:
    case Ending::Run:
        std::fprintf(stderr, "pctext: %s\n", message);
        std::fflush(stderr);
        std::exit(ending == Ending::Setup ? 2 : 3);
    case Ending::HangUp:
        break;
    }
    // Whatever the host did with SIGHUP; should it be blocked, the status a shell gives it.
    signal(SIGHUP, SIG_DFL);
    raise(SIGHUP);
    _exit(129);
}

} // namespace pctext::platform
