// pctext input: one field in a framed, shadowed window, for shell scripts.
#include <cstdio>
#include <fstream>

#include "cli.hpp"
#include "dialog.hpp"
#include "pctext/console.hpp"
#include "pctext/cp437.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"

namespace pctext::cli {

namespace {

using i16 = std::int16_t;

constexpr const char* inputHelp =
    "usage: pctext input [TEXT HEIGHT WIDTH [INIT]] [--max N] [--width N] [--allowed CHARS]\n"
    "                    [--masked] [--text INIT] [--exit-keys KEYS] [--row R --column C]\n"
    "                    [--field-colour C] [--key-output FILE] [COMMON OPTIONS]\n"
    "Edits one line in a framed window, with TEXT above it if given. When the terminal has\n"
    "been given back, the text goes to standard output (or --output FILE, --output-fd N)\n"
    "with a newline, and the exit status tells the key that ended it:\n"
    "  0 Enter or Tab, 255 Escape, 10+i the i-th key of --exit-keys (11 for the first),\n"
    "  2 bad options, 3 error stop or a result that cannot be written,\n"
    "  4 a masked entry withheld because its output is a terminal.\n"
    "  --max N          at most N characters (1-255, default 40; 255 with TEXT)\n"
    "  --width N        visible columns; the text scrolls when --max is larger (default 40)\n"
    "  --allowed CHARS  the characters that may be typed (default: every printable ASCII\n"
    "                   character, codes 32-126; the field takes no others)\n"
    "  --masked         show each character as a small square (see pctext password)\n"
    "  --text INIT      the text to start with\n"
    "  --escape-clears  Escape empties the field and editing goes on (the field editor's\n"
    "                   own meaning) instead of cancelling\n"
    "  --exit-keys KEYS keys without a character that also end the editing, as key names:\n"
    "                   {Up}{Down}{PgUp}{PgDn}{F1}..{F12}{Insert}{Delete}, and {Left}\n"
    "                   {Right}{Home}{End}, which end it at the matching edge of the text\n"
    "  --row R --column C  where the field's first cell stands (default: centred)\n"
    "  --colour C       colour of the window (default white-on-blue); --field-colour C\n"
    "                   that of the field (default black-on-grey)\n"
    "  --title T        a title in the window's top frame line\n"
    "  --key-output F   write the ending key's name ({Enter}, {Escape}, {Up}, {F10}, ...)\n"
    "                   to F\n"
    "examples:\n"
    "  name=$(pctext input --title 'Your name' --max 30)\n"
    "  name=$(pctext input 'What is your name?' 8 40 Alice)\n"
    "  pctext input --exit-keys '{Up}{Down}' --key-output key.txt > value.txt; echo $?\n";

constexpr const char* passwordHelp =
    "usage: pctext password [TEXT HEIGHT WIDTH [INIT]] [the options of pctext input]\n"
    "A masked entry: pctext input --masked. The value is never written to a terminal: when\n"
    "its output is one, nothing is written, standard error tells how to capture it, and the\n"
    "exit status is 4. Otherwise as pctext input (0 Enter or Tab, 255 Escape, 10+i an exit key).\n"
    "examples:\n"
    "  pin=$(pctext password --title PIN --max 4 --allowed 0123456789)\n"
    "  pctext password 'Passphrase:' 8 50 --output secret.txt\n";

int editMain(const Arguments& args, Options& options, bool password) {
    i16 maxLength = 40, width = 40;
    bool widthGiven = false, maxGiven = false;
    std::string allowed, text, keyOutput;
    std::string exitKeys;
    bool masked = password;
    bool escapeClears = false;
    std::optional<i16> row, column;
    i16 fieldColour = 0x70;
    const std::vector<OwnOption> own = {
        {"--max", true,
         [&](const std::string& v) {
             maxLength = parseNumber("--max", v, 1, 255);
             maxGiven = true;
         }},
        {"--width", true,
         [&](const std::string& v) {
             width = parseNumber("--width", v, 1, 74);
             widthGiven = true;
         }},
        {"--allowed", true, [&](const std::string& v) { allowed = fromUtf8(v); }},
        {"--masked", false, [&](const std::string&) { masked = true; }},
        {"--text", true, [&](const std::string& v) { text = fromUtf8(v); }},
        {"--exit-keys", true, [&](const std::string& v) { exitKeys = exitKeyScans(v); }},
        {"--row", true, [&](const std::string& v) { row = parseNumber("--row", v, 1, 25); }},
        {"--column", true,
         [&](const std::string& v) { column = parseNumber("--column", v, 1, 80); }},
        {"--field-colour", true, [&](const std::string& v) { fieldColour = parseColour(v); }},
        {"--field-color", true, [&](const std::string& v) { fieldColour = parseColour(v); }},
        {"--key-output", true, [&](const std::string& v) { keyOutput = v; }},
        {"--escape-clears", false, [&](const std::string&) { escapeClears = true; }},
    };
    const char* name = password ? "password" : "input";
    const std::vector<std::string> positionals =
        parseArguments(name, args, options, password ? passwordHelp : inputHelp, own);
    // whiptail's positional form: TEXT HEIGHT WIDTH [INIT].
    std::string prompt;
    i16 boxWidth = 0; // 0: size to fit
    if (!positionals.empty()) {
        if (positionals.size() < 3 || positionals.size() > 4)
            throw UsageError(std::string(name) + ": give TEXT HEIGHT WIDTH [INIT] (pctext " + name +
                             " --help)");
        prompt = textArgument(positionals[0]);
        parseNumber("HEIGHT", positionals[1], 0, 9999);
        // The box is WIDTH wide, frame included, within the screen (its shadow too).
        boxWidth =
            static_cast<i16>(std::min<int>(parseNumber("WIDTH", positionals[2], 0, 9999), 78));
        if (boxWidth > 0 && boxWidth < 7) boxWidth = 7;
        if (positionals.size() == 4) text = fromUtf8(positionals[3]);
        if (!widthGiven && boxWidth > 0) {
            width = static_cast<i16>(boxWidth - 4);
            widthGiven = true;
        }
        if (!maxGiven) maxLength = 255;
    }
    const std::string& title = options.title;
    const i16 colour = options.colour.value_or(0x1F);
    if (row.has_value() != column.has_value())
        throw UsageError(std::string(name) + ": --row and --column go together");
    if (!widthGiven && maxLength < width) width = maxLength;
    const i16 shown = maxLength <= width ? maxLength : width;
    // The text's lines: within the box's width (its frame and a blank column each side off).
    const int textWidth = boxWidth > 0 ? std::clamp<int>(boxWidth - 4, 1, 74) : 74;
    std::vector<std::string> lines =
        prompt.empty() ? std::vector<std::string>() : ui::wrap(prompt, textWidth);
    // More lines than the screen holds above the field are cut, and the cut is shown.
    constexpr std::size_t mostLines = 17;
    if (lines.size() > mostLines) {
        lines.resize(mostLines);
        std::string& last = lines.back();
        last = last.substr(0, static_cast<std::size_t>(std::max(0, textWidth - 3))) + "...";
    }
    int longest = 0;
    for (const std::string& l : lines) longest = std::max(longest, static_cast<int>(l.size()));
    // The window: the frame, the text's lines, a blank row above and below the field and a blank
    // column each side; wide enough for the title on its top edge; the shadow two columns right and
    // a row below.
    const auto textRows = static_cast<i16>(lines.size());
    const auto inner = static_cast<i16>(
        boxWidth > 0 ? std::max<int>(boxWidth - 2, shown + 2)
                     : std::min<int>(76, std::max({shown + 2, static_cast<int>(title.size()) + 4,
                                                   longest + 2})));
    const auto windowWidth = static_cast<i16>(inner + 2);
    // Centred, or at the top left with --topleft.
    const i16 fieldRow =
        row.value_or(static_cast<i16>(options.topLeft ? 3 + textRows : 12 + (textRows + 1) / 2));
    const i16 fieldColumn =
        column.value_or(static_cast<i16>(options.topLeft ? 3 : (80 - windowWidth - 2) / 2 + 3));
    const auto top = static_cast<i16>(fieldRow - 2 - textRows),
               left = static_cast<i16>(fieldColumn - 2);
    const auto bottom = static_cast<i16>(fieldRow + 2),
               right = static_cast<i16>(left + windowWidth - 1);
    if (top < 1 || left < 1 || bottom > 24 || right > 78)
        throw UsageError(std::string(name) +
                         ": the window around the field does not fit on the 80 x 25 screen");
    if (static_cast<int>(text.size()) > maxLength)
        throw UsageError(std::string(name) + ": the initial text is longer than --max");

    // Refused before the box shows, rather than after the user has typed the secret.
    if (masked && withholdMaskedEarly(options)) return exitWithheld;
    startSession(options.session);
    drawBacktitle(options);
    std::optional<ui::Window> window(std::in_place,
                                     ui::WindowOptions{.rect = {top, left, bottom, right},
                                                       .colour = static_cast<std::uint8_t>(colour),
                                                       .frame = ui::Frame::Double,
                                                       .shadow = true,
                                                       .title = title,
                                                       .help = {}});
    for (std::size_t i = 0; i < lines.size(); ++i)
        window->put(static_cast<int>(i) + 1, 2, lines[i]);
    // Escape cancels, unless it keeps the field editor's meaning (it empties the field).
    std::vector<Key> keys;
    for (const char scan : exitKeys) keys.push_back(Key::extended(static_cast<std::uint8_t>(scan)));
    if (!escapeClears) keys.push_back(Key::Escape);
    // Home, Left, Right and End, when listed, end the editing at the text's edges.
    const ui::Edited edited = ui::edit({.row = fieldRow,
                                        .column = fieldColumn,
                                        .maxLength = maxLength,
                                        .width = width,
                                        .allowed = allowed,
                                        .masked = masked,
                                        .exitKeys = keys,
                                        .exitAtEdges = true,
                                        .colour = static_cast<std::uint8_t>(fieldColour),
                                        .text = text});
    window.reset();
    finishSession(options.session);
    releaseDisplay();

    if (!keyOutput.empty()) {
        std::string named = "{";
        named.append(edited.key.name()).append("}\n");
        writeFileChecked(keyOutput, named);
    }
    if (edited.key == Key::Escape) return exitEscape; // cancelled: nothing is delivered
    int status = exitOk;
    if (edited.key.isExtended()) {
        const std::size_t at = exitKeys.find(static_cast<char>(edited.key.scan()));
        status = at == std::string::npos ? exitOk : exitExitKey + static_cast<int>(at) + 1;
    }
    return deliver(options, toUtf8Text(edited.text), status, masked);
}

} // namespace

int inputMain(const Arguments& args, Options& options) {
    return editMain(args, options, false);
}

int passwordMain(const Arguments& args, Options& options) {
    return editMain(args, options, true);
}

} // namespace pctext::cli
