// Terminal input into the BIOS keyboard buffer. Nothing here spins: a key wait sleeps in the
// terminal's read, a timed wait in a poll on the terminal and the wake-up pipe.
#include "platform/terminal/decode.hpp"
#include "platform/terminal/terminal.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace pctext::terminal {

void terminalGone() {
    giveBack();
    state.gone = true;
    // At exit no host is left to take over.
    if (state.finished || state.exiting)
        platform::defaultStop(goneMessage, platform::Ending::HangUp);
    platform::stop(goneMessage, platform::Ending::HangUp);
}

namespace {

// The pending bytes' free room for a read: at least `least` bytes, grown by hand so that the
// storage left behind is overwritten first.
std::span<std::uint8_t> room(std::size_t least) {
    State::Pending& p = state.pending;
    if (p.capacity - p.size < least) {
        const std::size_t capacity = std::max(2 * p.capacity, p.size + 4096);
        std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[capacity]);
        if (p.size != 0) {
            std::memcpy(grown.get(), p.bytes.get(), p.size);
            ::explicit_bzero(p.bytes.get(), p.size);
        }
        p.bytes = std::move(grown);
        p.capacity = capacity;
    }
    return {p.bytes.get() + p.size, std::min<std::size_t>(p.capacity - p.size, 4096)};
}

// A read of `n` bytes into the room has come.
void took(ssize_t n) {
    state.pending.size += static_cast<std::size_t>(n);
    state.lastByte = -1; // timed by decodePending, only if they leave a sequence unfinished
}

// Reads whatever the terminal has delivered, without waiting (the descriptor that does not
// block). With the terminal's modes asking for at least one byte, a read of nothing is its end
// (it hung up), as is a read error.
void readAvailable() {
    for (;;) {
        const std::span<std::uint8_t> into = room(256);
        const ssize_t n = ::read(state.peekFd, into.data(), into.size());
        ++state.counters.reads;
        if (n > 0) {
            took(n);
            if (static_cast<std::size_t>(n) < into.size()) return;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            terminalGone();
        }
    }
}

// Sleeps in the terminal's read itself until bytes come: a key costs this one system call. A
// resize or a resume ends the read at once (see wakeRead in tty.cpp); false then, and the caller
// repaints.
bool blockingRead() {
    const std::span<std::uint8_t> into = room(256);
    state.inRead = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    // A signal from here on makes the read return at once; one that came before has set these.
    const bool skipped = state.resized || state.retake;
    const ssize_t n = skipped ? 0 : ::read(state.fd, into.data(), into.size());
    std::atomic_signal_fence(std::memory_order_seq_cst);
    state.inRead = 0;
    if (skipped) return false;
    ++state.counters.reads;
    if (state.readWoken) {
        state.readWoken = 0;
        applyModes(); // at least one byte per read again
        drainWake();
        if (n > 0) took(n);
        return n > 0;
    }
    if (n > 0) {
        took(n);
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false; // another signal's handler
    terminalGone();
}

// Decodes the pending bytes into keys; with `final` an unfinished sequence is settled too.
void decodePending(bool final) {
    std::size_t at = 0;
    platform::Machine& m = platform::machine();
    State::Pending& p = state.pending;
    while (at < p.size) {
        const std::span<const std::uint8_t> rest(p.bytes.get() + at, p.size - at);
        const Decoded d =
            decode(rest, DecodeOptions{state.description.caps.utf8, final, state.inPaste, m.page});
        if (d.kind == Decoded::NeedMore) break;
        at += d.length;
        switch (d.kind) {
        case Decoded::Key:
            // No key acts on a screen that the user cannot see; typed keys are held back as the
            // buffer would keep them, 15 at most.
            if (showsScreen(state.image))
                platform::arrive(d.key, state.inPaste ? m.pastes : 0);
            else if (state.inPaste || state.held.size() < platform::typedKeyLimit)
                state.held.push_back({d.key, state.inPaste ? m.pastes : 0});
            break;
        case Decoded::PasteStart:
            state.inPaste = true;
            ++m.pastes;
            break;
        case Decoded::PasteEnd:
            state.inPaste = false;
            break;
        case Decoded::ModeReport:
            // DECRQM: 1 set, 2 reset (3 and 4 permanently so): the terminal knows the mode.
            if (d.mode == 2026 && (d.value == 1 || d.value == 2) && state.queryOpen)
                state.description.caps.sync = true;
            break;
        case Decoded::CursorReport:
            // The repeat probe wrote a character and repeated it once from row 3, column 1.
            if (d.mode == repeatProbeRow && state.queryOpen)
                state.description.caps.rep = d.value == 3;
            break;
        case Decoded::DeviceAttributes:
            if (state.queryOpen) state.queryAnswered = true;
            break;
        default:
            break;
        }
    }
    // The rest to the front; the bytes decoded, and the copies the move leaves, overwritten (a
    // plain memset: the storage lives on, so the stores stay).
    if (at != 0) {
        const std::size_t left = p.size - at;
        if (left != 0) std::memmove(p.bytes.get(), p.bytes.get() + at, left);
        std::memset(p.bytes.get() + left, 0, at);
        p.size = left;
    }
    // A key whose bytes are all in costs no clock read.
    if (!p.empty() && state.lastByte < 0) state.lastByte = now();
}

// Waits for the terminal (and the wake-up pipe) for at most `seconds` (< 0: for ever).
// Returns true when the terminal has bytes.
bool waitInput(double seconds) {
    pollfd p[2] = {{state.fd, POLLIN, 0}, {state.wake[0], POLLIN, 0}};
    timespec t{};
    if (seconds >= 0) {
        t.tv_sec = static_cast<time_t>(seconds);
        t.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    }
    const int n = ppoll(p, state.wake[0] >= 0 ? 2 : 1, seconds >= 0 ? &t : nullptr, nullptr);
    ++state.counters.polls;
    if (n <= 0) return false;
    if (p[1].revents & POLLIN) {
        drainWake();
        present(); // a resize or a resume: repaint now, not at the next key
    }
    if (p[0].revents & POLLIN) return true;
    if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) terminalGone();
    return false;
}

// Decodes what has been read into keys. A key whose bytes have begun to arrive has arrived:
// settle it within the Escape delay, so that nothing is left half-read (GETKEY's emptying drops a
// lone Escape too).
void settlePending() {
    decodePending(false);
    while (!state.pending.empty()) {
        const double left = state.lastByte + state.escapeDelay - now();
        if (left <= 0) {
            decodePending(true);
            break;
        }
        if (waitInput(left)) readAvailable();
        decodePending(false);
    }
}

// A key wait tells the host of a resize once the screen shows at the new size (display::onResize),
// outside any presentation: the host draws, and that is shown at once.
void tellResize() {
    if (!state.resizeToTell) return;
    state.resizeToTell = false;
    if (!state.resizeObserver) return;
    const std::function<void(display::Size)> observer = state.resizeObserver; // may replace itself
    observer(display::Size{state.image.terminalRows, state.image.terminalColumns});
    present();
}

} // namespace

void takeArrived() {
    if (state.fd < 0) return;
    readAvailable();
    decodePending(false);
}

void pollKeys() {
    ensureTaken();
    // Keys already in the buffer come first; the terminal is read once they are taken (the
    // emptying of GETKEY goes on until a read finds nothing).
    if (state.fd < 0 || !platform::machine().biosBuffer.empty()) return;
    readAvailable();
    settlePending();
}

void waitForKey() {
    platform::Machine& m = platform::machine();
    // The caller has just found the buffer empty: sleep first, in the read.
    while (m.biosBuffer.empty() && state.fd >= 0) {
        if (state.resized || state.retake) {
            present(); // a resize or a resume: repaint now, not at the next key
            continue;
        }
        tellResize();
        if (blockingRead()) settlePending();
    }
    state.drawingSince = now();
}

bool waitForKeyFor(std::uint32_t milliseconds) {
    platform::Machine& m = platform::machine();
    // A poll on the terminal until a key is decoded or the time is up: no busy waiting.
    const double until = now() + milliseconds / 1000.0;
    while (m.biosBuffer.empty() && state.fd >= 0) {
        tellResize();
        const double left = until - now();
        if (left <= 0) break;
        if (waitInput(left)) {
            readAvailable();
            settlePending();
        }
    }
    state.drawingSince = now();
    return !m.biosBuffer.empty();
}

void awaitAnswers(double seconds) {
    if (state.fd < 0) return;
    const double until = now() + seconds;
    while (!state.queryAnswered) {
        const double left = until - now();
        if (left <= 0) break;
        if (waitInput(left)) readAvailable();
        decodePending(true);
    }
}

} // namespace pctext::terminal
