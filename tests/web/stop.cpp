// Browser test host: waits for a key, then ends the way the key says: q returns from main, e
// makes an error stop (a bad cursor row), x throws an exception that nothing catches, t sounds a
// console tone of 440 Hz for 9 ticks first and waits for the next key, w waits at most 300 ms
// for a key and prints whether one came, k waits 18 clock ticks and prints "waited".
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "pctext/console.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"

int main() {
    using namespace pctext;
    console::locate(std::nullopt, std::nullopt, 0); // nothing blinks while it waits
    PUTTEXT("Ready: q ends, e stops, x throws, t sounds.", 1, 1, 0x1E);
    for (;;) {
        const std::int16_t key = GETKEY();
        if (key == 'q') return 0;
        if (key == 'e') console::locate(99, 1, 0);
        if (key == 'x') throw std::runtime_error("nobody catches this");
        if (key == 'k') {
            TICKWAIT(18);
            std::puts("waited");
            std::fflush(stdout);
        }
        if (key == 'w') {
            const bool got = ui::waitKey(std::chrono::milliseconds(300)).has_value();
            std::printf("timed wait: %s\n", got ? "a key" : "no key");
            std::fflush(stdout);
        }
        if (key == 't') {
            console::sound(440, 9);
            PUTTEXT("Sounded.", 2, 1, 0x1E);
        }
    }
}
