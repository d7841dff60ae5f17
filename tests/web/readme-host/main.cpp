// A host of its own, built by the README's recipe (tests/web/host.test.mjs): C++20 in its own code,
// an exception of its own thrown and caught, and every key printed ("key N").
#include <compare>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "pctext/pctext.hpp"

namespace {
struct Version {
    int major, minor;
    auto operator<=>(const Version&) const = default;
};
} // namespace

int main() {
    using namespace pctext;
    std::string said = "nothing caught";
    try {
        throw std::runtime_error("caught by the host");
    } catch (const std::exception& e) {
        said = e.what();
    }
    PUTTEXT(said, 1, 1, 0x1F);
    PUTTEXT(Version{1, 2} > Version{1, 1} ? "compared" : "not compared", 2, 1, 0x07);
    for (;;) {
        const std::int16_t key = GETKEY();
        std::printf("key %d\n", key);
        std::fflush(stdout);
    }
}
