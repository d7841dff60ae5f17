// pctext message: the message prompt for shell scripts.
#include <cstdio>

#include "cli.hpp"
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

int messageMain(const std::vector<std::string>& args) {
    Session session;
    std::optional<std::string> text;
    std::int16_t colour = 0x4F;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(messageHelp, stdout);
            return 0;
        }
        if (a == "--colour" || a == "--color") {
            if (++i == args.size()) throw UsageError(a + " needs a colour");
            colour = parseColour(args[i]);
        } else if (takeSessionOption(session, args, i)) {
        } else if (!a.starts_with("--") && !text) {
            text = a;
        } else {
            throw UsageError("message: unexpected argument " + a);
        }
    }
    if (!text) throw UsageError("message: give the TEXT to show (pctext message --help)");
    std::string shown = fromUtf8(*text);
    startSession(session);
    console::locate(std::nullopt, std::nullopt, 0);
    MESSAGE(shown, colour);
    finishSession(session);
    return 0;
}

} // namespace pctext::cli
