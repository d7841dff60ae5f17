// The one write loop: everything of one presentation leaves in one write().
#include "platform/terminal/terminal.hpp"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace pctext::terminal {

void flush() {
    if (state.out.empty()) return;
    if (state.fd < 0 || state.gone) {
        state.out.clear();
        return;
    }
    // A signal that gives the terminal back must not cut a sequence in half: its handler only
    // notes it while the write runs (cheaper than masking it with two more system calls).
    if (state.outputTap) state.outputTap(state.out);
    state.writing = 1;
    const char* p = state.out.data();
    std::size_t left = state.out.size();
    while (left > 0) {
        const ssize_t n = ::write(state.fd, p, left);
        if (n > 0) {
            p += n;
            left -= static_cast<std::size_t>(n);
            ++state.counters.writes;
            state.counters.bytes += static_cast<std::uint64_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd w{state.fd, POLLOUT, 0};
            poll(&w, 1, -1);
        } else {
            // A hung-up terminal: a host that only draws (and never reads) ends here too.
            pollfd h{state.fd, 0, 0};
            if (poll(&h, 1, 0) > 0 && (h.revents & POLLHUP)) {
                state.writing = 0;
                state.out.clear();
                terminalGone();
            }
            break; // it will not take more: nothing more can be shown
        }
    }
    state.entering = 0;
    state.writing = 0;
    state.out.clear();
    raiseDeferred();
}

} // namespace pctext::terminal
