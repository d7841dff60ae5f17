// pctext/stop.hpp: the error stop for C++ hosts: an exception in place of the exit, and a stop
// handler that can carry state. pctext is single-threaded: call it from one thread only (its
// signal handlers touch only the terminal state).
//
// Every stop goes this way: the routines' and the widgets' (pctext.hpp, ui.hpp) and the
// machine's own (display.hpp: a bad PCTEXT_DISPLAY, no terminal, the terminal gone); each case
// and its default are listed in docs/errors.md, the one account of how pctext reports errors.
#pragma once

#if __cplusplus < 202002L
#error "pctext needs C++20 (compile with -std=c++20 or later; pkg-config pctext++ gives the flag)"
#endif

#include <functional>
#include <stdexcept>

#include "pctext/pctext.hpp"

namespace pctext {

// What a stop throws in the throwing mode: what() is the stop's message ("Illegal function call",
// "Subscript out of range", "Out of memory", a widget's own, such as "Too many windows", or the
// machine's, such as "the terminal hung up"). The routine that stopped ends where it stopped; what
// it had drawn stays drawn.
struct Stopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Makes every later stop throw Stopped (true) or not (false); returns the mode it replaces. In the
// throwing mode no handler runs. Example:
//   pctext::throwOnStop(true);
//   try { pctext::console::locate(30, 1, 1); } catch (const pctext::Stopped& s) { ... s.what() }
bool throwOnStop(bool on);

// A handler with state, run on a stop (when not throwing) instead of the plain one that
// setStopHandler installs; an empty function removes it. As with the plain one it should not
// return (it may throw: the exception passes through the routine); if it returns, the default stop
// follows. Returns the previous function.
using StopFunction = std::function<void(const char* message)>;
StopFunction setStopFunction(StopFunction handler);

} // namespace pctext
