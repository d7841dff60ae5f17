// The error stop of the console services.
#include <cstdio>
#include <cstdlib>

#include "console/console.hpp"
#include "pctext/pctext.hpp"
#include "platform/platform.hpp"

namespace pctext {

namespace {

StopHandler handler = nullptr;

[[noreturn]] void stop(const char* message) {
    if (handler != nullptr) handler(message);
    // A handler that returns falls through to the default stop.
    platform::shutdown();
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    std::exit(3);
}

} // namespace

StopHandler setStopHandler(StopHandler newHandler) {
    const StopHandler previous = handler;
    handler = newHandler;
    return previous;
}

} // namespace pctext

namespace pctext::console {

void illegalFunctionCall() {
    stop("Illegal function call");
}
void subscriptOutOfRange() {
    stop("Subscript out of range");
}
void outOfMemory() {
    stop("Out of memory");
}

} // namespace pctext::console
