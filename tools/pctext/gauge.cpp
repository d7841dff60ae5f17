// pctext gauge: a progress bar (ui::Gauge) fed from standard input, for shell scripts.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "cli.hpp"
#include "dialog.hpp"
#include "pctext/display.hpp"
#include "pctext/ui.hpp"

namespace pctext::cli {

namespace {

constexpr const char* gaugeHelp =
    "usage: pctext gauge TEXT HEIGHT WIDTH PERCENT [COMMON OPTIONS]\n"
    "Shows TEXT and a progress bar at PERCENT, then reads standard input until its end: a\n"
    "line with a whole number 0 to 100 moves the bar; lines between two lines of XXX replace\n"
    "the text (the first of them may be a new percentage). Exit status 0 at the end of input.\n"
    "A line of more than 65536 bytes, or a text of more, stops it (status 3); a NUL byte is an\n"
    "ordinary character (shown as the stand-in glyph, as invalid UTF-8 is).\n"
    "examples:\n"
    "  for i in 0 25 50 75 100; do echo $i; sleep 1; done | pctext gauge Copying... 0 0 0\n"
    "  printf 'XXX\\n50\\nHalf way\\nXXX\\n' | pctext gauge Working 0 0 0\n";

std::string trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// A percentage as whiptail reads it: a whole number, kept within 0-100; nullopt for other lines.
std::optional<int> percentOf(const std::string& line) {
    const std::string t = trimmed(line);
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789-") != std::string::npos ||
        t.find('-', 1) != std::string::npos || t == "-")
        return std::nullopt;
    return std::clamp(std::stoi(t), 0, 100);
}

// The gauge as the user now sees it: brought up to date at once in a terminal (nothing waits
// for a key here), noted for the screenshot and, headless, a frame of the recording.
void shown() {
    display::present();
    presentation();
}

// What one line of input, and one text between XXX lines, may hold: far more than a gauge shows
// (15 rows of 72), and a bound on what endless input without line breaks can take.
constexpr std::size_t lineLimit = 65536, textLimit = 65536;

// Reads a line of standard input without its line break; false at the end of input. A line
// longer than lineLimit stops the command.
bool readLine(std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n') {
        if (line.size() == lineLimit)
            throw std::runtime_error("gauge: a line of standard input is longer than " +
                                     std::to_string(lineLimit) + " bytes");
        line += static_cast<char>(c);
    }
    return c != EOF || !line.empty();
}

} // namespace

int gaugeMain(const Arguments& args, Options& options) {
    const Arguments positionals = parseArguments("gauge", args, options, gaugeHelp);
    const BoxArguments box = boxArguments("gauge", positionals, 4, "TEXT HEIGHT WIDTH PERCENT");
    if (box.rest.size() != 1)
        throw UsageError("gauge: give TEXT HEIGHT WIDTH PERCENT (pctext gauge --help)");
    const std::optional<int> start = percentOf(box.rest[0]);
    if (!start) throw UsageError("gauge: PERCENT is a whole number, not '" + box.rest[0] + "'");

    ui::GaugeOptions look{.title = options.title, .text = box.text, .percent = *start};
    // HEIGHT and WIDTH are the box's, as whiptail has them; 0 0 sizes it to the text.
    look.rows = box.height;
    look.columns = box.width;
    if (options.topLeft) look.top = look.left = 1;
    look.look = ui::MessageBox{}.look;
    look.look.colour = boxColour(options);
    // The done part apart from the rest (the message box's bar and field colours are one), in
    // whiptail's white on red.
    look.look.bar = 0x4F;
    startSession(options.session);
    drawBacktitle(options);
    ui::Gauge gauge(look);
    shown();
    // An update that changes nothing draws and shows nothing: a stream of the same percentage
    // costs little more than its reading.
    std::string line, shownText = box.text;
    while (readLine(line)) {
        if (trimmed(line) == "XXX") {
            // A block: a percentage first (if it is one), then the new text, up to XXX.
            std::string text;
            std::optional<int> percent;
            bool first = true;
            while (readLine(line) && trimmed(line) != "XXX") {
                if (first && percentOf(line)) {
                    percent = percentOf(line);
                } else {
                    if (!text.empty()) text += '\n';
                    text += textArgument(line);
                    if (text.size() > textLimit)
                        throw std::runtime_error("gauge: a text between XXX lines is longer than " +
                                                 std::to_string(textLimit) + " bytes");
                }
                first = false;
            }
            const bool changed = (percent && *percent != gauge.percent()) || text != shownText;
            if (percent) gauge.set(*percent);
            if (text != shownText) gauge.setText(text);
            shownText = std::move(text);
            if (!changed) continue;
        } else if (const std::optional<int> p = percentOf(line)) {
            if (*p == gauge.percent()) continue;
            gauge.set(*p);
        } else {
            continue; // whiptail ignores other lines
        }
        shown();
    }
    finishSession(options.session);
    gauge.close();
    releaseDisplay();
    return exitOk;
}

} // namespace pctext::cli
