#include "scenario.hpp"

#include <cstdint>

#include "console/console.hpp"
#include "pctext/pctext.hpp"

namespace scenario {

namespace {

using namespace pctext;

void desktop() {
    for (std::int16_t row = 1; row <= 25; ++row)
        PUTTEXT(std::string(80, static_cast<char>(row % 2 ? '\xB1' : 'A' + row)), row, 1,
                static_cast<std::int16_t>(row % 2 ? 0x17 : 0x1E));
    PUTTEXT(" pctext \x01 \xDB\xB2\xB0 ", 1, 30, 0x70);
    PUTTEXT("dark grey", 3, 2, 0x08);
    PUTTEXT("brown", 3, 14, 0x06);
    PUTTEXT("blink", 3, 22, 0x9E);
    PUTTEXT("\x82t\x82 \x9C \xE0\xE1\xE2 \xF8 \xFB", 3, 30, 0x4F);
}

std::int16_t frame = 2;

void window() {
    WINDOMGR(1, 1, 8, 20, 15, 60, 0x1F, frame, 1);
    PUTTEXT("Name:", 10, 23, 0x1E);
    PUTTEXT("waiting for keys", 12, 23, 0x1F);
}

} // namespace

int run(const std::string& name) {
    if (name == "form") {
        desktop();
        window();
        console::locate(10, 30, 1);
        std::string key, text;
        ALPHA(20, 20, key, text, "", 0x70, "", 0, 0);
        MESSAGE("Thank you, " + text, 0x4F);
        WINDOMGR(1, 0, 8, 20, 15, 60, 0x1F, frame, 1);
        while (GETKEY() != 'q') {
        }
        return 0;
    }
    if (name == "wait") {
        desktop();
        window();
        for (;;) {
            const std::int16_t k = GETKEY();
            if (k == 'q') return 0;
            if (k == 3) return 33;
        }
    }
    if (name == "stop") {
        desktop();
        console::locate(99, 1, 1);
        return 0;
    }
    return 2;
}

} // namespace scenario
