// The pctext command: the demo and dialog subcommands for shell scripts, in two forms of command
// line: "pctext menu TEXT ..." (results on standard output) and whiptail's "pctext --title T
// --menu TEXT ..." (results on standard error, as whiptail gives them).
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "cli.hpp"
#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"
#include "pctext/screenshot.hpp"

namespace {

using namespace pctext::cli;

constexpr const char* version = "pctext 0.1";

// One row serves both forms of command line: name is matched against the first argument,
// whiptailOption against all arguments, and run gets what remains along with fresh Options.
struct Command {
    const char* name;
    const char* whiptailOption; // its box option in whiptail's form, or nullptr
    const char* summary;
    int (*run)(const Arguments& args, Options& options);
};

// Drops the Options, which demoMain does not take, so that the demo fits the table's function
// type.
int demo(const Arguments& args, Options&) {
    return demoMain(args);
}

// The order matters twice: usage lists the commands in it, and runWhiptailForm takes the first row
// whose option occurs among the arguments.
constexpr Command commands[] = {
    {"msgbox", "--msgbox", "TEXT HEIGHT WIDTH: a message with OK", msgboxMain},
    {"yesno", "--yesno", "TEXT HEIGHT WIDTH: a question, Yes (0) or No (1)", yesnoMain},
    {"infobox", "--infobox", "TEXT HEIGHT WIDTH: a message left on the screen, no wait",
     infoboxMain},
    {"input", "--inputbox", "[TEXT HEIGHT WIDTH [INIT]]: edit one line of text", inputMain},
    {"password", "--passwordbox", "[TEXT HEIGHT WIDTH [INIT]]: a masked entry", passwordMain},
    {"menu", "--menu", "TEXT HEIGHT WIDTH MENU-HEIGHT [TAG ITEM]...: choose one", menuMain},
    {"checklist", "--checklist", "TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]...: mark some",
     checklistMain},
    {"radiolist", "--radiolist", "TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]...: mark one",
     radiolistMain},
    {"gauge", "--gauge", "TEXT HEIGHT WIDTH PERCENT: progress read from standard input", gaugeMain},
    {"textbox", "--textbox", "FILE HEIGHT WIDTH: a file to scroll through", textboxMain},
    {"form", "--form", "TEXT HEIGHT WIDTH FORM-HEIGHT [LABEL INIT]...: several fields", formMain},
    {"message", nullptr, "TEXT: a message on the bottom rows; waits for Enter", messageMain},
    {"demo", nullptr, "the showcase: menu, form, cascaded windows, message prompt", demo},
};

std::string usage() {
    std::string u = "usage: pctext COMMAND [OPTIONS] [ARGUMENTS]\n"
                    "       pctext [OPTIONS] --BOX ARGUMENTS   (whiptail's form: --msgbox, "
                    "--menu, ...)\n";
    for (const Command& c : commands) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-10s %s\n", c.name, c.summary);
        u += line;
    }
    u += "Common options: --title T --backtitle T --ok-button T --cancel-button T --yes-button T\n"
         "  --no-button T --defaultno --default-item TAG --nocancel --scrolltext\n"
         "  --separate-output --output FILE --output-fd N --colour C --codepage N --version\n"
         "Results go to standard output, each ending with a newline (whiptail's form: to\n"
         "standard error or --output-fd N, as whiptail writes them, with no newline after a\n"
         "single value). Exit status: 0 OK/Yes, 1 Cancel/No, 255 Escape,\n"
         "10+i the i-th --exit-keys key, 2 bad options or no terminal, 3 error stop or a\n"
         "result that cannot be written, 4 a masked entry withheld from a terminal.\n"
         "Every command also runs without a terminal, on the emulated PC:\n"
         "  --headless --keys 'Alice{Tab}5551234{Enter}'  [--adapter vga|cga|mda|...]\n"
         "  --screenshot FILE.png|.txt|.ans|.html  [--frames DIR]  [--record FILE.cast|.gif]\n"
         "'pctext COMMAND --help' tells more; 'man pctext' tells all.\n";
    return u;
}

// whiptail's form: the options, the box option anywhere among them, then its arguments.
int runWhiptailForm(const Arguments& args) {
    for (const Command& c : commands) {
        if (c.whiptailOption == nullptr) continue;
        const auto box = std::find(args.begin(), args.end(), c.whiptailOption);
        if (box == args.end()) continue;
        Arguments rest(args.begin(), box);
        rest.insert(rest.end(), box + 1, args.end());
        Options options;
        options.whiptailForm = true;
        options.toStandardError = true;
        return c.run(rest, options);
    }
    if (std::find(args.begin(), args.end(), "--version") != args.end() ||
        std::find(args.begin(), args.end(), "-v") != args.end()) {
        std::puts(version);
        return exitOk;
    }
    if (std::find(args.begin(), args.end(), "--help") != args.end() ||
        std::find(args.begin(), args.end(), "-h") != args.end()) {
        std::fputs(usage().c_str(), stdout);
        return exitOk;
    }
    Options options; // an unknown option is named before the missing box
    parseArguments("", args, options, nullptr);
    throw UsageError("no box option (--msgbox, --yesno, --menu, ...) and no command; "
                     "pctext --help lists them");
}

int run(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    chooseCodePage(Arguments(argv + 1, argv + argc));
    if (first == "--help" || first == "-h" || first == "help") {
        std::fputs(usage().c_str(), stdout);
        return exitOk;
    }
    if (first == "--version" || first == "-v") {
        std::puts(version);
        return exitOk;
    }
    if (first.starts_with("-")) return runWhiptailForm(Arguments(argv + 1, argv + argc));
    for (const Command& c : commands) {
        if (first != c.name) continue;
        Options options;
        return c.run(Arguments(argv + 2, argv + argc), options);
    }
    if (argc < 2) {
        std::fputs(usage().c_str(), stderr);
        return exitUsage;
    }
    // One line naming it: the whole usage would push the mistake off the screen.
    throw UsageError("unknown command " + first + " (pctext --help lists the commands)");
}

} // namespace

int main(int argc, char** argv) {
    // A reader that has gone makes a result's write fail (EPIPE) rather than end the command
    // silently: the failed write gives its message and status 3.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return run(argc, argv);
    } catch (const HelpShown&) {
        return exitOk;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "pctext: %s\n", escapedForMessage(e.what()).c_str());
        return exitUsage;
    } catch (const pctext::emulator::KeyScriptExhausted&) {
        // The screenshot and the recording still show what the user last saw.
        try {
            finishActiveSession();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "pctext: %s\n", escapedForMessage(e.what()).c_str());
        }
        std::fprintf(stderr, "pctext: the key script ran out while the program waited for a key\n");
        return exitStop;
    } catch (const std::exception& e) {
        // Files that cannot be written (WriteError, screenshot::Error) and anything unforeseen.
        releaseDisplay();
        std::fprintf(stderr, "pctext: %s\n", escapedForMessage(e.what()).c_str());
        return exitStop;
    }
}
