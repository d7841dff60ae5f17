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
    "                    [--exit-keys KEYS] [--row R --column C] [--colour C]\n"
    "                    [--field-colour C] [--title T] [--output FILE] [--key-output FILE]\n"
    "                    [--headless --keys KEYS] [--adapter NAME] [--screenshot FILE]\n"
    "                    [--frames DIR]\n"
    "Edits one line in a framed window. When the terminal has been given back, the text\n"
    "goes to standard output (or FILE) and the exit status tells the key that ended it:\n"
    "  0 Enter or Tab, 10+i the i-th key of --exit-keys (11 for the first),\n"
    "  2 bad options, 3 error stop.\n"
    "  --max N          at most N characters (1-255, default 40)\n"
    "  --width N        visible columns; the text scrolls when --max is larger (default 40)\n"
    "  --allowed CHARS  the characters that may be typed (default: all)\n"
    "  --masked         show each character as a small square\n"
    "  --text INIT      the text to start with\n"
    "  --exit-keys KEYS keys without a character that also end the editing, as key names:\n"
    "                   {Up}{Down}{PgUp}{PgDn}{F1}..{F12}{Insert}{Delete}, and {Left}\n"
    "                   {Right}{Home}{End}, which end it at the matching edge of the text\n"
    "  --row R --column C  where the field's first cell stands (default: centred)\n"
    "  --colour C       colour of the window (default white-on-blue); --field-colour C\n"
    "                   that of the field (default black-on-grey)\n"
    "  --title T        a title in the window's top frame line\n"
    "  --key-output F   write the ending key's name ({Enter}, {Up}, {F10}, ...) to F\n"
    "examples:\n"
    "  name=$(pctext input --title 'Your name' --max 30)\n"
    "  pin=$(pctext input --title PIN --max 4 --allowed 0123456789 --masked)\n"
    "  pctext input --exit-keys '{Up}{Down}' --key-output key.txt > value.txt; echo $?\n";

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
    std::string exitKeys;
    bool masked = false;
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
            exitKeys = exitKeyScans(value());
        } else if (a == "--row") {
            row = parseNumber(a, value(), 1, 25);
        } else if (a == "--column") {
            column = parseNumber(a, value(), 1, 80);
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
    if (row.has_value() != column.has_value())
        throw UsageError("input: --row and --column go together");
    if (!widthGiven && maxLength < width) width = maxLength;
    const i16 shown = maxLength <= width ? maxLength : width;
    // The window: the frame, a blank row above and below the field and a blank column each side;
    // wide enough for the title on its top edge; the shadow two columns right and a row below.
    const auto inner =
        static_cast<i16>(std::max<int>(shown + 2, static_cast<int>(title.size()) + 4));
    const auto windowWidth = static_cast<i16>(inner + 2);
    const i16 fieldRow = row.value_or(12);
    const i16 fieldColumn = column.value_or(static_cast<i16>((80 - windowWidth - 2) / 2 + 3));
    const auto top = static_cast<i16>(fieldRow - 2), left = static_cast<i16>(fieldColumn - 2);
    const auto bottom = static_cast<i16>(top + 4), right = static_cast<i16>(left + windowWidth - 1);
    if (top < 1 || left < 1 || bottom > 24 || right > 78)
        throw UsageError("input: the window around the field does not fit on the 80 x 25 screen");
    if (static_cast<int>(text.size()) > maxLength)
        throw UsageError("input: --text is longer than --max");

    startSession(session);
    console::locate(std::nullopt, std::nullopt, 0);
    WINDOMGR(0, 1, top, left, bottom, right, colour, 2, 1);
    if (!title.empty())
        PUTTEXT(" " + title + " ", top,
                static_cast<i16>(left + (windowWidth - static_cast<int>(title.size()) - 2) / 2),
                colour);
    PUTTEXT(std::string(static_cast<std::size_t>(shown), ' '), fieldRow, fieldColumn, fieldColour);
    console::locate(fieldRow, fieldColumn, 1);
    std::string key;
    // Home, Left, Right and End, when listed, end the editing at the text's edges.
    ALPHA(maxLength, width, key, text, exitKeys, fieldColour, allowed, 1, masked ? 1 : 0);
    console::locate(std::nullopt, std::nullopt, 0);
    // Nothing of the text stays on the screen, in a screenshot of the final screen either.
    WINDOMGR(0, 0, 0, 0, 0, 0, 0, 0, 0);
    finishSession(session);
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
