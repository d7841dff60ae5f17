// The C interface: checks the C arguments, then calls the C++ routines.
#include "pctext/pctext.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "capi/capi.hpp"
#include "console/console.hpp"
#include "pctext/display.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "pctext/stop.hpp"
#include "pctext/ui.hpp"
#include "platform/platform.hpp"

namespace pctext::capi {

// All but three of the C entry points pass their own name and a lambda to guarded; the lambda
// turns pointers into references, spans and strings, calls the C++ routine and copies results
// back. Text that a routine changes travels in a Written, in a fixed order: check, take, the call,
// give. A bad argument ends here in refuse, which formats into a static buffer, cut at 255
// characters, and goes to console::stopWith; callers rely on control not coming back, since they
// use the rejected value next. Stop settings and the last stop's message live in the single State.
void refuse(const char* format, ...) {
    static char message[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    console::stopWith(message);
}

// Gives a reference to the host's own variable, not a copy, so the variable has to stay valid
// while the routine runs.
const std::int16_t& in(const std::int16_t* p, const char* name) {
    if (p == nullptr) refuse("%s is NULL", name);
    return *p;
}
// What the routine assigns lands directly in the host's variable, so numbers need no copying back
// afterwards, unlike text.
std::int16_t& inOut(std::int16_t* p, const char* name) {
    if (p == nullptr) refuse("%s is NULL", name);
    return *p;
}

// NULL is accepted as long as the length is 0: NULL with 0 passes as empty text, NULL with 5 is
// refused. The size limit is tested first, so an oversized length is reported even when the
// pointer is NULL too.
void checkText(const char* s, std::size_t length, const char* name, const char* lengthName) {
    if (length > console::maxString)
        refuse("%s %zu is above %zu", lengthName, length, console::maxString);
    if (s == nullptr && length != 0) refuse("%s is NULL, and %s is %zu", name, lengthName, length);
}
// The zero case keeps a NULL pointer, which checkText lets through with length 0, away from the
// std::string constructor. The length alone decides the end, so embedded zero bytes are kept.
std::string copy(const char* s, std::size_t length) {
    return length == 0 ? std::string() : std::string(s, length);
}
std::string text(const char* s, std::size_t length, const char* name, const char* lengthName) {
    checkText(s, length, name, lengthName);
    return copy(s, length);
}
// For zero-terminated text without a length; NULL reads as empty.
std::string string(const char* s) {
    return s == nullptr ? std::string() : std::string(s);
}

// The order matters: the length pointer is tested before anything reads through it. writesBack is
// the room the routine may need for its result, apart from the text already there. With a length
// of 5, a capacity of 10 and writesBack 20, the first comparison passes and the second refuses.
void check(const Written& w, std::size_t writesBack) {
    if (w.length == nullptr) refuse("%s is NULL", w.lengthName);
    if (w.capacity < *w.length)
        refuse("%s %zu is below %s %zu", w.capacityName, w.capacity, w.lengthName, *w.length);
    if (w.capacity < writesBack)
        refuse("%s %zu is below the %zu it may write back", w.capacityName, w.capacity, writesBack);
    if (w.buffer == nullptr && w.capacity != 0)
        refuse("%s is NULL, and %s is %zu", w.name, w.capacityName, w.capacity);
    // By now the length is within the capacity, and a NULL buffer implies a capacity and so a
    // length of 0; what this call still adds is the console::maxString limit.
    checkText(w.buffer, *w.length, w.name, w.lengthName);
}
std::string take(const Written& w) {
    return copy(w.buffer, *w.length);
}
// Text longer than the capacity is cut without an error: 12 characters into a capacity of 10 store
// 10 and set the length to 10. No terminating zero is written, so the host has to go by the
// length.
void give(const Written& w, const std::string& s) {
    const std::size_t n = std::min(s.size(), w.capacity);
    // With n at 0 the buffer may be NULL, which memcpy must not be given even for zero bytes.
    if (n != 0) std::memcpy(w.buffer, s.data(), n);
    *w.length = n;
}

// Returns the full size whatever was stored, so a host can call with capacity 0, allocate the
// result plus one and call again. One byte is kept for the terminator: "HELLO WORLD" into a
// capacity of 5 stores "HELL" and a zero, and returns 11.
std::size_t copyOut(const std::string& s, char* out, std::size_t capacity) {
    if (capacity != 0 && out != nullptr) {
        const std::size_t n = std::min(s.size(), capacity - 1);
        std::memcpy(out, s.data(), n);
        out[n] = '\0';
    }
    return s.size();
}

// Built on the first call and shared by the whole process from then on.
State& state() {
    static State s;
    return s;
}

namespace {

// A C host cannot catch C++ exceptions: running out of scripted keys is a stop here, told as the
// headless settings tell it.
[[noreturn]] void endRun() {
    console::stopWith("the key script ran out while the program waited for a key");
}

} // namespace

// Rethrows the caught exception just to sort it by type, so the pointer must not be null.
// std::bad_alloc has to be caught ahead of std::exception, its base class, or it would be reported
// through what() instead of console::outOfMemory.
void stopFor(const std::exception_ptr& caught) {
    try {
        std::rethrow_exception(caught);
    } catch (const emulator::KeyScriptExhausted&) {
        endRun();
    } catch (const std::bad_alloc&) {
        console::outOfMemory();
    } catch (const std::exception& e) {
        console::stopWith(e.what());
    } catch (...) {
        console::stopWith("Unknown error");
    }
}

} // namespace pctext::capi

namespace {

using namespace pctext;
using namespace pctext::capi;

// Shared by scripted and typed-ahead keys, which differ only in add. An std::invalid_argument
// becomes -1 for the host to handle; other exceptions travel on to the caller. Parsing finishes
// before add runs, so names that fail to parse add nothing.
int keys(const char* names, std::size_t length, void (*add)(const std::vector<std::uint16_t>&)) {
    try {
        add(emulator::parseKeys(text(names, length, "keys", "length")));
        return 0;
    } catch (const std::invalid_argument&) {
        return -1;
    }
}

// The C host's stop handler, run through runCHandler so that an exception it throws (a C++ host
// of the C interface may) is told apart from the library's own and passes through as it came.
pctext_StopHandler cHandler = nullptr;
void runCHandler(const char* message) {
    // If cHandler throws, the reset below is skipped and the flag is still true where the
    // exception is caught; a normal return clears it.
    state().inCHandler = true;
    cHandler(message);
    state().inCHandler = false;
}

} // namespace

extern "C" {

void pctext_WINDOMGR(const int16_t* windowNumber, const int16_t* action, const int16_t* topRow,
                     const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* colour, int16_t* frameStyle,
                     const int16_t* shadow) {
    // __func__ is taken outside the lambda on purpose: inside, it would name the lambda's call
    // operator instead of the entry point.
    guarded(__func__, [&] {
        // C++ leaves the order of evaluating arguments open, so with several NULL pointers it
        // isn't fixed which one the message names.
        WINDOMGR(in(windowNumber, "windowNumber"), in(action, "action"), in(topRow, "topRow"),
                 in(leftColumn, "leftColumn"), in(bottomRow, "bottomRow"),
                 in(rightColumn, "rightColumn"), in(colour, "colour"),
                 inOut(frameStyle, "frameStyle"), in(shadow, "shadow"));
    });
}

void pctext_MESSAGE(char* text, size_t* length, size_t capacity, const int16_t* colour) {
    guarded(__func__, [&] {
        const Written w{text, length, capacity, "text", "length", "capacity"};
        // Zero asks for no room beyond the current text, so a longer result is cut to the capacity
        // by give.
        check(w, 0);
        const std::int16_t& c = in(colour, "colour");
        std::string s = take(w);
        MESSAGE(s, c);
        give(w, s);
    });
}

void pctext_ALPHA(const int16_t* maxLength, const int16_t* displayWidth, char* key,
                  size_t* keyLength, size_t keyCapacity, char* text, size_t* textLength,
                  size_t textCapacity, const char* exitKeys, size_t exitKeysLength,
                  const int16_t* colour, const char* allowedChars, size_t allowedCharsLength,
                  const int16_t* exitAtEdges, const int16_t* masked) {
    guarded(__func__, [&] {
        // Fetched ahead of the other numbers because the check of the text buffer depends on it.
        const std::int16_t& longest = in(maxLength, "maxLength");
        const Written k{key, keyLength, keyCapacity, "key", "keyLength", "keyCapacity"};
        const Written t{text, textLength, textCapacity, "text", "textLength", "textCapacity"};
        // The key buffer needs room for 2 bytes even when it comes in empty.
        check(k, 2);
        // A negative maxLength would turn into a huge size_t, so it counts as 0 here: 20 asks for
        // 20 bytes, -1 for none. The routine still gets the value unchanged.
        check(t, static_cast<std::size_t>(std::max<std::int16_t>(longest, 0)));
        checkText(exitKeys, exitKeysLength, "exitKeys", "exitKeysLength");
        checkText(allowedChars, allowedCharsLength, "allowedChars", "allowedCharsLength");
        // Separate declarations, unlike call arguments, are checked in the order written, and all
        // of them before the host's text is copied.
        const std::int16_t &width = in(displayWidth, "displayWidth"), &c = in(colour, "colour"),
                           &edges = in(exitAtEdges, "exitAtEdges"), &mask = in(masked, "masked");
        std::string keyString = take(k);
        std::string textString = take(t);
        const std::string exits = copy(exitKeys, exitKeysLength);
        const std::string allowed = copy(allowedChars, allowedCharsLength);
        ALPHA(longest, width, keyString, textString, exits, c, allowed, edges, mask);
        give(k, keyString);
        give(t, textString);
        // Has to follow give, which still reads textString.
        if (mask != 0) platform::wipe(textString); // the host's buffer holds the one copy
    });
}

void pctext_ATTRSPLT(const int16_t* attribute, int16_t* foreground, int16_t* background) {
    guarded(__func__, [&] {
        ATTRSPLT(in(attribute, "attribute"), inOut(foreground, "foreground"),
                 inOut(background, "background"));
    });
}

int16_t pctext_ATTRJOIN(const int16_t* foreground, const int16_t* background) {
    return guarded(__func__, [&] {
        return ATTRJOIN(in(foreground, "foreground"), in(background, "background"));
    });
}

void pctext_PUTTEXT(const char* text, size_t length, const int16_t* row, const int16_t* column,
                    const int16_t* colour) {
    guarded(__func__, [&] {
        checkText(text, length, "text", "length");
        const std::int16_t &r = in(row, "row"), &c = in(column, "column"),
                           &a = in(colour, "colour");
        PUTTEXT(copy(text, length), r, c, a);
    });
}

void pctext_FILLRECT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* colour) {
    guarded(__func__, [&] {
        FILLRECT(in(topRow, "topRow"), in(leftColumn, "leftColumn"), in(bottomRow, "bottomRow"),
                 in(rightColumn, "rightColumn"), in(colour, "colour"));
    });
}

void pctext_PAINTRCT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* attribute) {
    guarded(__func__, [&] {
        PAINTRCT(in(topRow, "topRow"), in(leftColumn, "leftColumn"), in(bottomRow, "bottomRow"),
                 in(rightColumn, "rightColumn"), in(attribute, "attribute"));
    });
}

void pctext_DRAWBOX(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                    const int16_t* rightColumn, const int16_t* frameStyle, const int16_t* colour) {
    guarded(__func__, [&] {
        DRAWBOX(in(topRow, "topRow"), in(leftColumn, "leftColumn"), in(bottomRow, "bottomRow"),
                in(rightColumn, "rightColumn"), in(frameStyle, "frameStyle"), in(colour, "colour"));
    });
}

uint16_t pctext_RECTSIZE(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                         const int16_t* rightColumn) {
    return guarded(__func__, [&] {
        return RECTSIZE(in(topRow, "topRow"), in(leftColumn, "leftColumn"),
                        in(bottomRow, "bottomRow"), in(rightColumn, "rightColumn"));
    });
}

void pctext_SAVERECT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, int16_t* buffer, size_t count) {
    guarded(__func__, [&] {
        // count is in 16-bit elements, not bytes. NULL with count 0 becomes an empty span.
        if (buffer == nullptr && count != 0) refuse("buffer is NULL, and count is %zu", count);
        SAVERECT(in(topRow, "topRow"), in(leftColumn, "leftColumn"), in(bottomRow, "bottomRow"),
                 in(rightColumn, "rightColumn"), std::span<std::int16_t>(buffer, count));
    });
}

void pctext_RESTRECT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* buffer, size_t count) {
    guarded(__func__, [&] {
        if (buffer == nullptr && count != 0) refuse("buffer is NULL, and count is %zu", count);
        RESTRECT(in(topRow, "topRow"), in(leftColumn, "leftColumn"), in(bottomRow, "bottomRow"),
                 in(rightColumn, "rightColumn"), std::span<const std::int16_t>(buffer, count));
    });
}

int16_t pctext_GETKEY(void) {
    return guarded(__func__, [] { return GETKEY(); });
}

void pctext_SPKTONE(const int16_t* frequency, const int16_t* ticks) {
    guarded(__func__, [&] { SPKTONE(in(frequency, "frequency"), in(ticks, "ticks")); });
}

void pctext_TICKWAIT(const int16_t* ticks) {
    guarded(__func__, [&] { TICKWAIT(in(ticks, "ticks")); });
}

size_t pctext_TRIMEND(const char* s, size_t length, char* result, size_t capacity) {
    return guarded(__func__, [&] {
        checkText(s, length, "s", "length");
        // Measured against the untrimmed length, so 10 bytes of input need a capacity of 10 even
        // if the result turns out shorter.
        if (capacity < length) refuse("capacity %zu is below length %zu", capacity, length);
        if (result == nullptr && capacity != 0)
            refuse("result is NULL, and capacity is %zu", capacity);
        // Working on a copy lets result and s be the same buffer, for trimming in place. The
        // result gets no terminating zero; its size is the return value.
        const std::string trimmed = TRIMEND(copy(s, length));
        if (!trimmed.empty()) std::memmove(result, trimmed.data(), trimmed.size());
        return trimmed.size();
    });
}

int16_t pctext_ISBLANK(const char* s, size_t length) {
    return guarded(__func__, [&] { return ISBLANK(text(s, length, "s", "length")); });
}

int16_t pctext_FINDANY(const int16_t* start, const char* s, size_t length, const char* set,
                       size_t setLength) {
    return guarded(__func__, [&] {
        const std::int16_t& from = in(start, "start");
        checkText(s, length, "s", "length");
        checkText(set, setLength, "set", "setLength");
        return FINDANY(from, copy(s, length), copy(set, setLength));
    });
}

// The C++ side is given runCHandler, never the host's function itself, so the value it returns has
// to be translated. After setting A and then B, the second call finds runCHandler as the earlier
// handler and returns A from cHandler; a handler installed from C++ is returned as it is. NULL
// removes the handler.
pctext_StopHandler pctext_setStopHandler(pctext_StopHandler handler) {
    const pctext_StopHandler before = setStopHandler(handler != nullptr ? runCHandler : nullptr);
    // Must read cHandler before the next line overwrites it.
    const pctext_StopHandler previous = before == runCHandler ? cHandler : before;
    cHandler = handler;
    return previous;
}

// An unknown mode changes nothing, so passing one is a way to read the current setting.
int pctext_setStopMode(int mode) {
    const int previous = state().stopMode;
    if (mode == PCTEXT_STOP_EXIT || mode == PCTEXT_STOP_RETURN) state().stopMode = mode;
    return previous;
}

// The pointer leads into the State's own string and is good only until that message is next
// changed; a host that wants to keep the text must copy it.
const char* pctext_lastStop(void) {
    return state().lastCallStopped ? state().lastStopMessage.c_str() : nullptr;
}

void pctext_release(void) {
    guarded(__func__, [] { display::release(); });
}

void pctext_locate(const int16_t* row, const int16_t* column, const int16_t* visible) {
    guarded(__func__, [&] {
        // Here NULL is a valid argument, passed on as an empty optional rather than refused.
        const auto optional = [](const std::int16_t* p) {
            return p == nullptr ? std::nullopt : std::optional<std::int16_t>(*p);
        };
        console::locate(optional(row), optional(column), optional(visible));
    });
}

int16_t pctext_cursorRow(void) {
    return guarded(__func__, [] { return console::cursorRow(); });
}
int16_t pctext_cursorColumn(void) {
    return guarded(__func__, [] { return console::cursorColumn(); });
}

void pctext_emulator_powerCycle(void) {
    guarded(__func__, [] { emulator::powerCycle(); });
}

int pctext_emulator_setAdapter(const char* preset, size_t length) {
    return guarded(__func__, [&] {
        const std::optional<emulator::Adapter> a =
            emulator::presetAdapter(text(preset, length, "preset", "length"));
        // An unknown preset name gives -1 and leaves the adapter as it was.
        if (!a) return -1;
        emulator::setAdapter(*a);
        return 0;
    });
}

int pctext_emulator_setColumns(int columns) {
    // Out-of-range widths are answered with -1 and no stop: 0 and 256 fail, 1 and 255 pass.
    if (columns < 1 || columns > 255) return -1;
    guarded(__func__, [&] { emulator::setColumns(columns); });
    return 0;
}
void pctext_emulator_setRows(uint16_t rows) {
    guarded(__func__, [&] { emulator::setRows(rows); });
}
uint16_t pctext_emulator_adapterClass(void) {
    return guarded(__func__, [] { return emulator::screenState().adapterClass; });
}

int pctext_emulator_scriptKeys(const char* keys, size_t length) {
    // The leading :: is needed because the parameter keys hides the function of that name.
    return guarded(__func__, [&] { return ::keys(keys, length, emulator::scriptKeys); });
}
int pctext_emulator_typeAhead(const char* keys, size_t length) {
    return guarded(__func__, [&] { return ::keys(keys, length, emulator::typeAhead); });
}
size_t pctext_emulator_scriptedKeysLeft(void) {
    return guarded(__func__, [] { return emulator::scriptedKeysLeft(); });
}

uint16_t pctext_emulator_cell(int row, int column) {
    return guarded(__func__, [&] { return emulator::cell(row, column); });
}
uint32_t pctext_emulator_ticks(void) {
    return guarded(__func__, [] { return emulator::ticks(); });
}

// The text is built anew on each call, so a size asked for earlier fits only if the screen text
// has not grown since.
size_t pctext_emulator_screenText(char* out, size_t capacity) {
    return guarded(__func__, [&] { return copyOut(emulator::screenText(), out, capacity); });
}
size_t pctext_emulator_screenDump(char* out, size_t capacity) {
    return guarded(__func__, [&] { return copyOut(emulator::screenDump(), out, capacity); });
}

} // extern "C"
