// Browser test host: shows and prints every key GETKEY gives ("key N" on standard output).
#include <cstdio>
#include <string>

#include "pctext/pctext.hpp"

int main() {
    using namespace pctext;
    PUTTEXT("Keys: each one is printed.", 1, 1, 0x1F);
    for (int row = 2;; row = row % 24 + 2) {
        const std::int16_t key = GETKEY();
        std::printf("key %d\n", key);
        std::fflush(stdout);
        PUTTEXT("key " + std::to_string(key) + "      ", static_cast<std::int16_t>(row), 1, 0x07);
    }
}
