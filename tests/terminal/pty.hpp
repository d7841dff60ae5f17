// A child process in an 80 x 25 pseudo-terminal, answering the terminal queries as a terminal
// would, for the tests of giving the terminal back.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace ptytest {

struct Child {
    pid_t pid = -1;
    int master = -1;
    std::string output;
    termios before{}; // the terminal's modes before the child ran

    Child() = default;
    Child(Child&& o) noexcept
        : pid(o.pid), master(o.master), output(std::move(o.output)), before(o.before) {
        o.pid = -1;
        o.master = -1;
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Reads what the child writes for up to `seconds`, or until `until` holds.
    bool pump(double seconds, const std::function<bool()>& until = {});
    void send(const std::string& bytes);
    termios modes() const;
    // Waits for the child to end (or stop, with `stopped`); the wait status.
    int wait(double seconds, bool stopped = false);
    ~Child();
};

// Starts `argv` with TERM=xterm-256color and a UTF-8 locale.
Child spawn(const std::vector<std::string>& argv);

bool sameModes(const termios& a, const termios& b);

} // namespace ptytest
