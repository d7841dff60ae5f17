// Random byte streams through the input decoder, in random reads: it never crashes or hangs,
// every byte is decoded or dropped, and once nothing more is coming nothing is left waiting.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/terminal/decode.hpp"

using namespace pctext::terminal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool utf8 = data[0] & 1;
    std::vector<std::uint8_t> pending;
    bool paste = false;
    std::size_t at = 1;
    auto run = [&](bool final) {
        std::size_t used = 0;
        while (used < pending.size()) {
            const std::span<const std::uint8_t> rest(pending.data() + used, pending.size() - used);
            const Decoded d = decode(rest, DecodeOptions{utf8, final, paste});
            if (d.kind == Decoded::NeedMore) {
                if (final) std::abort(); // nothing more comes: everything must settle
                break;
            }
            if (d.length == 0 || d.length > rest.size()) std::abort();
            used += d.length;
            if (d.kind == Decoded::PasteStart) paste = true;
            if (d.kind == Decoded::PasteEnd) paste = false;
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(used));
    };
    // The input's first bytes choose the read sizes.
    while (at < size) {
        const std::size_t chunk = 1 + data[at] % 16;
        ++at;
        const std::size_t n = chunk < size - at ? chunk : size - at;
        pending.insert(pending.end(), data + at, data + at + n);
        at += n;
        run(false);
        if (pending.size() > 8192) std::abort(); // unfinished sequences are bounded
    }
    run(true);
    return pending.empty() ? 0 : (std::abort(), 0);
}
