// Wiping a masked entry's copies: strings, and the stack its calls used.
#include <algorithm>
#include <alloca.h>
#include <cstring>
#include <string>

#include "platform/platform.hpp"

namespace pctext::platform {

void wipe(std::string& secret) {
    secret.resize(secret.capacity());
    ::explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

namespace detail {
constinit thread_local const char* deepestKeyRead = nullptr;
} // namespace detail

[[gnu::noinline]] void wipeStackBelow() {
#ifndef __EMSCRIPTEN__ // a page's memory is never written out, and its small stack has no room
    const char* deepest = detail::deepestKeyRead;
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    if (deepest == nullptr || deepest >= here) return;
    // The key read's own callees lay below its frame; a bound, should the note be far off.
    constexpr std::size_t below = 1024, most = 256 * 1024;
    const std::size_t depth = std::min(static_cast<std::size_t>(here - deepest) + below, most);
    // An array of that size lies right below this frame; the call that clears it, below that.
    auto* area = static_cast<char*>(alloca(depth));
    ::explicit_bzero(area, depth);
#endif
}

} // namespace pctext::platform
