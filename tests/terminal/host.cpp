// The example host of the terminal tests: terminal_host [--ctrl-c-key] SCENARIO
#include <cstdio>
#include <cstring>

#include "pctext/display.hpp"
#include "scenario.hpp"

int main(int argc, char** argv) {
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--ctrl-c-key") == 0) {
        pctext::display::receiveCtrlC(true);
        ++i;
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: terminal_host [--ctrl-c-key] form|wait|stop\n");
        return 2;
    }
    return scenario::run(argv[i]);
}
