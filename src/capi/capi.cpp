// The C interface: checks the C arguments, then calls the C++ routines.
#include "pctext/pctext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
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

std::string text(const char* s, std::size_t length) {
    if (length > console::maxString || (s == nullptr && length != 0))
        console::illegalFunctionCall();
    return length == 0 ? std::string() : std::string(s, length);
}

// A string written back: its buffer must hold what it holds now and `writesBack` bytes.
struct Written {
    char* buffer;
    std::size_t* length;
    std::size_t capacity;
};
std::string take(const Written& w, std::size_t writesBack) {
    if (w.length == nullptr) console::illegalFunctionCall();
    if (w.capacity < std::max(*w.length, writesBack)) console::illegalFunctionCall();
    if (w.buffer == nullptr && w.capacity != 0) console::illegalFunctionCall();
    return text(w.buffer, *w.length);
}
void give(const Written& w, const std::string& s) {
    const std::size_t n = std::min(s.size(), w.capacity);
    if (n != 0) std::memcpy(w.buffer, s.data(), n);
    *w.length = n;
}

// A C host cannot catch C++ exceptions: running out of scripted keys ends the run here.
[[noreturn]] void endRun(const std::exception& e) {
    platform::shutdown();
    std::fprintf(stderr, "pctext: %s\n", e.what());
    std::exit(3);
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

} // namespace

extern "C" {

void pctext_WINDOMGR(const int16_t* windowNumber, const int16_t* action, const int16_t* topRow,
                     const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* colour, int16_t* frameStyle,
                     const int16_t* shadow) {
    WINDOMGR(in(windowNumber), in(action), in(topRow), in(leftColumn), in(bottomRow),
             in(rightColumn), in(colour), inOut(frameStyle), in(shadow));
}

void pctext_MESSAGE(char* text, size_t* length, size_t capacity, const int16_t* colour) {
    const Written w{text, length, capacity};
    std::string s = take(w, 0);
    const std::int16_t& c = in(colour);
    try {
        MESSAGE(s, c);
    } catch (const emulator::KeyScriptExhausted& e) {
        endRun(e);
    }
    give(w, s);
}

void pctext_ALPHA(const int16_t* maxLength, const int16_t* displayWidth, char* key,
                  size_t* keyLength, size_t keyCapacity, char* text, size_t* textLength,
                  size_t textCapacity, const char* exitKeys, size_t exitKeysLength,
                  const int16_t* colour, const char* allowedChars, size_t allowedCharsLength,
                  const int16_t* exitAtEdges, const int16_t* masked) {
    const std::int16_t& longest = in(maxLength);
    const Written k{key, keyLength, keyCapacity};
    const Written t{text, textLength, textCapacity};
    std::string keyString = take(k, 2);
    std::string textString = take(t, static_cast<std::size_t>(std::max<std::int16_t>(longest, 0)));
    const std::string exits = ::text(exitKeys, exitKeysLength);
    const std::string allowed = ::text(allowedChars, allowedCharsLength);
    const std::int16_t &width = in(displayWidth), &c = in(colour), &edges = in(exitAtEdges),
                       &mask = in(masked);
    try {
        ALPHA(longest, width, keyString, textString, exits, c, allowed, edges, mask);
    } catch (const emulator::KeyScriptExhausted& e) {
        endRun(e);
    }
    give(k, keyString);
    give(t, textString);
}

void pctext_ATTRSPLT(const int16_t* attribute, int16_t* foreground, int16_t* background) {
    ATTRSPLT(in(attribute), inOut(foreground), inOut(background));
}

int16_t pctext_ATTRJOIN(const int16_t* foreground, const int16_t* background) {
    return ATTRJOIN(in(foreground), in(background));
}

void pctext_PUTTEXT(const char* text, size_t length, const int16_t* row, const int16_t* column,
                    const int16_t* colour) {
    PUTTEXT(::text(text, length), in(row), in(column), in(colour));
}

void pctext_FILLRECT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* colour) {
    FILLRECT(in(topRow), in(leftColumn), in(bottomRow), in(rightColumn), in(colour));
}

void pctext_PAINTRCT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* attribute) {
    PAINTRCT(in(topRow), in(leftColumn), in(bottomRow), in(rightColumn), in(attribute));
}

void pctext_DRAWBOX(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                    const int16_t* rightColumn, const int16_t* frameStyle, const int16_t* colour) {
    DRAWBOX(in(topRow), in(leftColumn), in(bottomRow), in(rightColumn), in(frameStyle), in(colour));
}

uint16_t pctext_RECTSIZE(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                         const int16_t* rightColumn) {
    return RECTSIZE(in(topRow), in(leftColumn), in(bottomRow), in(rightColumn));
}

void pctext_SAVERECT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, int16_t* buffer, size_t count) {
    if (buffer == nullptr && count != 0) console::illegalFunctionCall();
    SAVERECT(in(topRow), in(leftColumn), in(bottomRow), in(rightColumn),
             std::span<std::int16_t>(buffer, count));
}

void pctext_RESTRECT(const int16_t* topRow, const int16_t* leftColumn, const int16_t* bottomRow,
                     const int16_t* rightColumn, const int16_t* buffer, size_t count) {
    if (buffer == nullptr && count != 0) console::illegalFunctionCall();
    RESTRECT(in(topRow), in(leftColumn), in(bottomRow), in(rightColumn),
             std::span<const std::int16_t>(buffer, count));
}

int16_t pctext_GETKEY(void) {
    try {
        return GETKEY();
    } catch (const emulator::KeyScriptExhausted& e) {
        endRun(e);
    }
}

void pctext_SPKTONE(const int16_t* frequency, const int16_t* ticks) {
    SPKTONE(in(frequency), in(ticks));
}

void pctext_TICKWAIT(const int16_t* ticks) {
    TICKWAIT(in(ticks));
}

size_t pctext_TRIMEND(const char* s, size_t length, char* result, size_t capacity) {
    const std::string source = text(s, length);
    if (capacity < length || (result == nullptr && capacity != 0)) console::illegalFunctionCall();
    const std::string trimmed = TRIMEND(source);
    if (!trimmed.empty()) std::memmove(result, trimmed.data(), trimmed.size());
    return trimmed.size();
}

int16_t pctext_ISBLANK(const char* s, size_t length) {
    return ISBLANK(text(s, length));
}

int16_t pctext_FINDANY(const int16_t* start, const char* s, size_t length, const char* set,
                       size_t setLength) {
    return FINDANY(in(start), text(s, length), text(set, setLength));
}

pctext_StopHandler pctext_setStopHandler(pctext_StopHandler handler) {
    return setStopHandler(handler);
}

void pctext_locate(const int16_t* row, const int16_t* column, const int16_t* visible) {
    const auto optional = [](const std::int16_t* p) {
        return p == nullptr ? std::nullopt : std::optional<std::int16_t>(*p);
    };
    console::locate(optional(row), optional(column), optional(visible));
}

int16_t pctext_cursorRow(void) {
    return console::cursorRow();
}
int16_t pctext_cursorColumn(void) {
    return console::cursorColumn();
}

void pctext_emulator_powerCycle(void) {
    emulator::powerCycle();
}

int pctext_emulator_setAdapter(const char* preset, size_t length) {
    const std::optional<emulator::Adapter> a = emulator::presetAdapter(text(preset, length));
    if (!a) return -1;
    emulator::setAdapter(*a);
    return 0;
}

int pctext_emulator_setColumns(int columns) {
    if (columns < 1 || columns > 255) return -1;
    emulator::setColumns(columns);
    return 0;
}
void pctext_emulator_setRows(uint16_t rows) {
    emulator::setRows(rows);
}
uint16_t pctext_emulator_adapterClass(void) {
    return emulator::screenState().adapterClass;
}

int pctext_emulator_scriptKeys(const char* keys, size_t length) {
    return ::keys(keys, length, emulator::scriptKeys);
}
int pctext_emulator_typeAhead(const char* keys, size_t length) {
    return ::keys(keys, length, emulator::typeAhead);
}
size_t pctext_emulator_scriptedKeysLeft(void) {
    return emulator::scriptedKeysLeft();
}

uint16_t pctext_emulator_cell(int row, int column) {
    return emulator::cell(row, column);
}
uint32_t pctext_emulator_ticks(void) {
    return emulator::ticks();
}

size_t pctext_emulator_screenText(char* out, size_t capacity) {
    return copyOut(emulator::screenText(), out, capacity);
}
size_t pctext_emulator_screenDump(char* out, size_t capacity) {
    return copyOut(emulator::screenDump(), out, capacity);
}

} // extern "C"
