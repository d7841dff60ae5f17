// The showcase as a host of its own: no options, no screenshots.
#include "demo.hpp"

int main() {
    pctext::demo::run();
}
