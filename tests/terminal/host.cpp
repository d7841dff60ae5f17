// The example host of the terminal tests:
//   terminal_host [--ctrl-c-key] [--throw-on-stop | --stop-function] SCENARIO
// --throw-on-stop: a stop throws, and the host ends with status 42 after writing "stopped: " and
// the message on standard error; --stop-function: a stop function writes "function: " and the
// message there, and returns (so the default stop follows).
#include <cstdio>
#include <cstring>

#include "pctext/display.hpp"
#include "pctext/stop.hpp"
#include "scenario.hpp"

int main(int argc, char** argv) {
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--ctrl-c-key") == 0) {
        pctext::display::receiveCtrlC(true);
        ++i;
    }
    bool throwing = false;
    if (i < argc && std::strcmp(argv[i], "--throw-on-stop") == 0) {
        pctext::throwOnStop(true);
        throwing = true;
        ++i;
    } else if (i < argc && std::strcmp(argv[i], "--stop-function") == 0) {
        pctext::setStopFunction(
            [](const char* message) { std::fprintf(stderr, "function: %s\n", message); });
        ++i;
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: terminal_host [--ctrl-c-key] [--throw-on-stop | "
                             "--stop-function] form|wait|stop|...\n");
        return 2;
    }
    if (!throwing) return scenario::run(argv[i]);
    try {
        return scenario::run(argv[i]);
    } catch (const pctext::Stopped& s) {
        pctext::display::release();
        std::fprintf(stderr, "stopped: %s\n", s.what());
        return 42;
    }
}
