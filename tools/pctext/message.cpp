// pctext message: the message prompt for shell scripts.
#include <cstdio>

#include "cli.hpp"
#include "pctext/codepage.hpp"
#include "pctext/console.hpp"
#include "pctext/cp437.hpp"
#include "pctext/pctext.hpp"

namespace pctext::cli {

namespace {

constexpr const char* messageHelp =
    "usage: pctext message TEXT [--colour C] [--headless --keys KEYS] [--adapter NAME]\n"
    "                      [--screenshot FILE] [--frames DIR]\n"
    "Shows TEXT (up to 75 characters) on the bottom rows, beeps and waits for Enter;\n"
    "exit status 0 after Enter.\n"
    "  --colour C   colour of the prompt: a number (79, 0x4F) or a name (white-on-red)\n"
    "examples:\n"
    "  pctext message 'Backup finished.'\n"
    "  pctext message 'Disk full' --colour yellow-on-red\n";

} // namespace

int messageMain(const Arguments& args, Options& options) {
    const std::vector<std::string> positionals =
        parseArguments("message", args, options, messageHelp);
    if (positionals.size() != 1)
        throw UsageError("message: give the TEXT to show, one argument (pctext message --help)");
    // MESSAGE is a routine: it shows the page's bytes.
    std::string shown =
        codepage::fromUtf8(codepage::screen(), positionals[0], static_cast<char>(cp437::standIn));
    startSession(options.session);
    console::locate(std::nullopt, std::nullopt, 0);
    MESSAGE(shown, options.colour.value_or(0x4F));
    finishSession(options.session);
    return exitOk;
}

} // namespace pctext::cli
