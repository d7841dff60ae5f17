// pctext textbox: a file scrolled in a window (ui::TextView), for shell scripts.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli.hpp"
#include "dialog.hpp"
#include "pctext/ui.hpp"

namespace pctext::cli {

namespace {

// Parses the command line, reads the whole file into memory, then runs a ui::TextView between
// startSession and finishSession. The checks on the arguments and the file come before
// startSession, so their UsageError is thrown while no session is open. The key that ended the
// view decides the exit status.
constexpr const char* textboxHelp =
    "usage: pctext textbox FILE HEIGHT WIDTH [COMMON OPTIONS]\n"
    "Shows FILE (UTF-8 text) in a box above an OK button: Up, Down, PgUp, PgDn, Home and End\n"
    "scroll it, long lines are wrapped. Enter closes it (status 0), Escape too (status 255);\n"
    "Tab goes to the button (--ok-button names it). A file of more\n"
    "than 32 MiB is refused (status 2); a NUL byte shows as the stand-in glyph,\n"
    "as invalid UTF-8 does.\n"
    "examples:\n"
    "  pctext textbox /etc/motd 0 0\n"
    "  pctext --title Licence --textbox COPYING 20 70\n";

} // namespace

int textboxMain(const Arguments& args, Options& options) {
    const Arguments positionals = parseArguments("textbox", args, options, textboxHelp);
    const BoxArguments box = boxArguments("textbox", positionals, 3, "FILE HEIGHT WIDTH");
    if (!box.rest.empty()) throw UsageError("textbox: give FILE HEIGHT WIDTH, nothing more");
    const std::string& path = positionals[0];
    const std::optional<std::string> contents = ui::TextView::readFile(path);
    // errno is still what readFile left, so no call that may change it can come between. The shift
    // turns bytes into MiB: 33554432 >> 20 is 32.
    if (!contents && errno == EFBIG)
        throw UsageError("textbox: " + path + " is larger than " +
                         std::to_string(ui::TextView::readLimit >> 20) + " MiB, the most it shows");
    if (!contents) throw UsageError("textbox: cannot read " + path + ": " + std::strerror(errno));

    // As whiptail's: an OK button below the text (Enter in the text presses it too).
    ui::TextView view{.text = *contents,
                      .title = options.title,
                      .buttons = {options.okButton.value_or("OK")}};
    // A size of 0 asks for the default: "0 0" passes 24 rows and 78 columns to boxRect.
    view.rect = boxRect(options, box.height > 0 ? box.height : 24, box.width > 0 ? box.width : 78);
    view.look = ui::MessageBox{}.look;
    // Set after the line above, which replaces the whole look, colour included.
    view.look.colour = boxColour(options);
    startSession(options.session);
    drawBacktitle(options);
    const Key ended = view.run();
    finishSession(options.session);
    releaseDisplay();
    return ended == Key::Escape ? exitEscape : exitOk;
}

} // namespace pctext::cli
