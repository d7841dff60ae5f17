// Fuzz target: bytes become texts written by the widgets' text writer into windows at arbitrary
// places, windows opened over them and closed, and texts wrapped and fitted. After each step:
// every cell whose display shows a kept character holds the stand-in, a wide character's halves
// lie side by side inside the screen, fitted and wrapped texts keep within their widths, and a
// window's close gives back exactly what the display showed under it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pctext/cp437.hpp"
#include "pctext/emulator.hpp"
#include "pctext/ui.hpp"

namespace {

using namespace pctext;

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    int number(int low, int high) { return low + byte() % (high - low + 1); }
    std::string text() {
        const std::size_t n = byte() % 48;
        std::string t;
        for (std::size_t i = 0; i < n && size > 0; ++i) t += static_cast<char>(byte());
        return t;
    }
};

[[noreturn]] void fail(const char* what, int row, int column) {
    std::fprintf(stderr, "%s at row %d, column %d\n%s", what, row, column,
                 emulator::screenText().c_str());
    std::abort();
}

std::vector<char32_t> shownScreen() {
    std::vector<char32_t> out;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) out.push_back(emulator::shown(r, c));
    return out;
}

void checkCells() {
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const char32_t shown = emulator::shown(r, c);
            const auto byte = static_cast<std::uint8_t>(emulator::cell(r, c));
            const char32_t own = codepage::toUnicode(codepage::screen(), byte);
            if (shown == own) continue;
            if (byte != cp437::standIn) fail("a kept character over another byte", r, c);
            if (shown == 0) { // a right half: its left half beside it shows the character
                if (c == 1 || emulator::shown(r, c - 1) == 0) fail("a lone right half", r, c);
            } else if (ui::width(shown) == 2 && (c == 80 || emulator::shown(r, c + 1) != 0)) {
                fail("a wide character without its right half", r, c);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        emulator::logEvents(false);
        return true;
    }();
    (void)once;
    emulator::powerCycle();
    emulator::logEvents(false);
    Input in{data, size};
    std::vector<ui::Window> open;
    std::vector<std::vector<char32_t>> under;
    for (int step = 0; step < 24 && in.size > 0; ++step) {
        switch (in.byte() % 6) {
        case 0: { // a window, the display's screen saved to compare at its close
            if (open.size() >= 9) break;
            under.push_back(shownScreen());
            const int top = in.number(-2, 26), left = in.number(-2, 82);
            open.emplace_back(ui::WindowOptions{
                .rect = {top, left, top + in.number(0, 12), left + in.number(0, 40)},
                .frame = static_cast<ui::Frame>(in.number(0, 4)),
                .shadow = (in.byte() & 1) != 0,
                .title = in.text()});
            break;
        }
        case 1: // a close of the newest window
            if (open.empty()) break;
            open.pop_back();
            if (shownScreen() != under.back()) fail("a close that does not give back", 0, 0);
            under.pop_back();
            break;
        case 2:
            if (!open.empty())
                open.back().put(in.number(-1, 14), in.number(-3, 50), in.text());
            else
                ui::putText(in.number(0, 26), in.number(-3, 82), in.text(), 0x1F);
            break;
        case 3: {
            const std::string t = in.text();
            const int columns = in.number(0, 30);
            if (ui::width(ui::fit(t, columns)) > columns) fail("a fit wider than asked", 0, 0);
            break;
        }
        case 4: {
            const std::string t = in.text();
            const int width = in.number(2, 30);
            for (const std::string& line : ui::wrap(t, width))
                if (ui::width(line) > width) fail("a wrapped line wider than asked", 0, width);
            break;
        }
        case 5:
            if (!open.empty()) open.back().putBytes(in.number(0, 5), in.number(0, 20), in.text());
            break;
        }
        checkCells();
    }
    while (!open.empty()) {
        open.pop_back();
        if (shownScreen() != under.back()) fail("a close that does not give back", 0, 0);
        under.pop_back();
    }
    return 0;
}
