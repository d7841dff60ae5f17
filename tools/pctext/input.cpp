// pctext input: one field in a framed, shadowed window, for shell scripts.
#include <cstdio>
#include <fstream>

#include "cli.hpp"
#include "pctext/console.hpp"
#include "pctext/cp437.hpp"
#include "pctext/pctext.hpp"

namespace pctext::cli {

namespace {

using i16 = std::int16_t;

constexpr const char* inputHelp =
    "usage: pctext input [--max N] [--width N] [--allowed CHARS] [--masked] [--text INIT]\n"
    "                    [--exit-keys KEYS] [--exit-at-edges] [--row R --column C]\n"
    "                    [--colour C] [--field-colour C] [--title T]\n"
    "                    [--output FILE] [--key-output FILE]\n"
    "                    [--headless --keys KEYS] [--adapter NAME] [--screenshot FILE]\n"
    "                    [--frames DIR]\n"
    "Edits one line in a framed window. When the terminal has been given back, the text\n"
    "goes to standard output (or FILE) and the exit status tells the key that ended it:\n"
    "  0 Enter or Tab, 10+i the i-th key of --exit-keys, 2 bad options, 3 error stop.\n"
    "  --max N         at most N characters (1-255, default 40)\n"
    "  --width N       visible columns; the text scrolls when --max is larger (default 40)\n"
    "  --allowed CHARS the characters that may be typed (default: all)\n"
    "  --masked        show each character as a small square\n"
    "  --exit-keys K   comma-separated extended keys that also end the editing:\n"
    "                  Up Down PgUp PgDn F1..F12 Insert Delete Home End Left Right\n"
    "  --exit-at-edges Home, Left, Right and End end the editing at the text's edges\n"
    "  --row R --column C  top left corner of the window (default: centred)\n"
    "  --key-output F  write the ending key's name (Enter, Up, F10, ...) to F\n"
    "examples:\n"
    "  name=$(pctext input --title 'Your name' --max 30)\n"
    "  pin=$(pctext input --title PIN --max 4 --allowed 0123456789 --masked)\n"
    "  pctext input --exit-keys Up,Down --key-output key.txt > value.txt; echo $?\n";

std::vector<std::string> splitCommas(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t comma = s.find(',', start);
        const std::size_t end = comma == std::string::npos ? s.size() : comma;
        if (end > start) out.push_back(s.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path);
}

} // namespace

int inputMain(const std::vector<std::string>& args) {
    Session session;
    i16 maxLength = 40, width = 40;
    bool widthGiven = false;
    std::string allowed, text, title, output, keyOutput;
    std::vector<std::string> exitKeyNames;
    bool masked = false, edges = false;
    std::optional<i16> row, column;
    i16 colour = 0x1F, fieldColour = 0x70;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (++i == args.size()) throw UsageError(a + " needs a value");
            return args[i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(inputHelp, stdout);
            return 0;
        } else if (a == "--max") {
            maxLength = parseNumber(a, value(), 1, 255);
        } else if (a == "--width") {
            width = parseNumber(a, value(), 1, 74);
            widthGiven = true;
        } else if (a == "--allowed") {
            allowed = fromUtf8(value());
        } else if (a == "--masked") {
            masked = true;
        } else if (a == "--text") {
            text = fromUtf8(value());
        } else if (a == "--exit-keys") {
            exitKeyNames = splitCommas(value());
        } else if (a == "--exit-at-edges") {
            edges = true;
        } else if (a == "--row") {
            row = parseNumber(a, value(), 1, 21);
        } else if (a == "--column") {
            column = parseNumber(a, value(), 1, 74);
        } else if (a == "--colour" || a == "--color") {
            colour = parseColour(value());
        } else if (a == "--field-colour" || a == "--field-color") {
            fieldColour = parseColour(value());
        } else if (a == "--title") {
            title = fromUtf8(value());
        } else if (a == "--output") {
            output = value();
        } else if (a == "--key-output") {
            keyOutput = value();
        } else if (!takeSessionOption(session, args, i)) {
            throw UsageError("input: unexpected argument " + a + " (pctext input --help)");
        }
    }
    std::string exitKeys;
    for (const std::string& name : exitKeyNames) exitKeys += static_cast<char>(extendedScan(name));
    if (!widthGiven && maxLength < width) width = maxLength;
    const i16 shown = maxLength <= width ? maxLength : width;
    // The field, one blank on each side of it and the frame; the title fits on the top edge.
    const auto inner =
        static_cast<i16>(std::max<int>(shown + 2, static_cast<int>(title.size()) + 4));
    const auto windowWidth = static_cast<i16>(inner + 2);
    if (windowWidth > 78) throw UsageError("input: the window would be wider than the screen");
    const i16 top = row.value_or(10);
    const i16 left = column.value_or(static_cast<i16>((80 - windowWidth - 2) / 2 + 1));
    const auto bottom = static_cast<i16>(top + 4), right = static_cast<i16>(left + windowWidth - 1);
    if (right > 78) throw UsageError("input: --column puts the window past the screen's edge");
    if (static_cast<int>(text.size()) > maxLength)
        throw UsageError("input: --text is longer than --max");

    startSession(session);
    console::locate(std::nullopt, std::nullopt, 0);
    WINDOMGR(0, 1, top, left, bottom, right, colour, 2, 1);
    if (!title.empty())
        PUTTEXT(" " + title + " ", top,
                static_cast<i16>(left + (windowWidth - static_cast<int>(title.size()) - 2) / 2),
                colour);
    const auto fieldRow = static_cast<i16>(top + 2), fieldColumn = static_cast<i16>(left + 2);
    PUTTEXT(std::string(static_cast<std::size_t>(shown), ' '), fieldRow, fieldColumn, fieldColour);
    console::locate(fieldRow, fieldColumn, 1);
    std::string key;
    ALPHA(maxLength, width, key, text, exitKeys, fieldColour, allowed, edges ? 1 : 0,
          masked ? 1 : 0);
    console::locate(std::nullopt, std::nullopt, 0);
    finishSession(session);
    // Nothing of the text stays on the screen.
    WINDOMGR(0, 0, 0, 0, 0, 0, 0, 0, 0);
    releaseDisplay();

    int status = 0;
    if (key.size() == 2) {
        const std::size_t at = exitKeys.find(key[1]);
        status = at == std::string::npos ? 0 : 10 + static_cast<int>(at) + 1;
    }
    const std::string result = toUtf8Text(text);
    if (output.empty()) {
        std::fwrite(result.data(), 1, result.size(), stdout);
        std::fputc('\n', stdout);
    } else {
        writeFile(output, result);
    }
    if (!keyOutput.empty()) writeFile(keyOutput, keyName(key) + "\n");
    return status;
}

} // namespace pctext::cli
