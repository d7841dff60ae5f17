// The C interface: checks the C arguments, then calls the C++ routines.
#include "pctext/pctext.h"

#include <algorithm>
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

#include "console/console.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "pctext/stop.hpp"
#include "pctext/ui.hpp"
#include "platform/platform.hpp"

namespace {

using namespace pctext;

const std::int16_t& in(const std::int16_t* p) {
    if (p == nullptr) console::illegalFunctionCall();
    return *p;
}
std::int16_t& inOut(std::int16_t* p) {
    if (p == nullptr) console::illegalFunctionCall();
    return *p;
}

// Every argument is checked before anything is copied, so that a stop leaves nothing behind.
void checkText(const char* s, std::size_t length) {
    if (length > console::maxString || (s == nullptr && length != 0))
        console::illegalFunctionCall();
}
std::string copy(const char* s, std::size_t length) {
    return length == 0 ? std::string() : std::string(s, length);
}
std::string text(const char* s, std::size_t length) {
    checkText(s, length);
    return copy(s, length);
}

// A string written back: its buffer must hold what it holds now and `writesBack` bytes.
struct Written {
    char* buffer;
    std::size_t* length;
    std::size_t capacity;
};
void check(const Written& w, std::size_t writesBack) {
    if (w.length == nullptr) console::illegalFunctionCall();
    if (w.capacity < std::max(*w.length, writesBack)) console::illegalFunctionCall();
    if (w.buffer == nullptr && w.capacity != 0) console::illegalFunctionCall();
    checkText(w.buffer, *w.length);
}
std::string take(const Written& w) {
    return copy(w.buffer, *w.length);
}
void give(const Written& w, const std::string& s) {
    const std::size_t n = std::min(s.size(), w.capacity);
    if (n != 0) std::memcpy(w.buffer, s.data(), n);
    *w.length = n;
}

// A C host cannot catch C++ exceptions: running out of scripted keys is a stop here.
[[noreturn]] void endRun(const std::exception& e) {
    console::stopWith(("pctext: " + std::string(e.what())).c_str());
}

std::size_t copyOut(const std::string& s, char* out, std::size_t capacity) {
    if (capacity != 0 && out != nullptr) {
        const std::size_t n = std::min(s.size(), capacity - 1);
        std::memcpy(out, s.data(), n);
        out[n] = '\0';
    }
    return s.size();
}

int keys(const char* names, std::size_t length, void (*add)(const std::vector<std::uint16_t>&)) {
    try {
        add(emulator::parseKeys(text(names, length)));
        return 0;
    } catch (const std::invalid_argument&) {
        return -1;
    }
}

// The stop mode of the C interface and what the last call's stop said.
int stopMode = PCTEXT_STOP_EXIT;
bool lastCallStopped = false;
std::string lastStopMessage;

// The C host's stop handler, run through runCHandler so that an exception it throws (a C++ host
// of the C interface may) is told apart from the library's own and passes through as it came.
pctext_StopHandler cHandler = nullptr;
bool inCHandler = false;
void runCHandler(const char* message) {
    inCHandler = true;
    cHandler(message);
    inCHandler = false;
}

// An exception that reached the C interface, as a stop: running out of memory is the "Out of
// memory" stop, the end of the scripted keys ends the run as documented, anything else stops with
// its message.
[[noreturn]] void stopFor(const std::exception_ptr& caught) {
    try {
        std::rethrow_exception(caught);
    } catch (const emulator::KeyScriptExhausted& e) {
        endRun(e);
    } catch (const std::bad_alloc&) {
        console::outOfMemory();
    } catch (const std::exception& e) {
        console::stopWith(e.what());
    } catch (...) {
        console::stopWith("Unknown error");
    }
}

// Runs a C function's body; no exception crosses into C. In the returning stop mode a stop throws
// Stopped, which ends the body where it stopped (C++ frames unwind, copies are freed); the call
// then returns `stoppedResult`.
template <typename F, typename R = decltype(std::declval<F&>()())>
R guarded(F&& body, R stoppedResult = R()) {
    lastCallStopped = false;
    struct Restore {
        bool before = throwOnStop(stopMode == PCTEXT_STOP_RETURN);
        ~Restore() { throwOnStop(before); }
    } restore;
    try {
        try {
            return body();
        } catch (const Stopped&) {
            throw;
        } catch (...) {
            if (inCHandler) {
                inCHandler = false;
                throw;
            }
            stopFor(std::current_exception());
        }
    } catch (const Stopped& s) {
        if (stopMode != PCTEXT_STOP_RETURN) throw; // from a C++ host's own stop function
        lastCallStopped = true;
        lastStopMessage = s.what();
    }
    return stoppedResult;
}
template <typename F>
requires std::is_void_v<decltype(std::declval<F&>()())>
void guarded(F&& body) {
    (void)guarded(
        [&] {
            body();
            return true;
        },
        false);
}

// Lines of a string ("Open\nSave"), the last one without its line break.
std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = s.find('\n', start);
        out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

int indexOrCancel(const std::optional<std::size_t>& chosen) {
    return chosen ? static_cast<int>(*chosen) : -1;
}

} // namespace

extern "C" {

void pctext_WINDOMGR(const int16_t* windowNumber, const int16_t* action, const int16_t* topRow,
                     const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* colour, int16_t* frameStyle,
                     const int16_t* shadow) {
    guarded([&] {
        WINDOMGR(in(windowNumber), in(action), in(topRow), in(leftColumn), in(bottomRow),
                 in(rightColumn), in(colour), inOut(frameStyle), in(shadow));
    });
}

void pctext_MESSAGE(char* text, size_t* length, size_t capacity, const int16_t* colour) {
    guarded([&] {
        const Written w{text, length, capacity};
        check(w, 0);
        const std::int16_t& c = in(colour);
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
    guarded([&] {
        const std::int16_t& longest = in(maxLength);
        const Written k{key, keyLength, keyCapacity};
        const Written t{text, textLength, textCapacity};
        check(k, 2);
        check(t, static_cast<std::size_t>(std::max<std::int16_t>(longest, 0)));
        checkText(exitKeys, exitKeysLength);
        checkText(allowedChars, allowedCharsLength);
        const std::int16_t &width = in(displayWidth), &c = in(colour), &edges = in(exitAtEdges),
                           &mask = in(masked);
        std::string keyString = take(k);
        std::string textString = take(t);
        const std::string exits = copy(exitKeys, exitKeysLength);
        const std::string allowed = copy(allowedChars, allowedCharsLength);
        ALPHA(longest, width, keyString, textString, exits, c, allowed, edges, mask);
        give(k, keyString);
        give(t, textString);
    });
}

void pctext_ATTRSPLT(const int16_t* attribute, int16_t* foreground, int16_t* background) {
    guarded([&] { ATTRSPLT(in(attribute), inOut(foreground), inOut(background)); });
}

int16_t pctext_ATTRJOIN(const int16_t* foreground, const int16_t* background) {
    return guarded([&] { return ATTRJOIN(in(foreground), in(background)); });
}

void pctext_PUTTEXT(const char* text, size_t length, const int16_t* row, const int16_t* column,
                    const int16_t* colour) {
    guarded([&] {
        checkText(text, length);
        const std::int16_t &r = in(row), &c = in(column), &a = in(colour);
        PUTTEXT(copy(text, length), r, c, a);
    });
}

void pctext_FILLRECT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* colour) {
    guarded(
        [&] { FILLRECT(in(topRow), in(leftColumn), in(bottomRow), in(rightColumn), in(colour)); });
}

void pctext_PAINTRCT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* attribute) {
    guarded([&] {
        PAINTRCT(in(topRow), in(leftColumn), in(bottomRow), in(rightColumn), in(attribute));
    });
}

void pctext_DRAWBOX(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                    const int16_t* rightColumn, const int16_t* frameStyle, const int16_t* colour) {
    guarded([&] {
        DRAWBOX(in(topRow), in(leftColumn), in(bottomRow), in(rightColumn), in(frameStyle),
                in(colour));
    });
}

uint16_t pctext_RECTSIZE(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                         const int16_t* rightColumn) {
    return guarded(
        [&] { return RECTSIZE(in(topRow), in(leftColumn), in(bottomRow), in(rightColumn)); });
}

void pctext_SAVERECT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, int16_t* buffer, size_t count) {
    guarded([&] {
        if (buffer == nullptr && count != 0) console::illegalFunctionCall();
        SAVERECT(in(topRow), in(leftColumn), in(bottomRow), in(rightColumn),
                 std::span<std::int16_t>(buffer, count));
    });
}

void pctext_RESTRECT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* buffer, size_t count) {
    guarded([&] {
        if (buffer == nullptr && count != 0) console::illegalFunctionCall();
        RESTRECT(in(topRow), in(leftColumn), in(bottomRow), in(rightColumn),
                 std::span<const std::int16_t>(buffer, count));
    });
}

int16_t pctext_GETKEY(void) {
    return guarded([] { return GETKEY(); });
}

void pctext_SPKTONE(const int16_t* frequency, const int16_t* ticks) {
    guarded([&] { SPKTONE(in(frequency), in(ticks)); });
}

void pctext_TICKWAIT(const int16_t* ticks) {
    guarded([&] { TICKWAIT(in(ticks)); });
}

size_t pctext_TRIMEND(const char* s, size_t length, char* result, size_t capacity) {
    return guarded([&] {
        checkText(s, length);
        if (capacity < length || (result == nullptr && capacity != 0))
            console::illegalFunctionCall();
        const std::string trimmed = TRIMEND(copy(s, length));
        if (!trimmed.empty()) std::memmove(result, trimmed.data(), trimmed.size());
        return trimmed.size();
    });
}

int16_t pctext_ISBLANK(const char* s, size_t length) {
    return guarded([&] { return ISBLANK(text(s, length)); });
}

int16_t pctext_FINDANY(const int16_t* start, const char* s, size_t length, const char* set,
                       size_t setLength) {
    return guarded([&] {
        const std::int16_t& from = in(start);
        checkText(s, length);
        checkText(set, setLength);
        return FINDANY(from, copy(s, length), copy(set, setLength));
    });
}

pctext_StopHandler pctext_setStopHandler(pctext_StopHandler handler) {
    const pctext_StopHandler before = setStopHandler(handler != nullptr ? runCHandler : nullptr);
    const pctext_StopHandler previous = before == runCHandler ? cHandler : before;
    cHandler = handler;
    return previous;
}

int pctext_setStopMode(int mode) {
    const int previous = stopMode;
    if (mode == PCTEXT_STOP_EXIT || mode == PCTEXT_STOP_RETURN) stopMode = mode;
    return previous;
}

const char* pctext_lastStop(void) {
    return lastCallStopped ? lastStopMessage.c_str() : nullptr;
}

int pctext_messageBox(const char* text, size_t textLength, const char* title, size_t titleLength,
                      const char* buttons, size_t buttonsLength, size_t defaultButton) {
    return guarded(
        [&] {
            checkText(text, textLength);
            checkText(title, titleLength);
            checkText(buttons, buttonsLength);
            ui::MessageBox box{.text = copy(text, textLength),
                               .title = copy(title, titleLength),
                               .buttons = lines(copy(buttons, buttonsLength)),
                               .defaultButton = defaultButton};
            return indexOrCancel(box.run());
        },
        -1);
}

int pctext_menu(const char* title, size_t titleLength, const char* items, size_t itemsLength,
                size_t defaultItem) {
    return guarded(
        [&] {
            checkText(title, titleLength);
            checkText(items, itemsLength);
            ui::Menu menu{.title = copy(title, titleLength), .defaultItem = defaultItem};
            for (std::string& line : lines(copy(items, itemsLength))) {
                // "&x" marks the hot key x; the mark is not shown.
                char hot = 0;
                if (const std::size_t at = line.find('&');
                    at != std::string::npos && at + 1 < line.size()) {
                    hot = line[at + 1];
                    line.erase(at, 1);
                }
                menu.items.push_back({line, hot});
            }
            return indexOrCancel(menu.run());
        },
        -1);
}

void pctext_locate(const int16_t* row, const int16_t* column, const int16_t* visible) {
    guarded([&] {
        const auto optional = [](const std::int16_t* p) {
            return p == nullptr ? std::nullopt : std::optional<std::int16_t>(*p);
        };
        console::locate(optional(row), optional(column), optional(visible));
    });
}

int16_t pctext_cursorRow(void) {
    return guarded([] { return console::cursorRow(); });
}
int16_t pctext_cursorColumn(void) {
    return guarded([] { return console::cursorColumn(); });
}

void pctext_emulator_powerCycle(void) {
    guarded([] { emulator::powerCycle(); });
}

int pctext_emulator_setAdapter(const char* preset, size_t length) {
    return guarded([&] {
        const std::optional<emulator::Adapter> a = emulator::presetAdapter(text(preset, length));
        if (!a) return -1;
        emulator::setAdapter(*a);
        return 0;
    });
}

int pctext_emulator_setColumns(int columns) {
    if (columns < 1 || columns > 255) return -1;
    guarded([&] { emulator::setColumns(columns); });
    return 0;
}
void pctext_emulator_setRows(uint16_t rows) {
    guarded([&] { emulator::setRows(rows); });
}
uint16_t pctext_emulator_adapterClass(void) {
    return guarded([] { return emulator::screenState().adapterClass; });
}

int pctext_emulator_scriptKeys(const char* keys, size_t length) {
    return guarded([&] { return ::keys(keys, length, emulator::scriptKeys); });
}
int pctext_emulator_typeAhead(const char* keys, size_t length) {
    return guarded([&] { return ::keys(keys, length, emulator::typeAhead); });
}
size_t pctext_emulator_scriptedKeysLeft(void) {
    return guarded([] { return emulator::scriptedKeysLeft(); });
}

uint16_t pctext_emulator_cell(int row, int column) {
    return guarded([&] { return emulator::cell(row, column); });
}
uint32_t pctext_emulator_ticks(void) {
    return guarded([] { return emulator::ticks(); });
}

size_t pctext_emulator_screenText(char* out, size_t capacity) {
    return guarded([&] { return copyOut(emulator::screenText(), out, capacity); });
}
size_t pctext_emulator_screenDump(char* out, size_t capacity) {
    return guarded([&] { return copyOut(emulator::screenDump(), out, capacity); });
}

} // extern "C"
