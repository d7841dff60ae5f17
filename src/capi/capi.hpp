// What the C functions share: their argument checks, which name the argument in the stop's
// message, and the guard that keeps C++ exceptions out of C and names the function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "console/console.hpp"
#include "pctext/pctext.h"
#include "pctext/stop.hpp"

namespace pctext::capi {

// A stop with a message made like printf's, for the argument that is wrong ("items is NULL");
// made without allocating, so that a check copies nothing before it stops.
[[noreturn]] void refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));

// An integer passed by pointer (`name` for the stop's message).
const std::int16_t& in(const std::int16_t* p, const char* name);
std::int16_t& inOut(std::int16_t* p, const char* name);

// Every argument is checked before anything is copied, so that a stop leaves nothing behind.
void checkText(const char* s, std::size_t length, const char* name, const char* lengthName);
std::string copy(const char* s, std::size_t length);
std::string text(const char* s, std::size_t length, const char* name, const char* lengthName);
// A NUL-terminated string; NULL is empty.
std::string string(const char* s);

// A string written back: its buffer must hold what it holds now and `writesBack` bytes.
struct Written {
    char* buffer;
    std::size_t* length;
    std::size_t capacity;
    const char* name;
    const char* lengthName;
    const char* capacityName;
};
void check(const Written& w, std::size_t writesBack);
std::string take(const Written& w);
void give(const Written& w, const std::string& s);

// Like snprintf: at most capacity - 1 bytes and a NUL; the full length.
std::size_t copyOut(const std::string& s, char* out, std::size_t capacity);

// The stop mode of the C interface and what the last call's stop said.
struct State {
    int stopMode = PCTEXT_STOP_EXIT;
    bool lastCallStopped = false;
    std::string lastStopMessage;
    bool inCHandler = false; // the C host's stop handler runs
};
State& state();

// An exception that reached the C interface, as a stop: running out of memory is the "Out of
// memory" stop, the end of the scripted keys ends the run as documented, anything else stops with
// its message.
[[noreturn]] void stopFor(const std::exception_ptr& caught);

// Runs the body of the C function `function` (its name leads every stop's message); no exception
// crosses into C. In the returning stop mode a stop throws Stopped, which ends the body where it
// stopped (C++ frames unwind, copies are freed); the call then returns `stoppedResult`.
template <typename F, typename R = decltype(std::declval<F&>()())>
R guarded(const char* function, F&& body, R stoppedResult = R()) {
    State& s = state();
    s.lastCallStopped = false;
    struct Restore {
        bool before;
        const char* context;
        ~Restore() {
            throwOnStop(before);
            console::setStopContext(context);
        }
    } restore{throwOnStop(s.stopMode == PCTEXT_STOP_RETURN), console::setStopContext(function)};
    try {
        try {
            return body();
        } catch (const Stopped&) {
            throw;
        } catch (...) {
            if (s.inCHandler) {
                s.inCHandler = false;
                throw;
            }
            stopFor(std::current_exception());
        }
    } catch (const Stopped& stopped) {
        if (s.stopMode != PCTEXT_STOP_RETURN) throw; // from a C++ host's own stop function
        s.lastCallStopped = true;
        s.lastStopMessage = stopped.what();
    }
    return stoppedResult;
}
template <typename F>
requires std::is_void_v<decltype(std::declval<F&>()())>
void guarded(const char* function, F&& body) {
    (void)guarded(
        function,
        [&] {
            body();
            return true;
        },
        false);
}

} // namespace pctext::capi
