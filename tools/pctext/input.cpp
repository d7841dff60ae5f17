// pctext input: one field in a framed, shadowed window, for shell scripts.
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "cli.hpp"
#include "dialog.hpp"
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
    "Edits one line in a framed window, with TEXT above it if given, and OK and Cancel\n"
    "buttons below (Tab goes round the field and the buttons). The cursor starts after the\n"
    "text; typing inserts. When the terminal has been given back, the text goes to standard\n"
    "output (or --output FILE, --output-fd N) with a newline (in whiptail's form as it is),\n"
    "and the exit status tells how it ended:\n"
    "  0 OK (or Enter in the field), 1 Cancel, 255 Escape, 10+i the i-th key of\n"
    "  --exit-keys (11 for the first),\n"
    "  2 bad options, 3 error stop or a result that cannot be written,\n"
    "  4 a masked entry withheld because its output is a terminal.\n"
    "  --max N          at most N characters (1-255, default 40; 255 with TEXT)\n"
    "  --width N        visible columns; the text scrolls when --max is larger (default 40)\n"
    "  --allowed CHARS  the characters that may be typed (default: every character of the\n"
    "                   screen's code page; the field takes no others)\n"
    "  --masked         show each character as a small square (see pctext password)\n"
    "  --text INIT      the text to start with\n"
    "  --escape-clears  Escape empties the field and editing goes on instead of cancelling\n"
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
    "exit status is 4. Otherwise as pctext input (0 OK, 1 Cancel, 255 Escape, 10+i an exit\n"
    "key).\n"
    "examples:\n"
    "  pin=$(pctext password --title PIN --max 4 --allowed 0123456789)\n"
    "  pctext password 'Passphrase:' 8 50 --output secret.txt\n";

// The number of characters of a UTF-8 text as the line editor counts them.
int characters(std::string_view text) {
    int n = 0;
    while (!text.empty()) {
        const std::size_t length = std::max<std::size_t>(1, cp437::decodeUtf8(text).length);
        text.remove_prefix(std::min(length, text.size()));
        ++n;
    }
    return n;
}

int editMain(const Arguments& args, Options& options, bool password) {
    int maxLength = 40, width = 40;
    bool widthGiven = false, maxGiven = false;
    std::string allowed, text, keyOutput;
    std::vector<Key> exitKeys;
    bool masked = password;
    bool escapeClears = false;
    std::optional<int> row, column;
    i16 fieldColour = 0x70;
    // Text the script gives is kept as its bytes: it comes back as it came.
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
        {"--allowed", true, [&](const std::string& v) { allowed = v; }},
        {"--masked", false, [&](const std::string&) { masked = true; }},
        {"--text", true, [&](const std::string& v) { text = v; }},
        {"--exit-keys", true,
         [&](const std::string& v) {
             exitKeys.clear();
             for (const char scan : exitKeyScans(v))
                 exitKeys.push_back(Key::extended(static_cast<std::uint8_t>(scan)));
         }},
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
    int boxWidth = 0, boxHeight = 0; // 0: size to fit
    if (!positionals.empty()) {
        if (positionals.size() < 3 || positionals.size() > 4)
            throw UsageError(std::string(name) + ": give TEXT HEIGHT WIDTH [INIT] (pctext " + name +
                             " --help)");
        prompt = textArgument(positionals[0]);
        boxHeight = std::min(countArgument(name, "HEIGHT", positionals[1]), 24);
        // The box is WIDTH wide, frame included, within the screen (its shadow too).
        boxWidth = std::min(countArgument(name, "WIDTH", positionals[2]), 78);
        if (boxWidth > 0 && boxWidth < 7) boxWidth = 7;
        if (positionals.size() == 4) text = positionals[3];
        if (!widthGiven && boxWidth > 0) {
            width = boxWidth - 4;
            widthGiven = true;
        }
        if (!maxGiven) maxLength = 255;
    }
    if (row.has_value() != column.has_value())
        throw UsageError(std::string(name) + ": --row and --column go together");
    if (!widthGiven && maxLength < width) width = maxLength;
    // The box as whiptail's, with OK and Cancel; its buttons in the box's colour, the focused one
    // black on grey (white on blue in a grey box, as the message boxes have it), their first
    // letters yellow, or red on grey.
    const auto inBox = static_cast<std::uint8_t>(options.colour.value_or(0x1F));
    const bool grey = inBox == 0x70;
    // Set one by one: GCC 12 takes the nested designated initialisers for uninitialised reads.
    ui::InputBox dialog;
    dialog.text = prompt;
    dialog.title = options.title;
    ui::Field& field = dialog.field;
    field.row = row.value_or(0);
    field.column = column.value_or(0);
    field.maxLength = maxLength;
    field.width = std::min(maxLength, width);
    field.allowed = allowed;
    field.masked = masked;
    field.exitKeys = exitKeys;
    field.exitAtEdges = true;
    field.text = text;
    dialog.look = {.colour = inBox,
                   .bar = static_cast<std::uint8_t>(grey ? 0x1F : 0x70),
                   .hot = static_cast<std::uint8_t>((inBox & 0xF0) | (grey ? 0x04 : 0x0E)),
                   .hotBar = static_cast<std::uint8_t>(grey ? 0x1E : 0x74),
                   .button = inBox,
                   .field = static_cast<std::uint8_t>(fieldColour),
                   .frame = ui::Frame::Double,
                   .shadow = true};
    dialog.buttons = {options.okButton.value_or("OK")};
    dialog.rows = boxHeight;
    dialog.columns = boxWidth;
    if (options.topLeft) dialog.top = dialog.left = 1;
    dialog.escapeClears = escapeClears;
    if (!options.noCancel) dialog.buttons.push_back(options.cancelButton.value_or("Cancel"));
    const ui::Rect box = dialog.box();
    if (box.top < 1 || box.left < 1 || box.bottom > 24 || box.right > 78)
        throw UsageError(std::string(name) +
                         ": the window around the field does not fit on the 80 x 25 screen");
    if (characters(text) > maxLength)
        throw UsageError(std::string(name) + ": the initial text is longer than --max");

    // Refused before the box shows, rather than after the user has typed the secret.
    if (masked && withholdMaskedEarly(options)) return exitWithheld;
    if (masked) keepSecret();
    startSession(options.session);
    drawBacktitle(options);
    ui::Edited ending = dialog.runEdited(); // the field wiped, the box closed
    finishSession(options.session);
    releaseDisplay();

    if (!keyOutput.empty()) {
        std::string named = "{";
        named.append(ending.key.name()).append("}\n");
        writeFileChecked(keyOutput, named);
    }
    // The value leaves no copy of its own behind, whether it is delivered or not.
    std::string ended;
    struct Wiped {
        std::string& value;
        std::string& ended;
        bool masked;
        ~Wiped() {
            if (!masked) return;
            wipe(value);
            wipe(ended);
        }
    } wiped{ending.text, ended, masked};
    if (ending.key == Key::Escape) return exitEscape; // cancelled: nothing is delivered
    if (ending.button && *ending.button != 0) return exitCancel;
    int status = exitOk;
    if (!ending.button) {
        const auto at = std::find(exitKeys.begin(), exitKeys.end(), ending.key);
        status = at == exitKeys.end() ? exitOk
                                      : exitExitKey + static_cast<int>(at - exitKeys.begin()) + 1;
    }
    // whiptail writes the text as it is; the command's own form ends it with a newline.
    if (options.whiptailForm) return deliverBytes(options, ending.text, status, masked);
    // Built in a buffer of its final size: growing would leave a copy behind (and so would a
    // swap, through a buffer of its own).
    ended.reserve(ending.text.size() + 1);
    ended.append(ending.text).push_back('\n');
    return deliverBytes(options, ended, status, masked);
}

} // namespace

int inputMain(const Arguments& args, Options& options) {
    return editMain(args, options, false);
}

int passwordMain(const Arguments& args, Options& options) {
    return editMain(args, options, true);
}

} // namespace pctext::cli
