// The command line of the dialogs: whiptail's common options, the session options, positionals.
#include <algorithm>
#include <cstdio>

#include "cli.hpp"

namespace pctext::cli {

namespace {

// whiptail options that change nothing here, taken so that its scripts run unchanged:
// the terminal is always given back clean (--clear), the buttons have one look (--fb).
constexpr const char* acceptedFlags[] = {"--clear", "--fb", "--fullbuttons"};

} // namespace

std::vector<std::string> parseArguments(const std::string& command,
                                        const std::vector<std::string>& args, Options& options,
                                        const char* help, const std::vector<OwnOption>& own) {
    std::vector<std::string> positionals;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && help != nullptr && (a == "--help" || a == "-h")) {
            std::fputs(help, stdout);
            throw HelpShown{};
        }
        if (optionsEnded || !a.starts_with("--") || a == "--") {
            if (a == "--" && !optionsEnded) {
                optionsEnded = true;
                continue;
            }
            positionals.push_back(a);
            continue;
        }
        auto value = [&]() -> const std::string& {
            if (i + 1 == args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        bool taken = false;
        for (const OwnOption& o : own) {
            if (a != o.name) continue;
            o.take(o.takesValue ? value() : std::string());
            taken = true;
            break;
        }
        if (taken || takeSessionOption(options.session, args, i)) continue;
        if (a == "--title") {
            options.title = textArgument(value());
        } else if (a == "--backtitle") {
            options.backtitle = textArgument(value());
        } else if (a == "--ok-button") {
            options.okButton = value();
        } else if (a == "--cancel-button") {
            options.cancelButton = value();
        } else if (a == "--yes-button") {
            options.yesButton = value();
        } else if (a == "--no-button") {
            options.noButton = value();
        } else if (a == "--defaultno") {
            options.defaultNo = true;
        } else if (a == "--default-item") {
            options.defaultItem = value(); // compared with the tags as they came
        } else if (a == "--nocancel") {
            options.noCancel = true;
        } else if (a == "--scrolltext") {
            options.scrollText = true;
        } else if (a == "--topleft") {
            options.topLeft = options.session.topLeft = true;
        } else if (a == "--separate-output") {
            options.separateOutput = true;
        } else if (a == "--output-fd") {
            options.outputFd = parseNumber(a, value(), 0, 9999);
        } else if (a == "--output") {
            options.output = value();
        } else if (a == "--codepage") {
            value(); // chosen before the arguments were read (chooseCodePage)
        } else if (a == "--colour" || a == "--color") {
            options.colour = parseColour(value());
        } else if (std::find(std::begin(acceptedFlags), std::end(acceptedFlags), a) !=
                   std::end(acceptedFlags)) {
        } else {
            // One line naming it: the usage is a --help away.
            throw UsageError(command.empty() ? "unknown option " + a + " (pctext --help)"
                                             : command + ": unknown option " + a + " (pctext " +
                                                   command + " --help)");
        }
    }
    if (!options.output.empty() && options.outputFd)
        throw UsageError(command + ": --output and --output-fd exclude each other");
    return positionals;
}

} // namespace pctext::cli
