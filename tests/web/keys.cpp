// Browser test host: shows and prints every key it reads ("key N" on standard output, N as
// GETKEY gives it). It reads with ui::readKey, which keeps keys typed ahead, so that each key of a
// paste is seen.
#include <cstdio>
#include <string>

#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"

int main() {
    using namespace pctext;
    PUTTEXT("Keys: each one is printed.", 1, 1, 0x1F);
    for (int row = 2;; row = row % 24 + 2) {
        const std::int16_t key = ui::readKey().getkeyCode();
        std::printf("key %d\n", key);
        std::fflush(stdout);
        PUTTEXT("key " + std::to_string(key) + "      ", static_cast<std::int16_t>(row), 1, 0x07);
    }
}
