// The pctext command: the demo and dialog subcommands for shell scripts.
#include <cstdio>

#include "cli.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "pctext/screenshot.hpp"

namespace {

constexpr const char* usage =
    "usage: pctext COMMAND [OPTIONS]\n"
    "  demo      the showcase: menu, form, cascaded windows, message prompt\n"
    "  message   show a message on the bottom rows and wait for Enter\n"
    "  input     edit one line of text in a framed window\n"
    "Every command also runs without a terminal, on the emulated PC:\n"
    "  --headless --keys 'Alice{Tab}5551234{Enter}'  [--adapter vga|cga|mda|...]\n"
    "  --screenshot FILE.png|.txt|.ans|.html  [--frames DIR]\n"
    "'pctext COMMAND --help' tells more.\n";

} // namespace

int main(int argc, char** argv) {
    using namespace pctext::cli;
    std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "demo") return demoMain(args);
        if (command == "message") return messageMain(args);
        if (command == "input") return inputMain(args);
        if (command == "--help" || command == "-h" || command == "help") {
            std::fputs(usage, stdout);
            return 0;
        }
        std::fputs(usage, stderr);
        return exitUsage;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "pctext: %s\n", e.what());
        return exitUsage;
    } catch (const pctext::emulator::KeyScriptExhausted&) {
        std::fprintf(stderr, "pctext: the key script ran out while the program waited for a key\n");
        return exitStop;
    } catch (const pctext::screenshot::Error& e) {
        std::fprintf(stderr, "pctext: %s\n", e.what());
        return exitStop;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pctext: %s\n", e.what());
        return 1;
    }
}
