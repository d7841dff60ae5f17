// pctext demo: the showcase (library pctext_demo) with the command's session options.
#include <cstdio>
#include <string>

#include "cli.hpp"
#include "demo.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"

namespace pctext::cli {

namespace {

void finish(const Session& session) {
    finishSession(session);
    // A headless run without a screenshot shows its last screen as text.
    if (session.headless && session.screenshot.empty())
        std::fputs(lastScreenText().c_str(), stdout);
}

} // namespace

int demoMain(const std::vector<std::string>& args) {
    Session session;
    session.asWhiptail = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(
                "usage: pctext demo [--headless --keys KEYS] [--adapter NAME]\n"
                "                   [--screenshot FILE] [--frames DIR]\n"
                "The showcase: a menu, a data-entry form, cascaded windows and the\n"
                "message prompt.\n"
                "example: pctext demo --headless --keys '1Alice{Tab}5551234{F10}{Enter}{Esc}'"
                " --screenshot demo.png\n",
                stdout);
            return 0;
        }
        if (!takeSessionOption(session, args, i))
            throw UsageError("demo: unknown option " + args[i] + " (pctext demo --help)");
    }
    // Headless with no keys of its own: a short built-in tour, which ends where its keys do.
    const bool tour = session.headless && session.keys.empty();
    if (tour) session.keys = "1Ada Lovelace{Tab}5551815{Tab}1234{Tab}The first programmer{F10}";
    startSession(session);

    // A headless run whose key script runs out ends there: its screen is still written.
    try {
        demo::run();
    } catch (const emulator::KeyScriptExhausted&) {
        finish(session);
        if (tour) return 0;
        throw;
    }
    finish(session);
    return 0;
}
} // namespace pctext::cli
