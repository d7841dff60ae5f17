// The error stop of the console services, and the host's choice for every stop (docs/errors.md).
#include <cstdio>
#include <utility>

#include "console/console.hpp"
#include "pctext/pctext.hpp"
#include "pctext/stop.hpp"
#include "platform/platform.hpp"

namespace pctext {

namespace {

StopHandler handler = nullptr;
StopFunction function;
bool throwing = false;
const char* context = nullptr; // setStopContext
char withContext[320];         // no allocation: a stop for want of memory composes it too

// What the host chose, for the routines' stops and the machine's alike; a handler that returns
// falls through to the default stop.
void hostChoice(const char* message) {
    if (throwing) throw Stopped(message);
    if (function) {
        function(message);
    } else if (handler != nullptr) {
        handler(message);
    }
}
const bool choiceRegistered = platform::registerStopChoice(&hostChoice);

[[noreturn]] void stop(const char* message) {
    if (context != nullptr) {
        std::snprintf(withContext, sizeof withContext, "%s: %s", context, message);
        message = withContext;
        context = nullptr; // a stop inside the handler is its own
    }
    platform::stop(message, platform::Ending::Stop);
}

} // namespace

StopHandler setStopHandler(StopHandler newHandler) {
    const StopHandler previous = handler;
    handler = newHandler;
    return previous;
}

bool throwOnStop(bool on) {
    const bool previous = throwing;
    throwing = on;
    return previous;
}

// An empty function hands the stop back to the plain handler, if one is set. The old function is
// returned so that the caller can put it back later.
StopFunction setStopFunction(StopFunction newFunction) {
    StopFunction previous = std::move(function);
    function = std::move(newFunction);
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
void stopWith(const char* message) {
    stop(message);
}
const char* setStopContext(const char* function) {
    const char* previous = context;
    context = function;
    return previous;
}

} // namespace pctext::console
