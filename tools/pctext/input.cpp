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

// How the editing ended: a button pressed (0 OK, 1 Cancel), Escape, or an exit key.
struct Ending {
    Key key;
    std::optional<std::size_t> button;
};

// The field and the buttons below it, with the focus passed among them as whiptail's input box
// passes it: Tab and Shift+Tab go round (field, OK, Cancel), Down and Right go on to the next
// button and Up and Left back (from OK to the field), each stopping at the ends; Enter in the
// field presses OK, Enter or Space on a button presses it.
Ending runEntry(ui::LineEdit& line, ui::ButtonRow& buttons, const ui::Window& window, int buttonRow,
                const ui::Look& look, const std::string& exitKeys, bool escapeClears) {
    bool onButtons = false;
    const std::size_t last = buttons.labels.size() - 1;
    for (;;) {
        buttons.draw(window, buttonRow, look, onButtons);
        line.draw(!onButtons);
        if (onButtons) console::locate(std::nullopt, std::nullopt, 0);
        const Key key = ui::readKey();
        if (key == Key::Escape) {
            if (!escapeClears) return {key, std::nullopt};
            if (!onButtons) line.clear();
            continue;
        }
        if (key == Key::Tab || key == Key::ShiftTab) {
            const bool forward = key == Key::Tab;
            if (!onButtons) {
                onButtons = true;
                buttons.selected = forward ? 0 : last;
            } else if (forward ? buttons.selected == last : buttons.selected == 0) {
                onButtons = false;
            } else {
                buttons.selected += forward ? 1 : static_cast<std::size_t>(-1);
            }
            continue;
        }
        if (onButtons) {
            if (key == Key::Enter || key == Key::Space) return {key, buttons.selected};
            if ((key == Key::Left || key == Key::Up) && buttons.selected == 0) {
                onButtons = false;
                continue;
            }
            buttons.move(key);
            continue;
        }
        if (key == Key::Enter) return {key, 0};
        if (key.isExtended() && exitKeys.find(static_cast<char>(key.scan())) != std::string::npos) {
            // Home, Left, Right and End, when listed, end the editing at the text's edges.
            const bool start = key == Key::Left || key == Key::Home;
            const bool end = key == Key::Right || key == Key::End;
            if ((!start && !end) || (start && line.cursor() == 0) ||
                (end && line.cursor() == line.length()))
                return {key, std::nullopt};
        }
        if (key == Key::Down) {
            onButtons = true;
            buttons.selected = 0;
            continue;
        }
        line.handle(key);
    }
}

int editMain(const Arguments& args, Options& options, bool password) {
    int maxLength = 40, width = 40;
    bool widthGiven = false, maxGiven = false;
    std::string allowed, text, keyOutput;
    std::string exitKeys;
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
    int boxWidth = 0, boxHeight = 0; // 0: size to fit
    if (!positionals.empty()) {
        if (positionals.size() < 3 || positionals.size() > 4)
            throw UsageError(std::string(name) + ": give TEXT HEIGHT WIDTH [INIT] (pctext " + name +
                             " --help)");
        prompt = textArgument(positionals[0]);
        boxHeight = std::min<int>(parseNumber("HEIGHT", positionals[1], 0, 9999), 24);
        // The box is WIDTH wide, frame included, within the screen (its shadow too).
        boxWidth = std::min<int>(parseNumber("WIDTH", positionals[2], 0, 9999), 78);
        if (boxWidth > 0 && boxWidth < 7) boxWidth = 7;
        if (positionals.size() == 4) text = positionals[3];
        if (!widthGiven && boxWidth > 0) {
            width = boxWidth - 4;
            widthGiven = true;
        }
        if (!maxGiven) maxLength = 255;
    }
    const std::string& title = options.title;
    const i16 colour = options.colour.value_or(0x1F);
    if (row.has_value() != column.has_value())
        throw UsageError(std::string(name) + ": --row and --column go together");
    if (!widthGiven && maxLength < width) width = maxLength;
    const int shown = std::min(maxLength, width);
    std::vector<std::string> labels = {options.okButton.value_or("OK")};
    if (!options.noCancel) labels.push_back(options.cancelButton.value_or("Cancel"));
    ui::ButtonRow buttons{.labels = labels};
    // The text's lines: within the box's width (its frame and a blank column each side off).
    const int textWidth = boxWidth > 0 ? std::clamp<int>(boxWidth - 4, 1, 74) : 74;
    std::vector<std::string> lines =
        prompt.empty() ? std::vector<std::string>() : ui::wrap(prompt, textWidth);
    // More lines than the screen holds above the field are cut, and the cut is shown.
    constexpr std::size_t mostLines = 15;
    if (lines.size() > mostLines) {
        lines.resize(mostLines);
        std::string& last = lines.back();
        last = std::string(ui::fit(last, std::max(0, textWidth - 3))) + "...";
    }
    int longest = 0;
    for (const std::string& l : lines) longest = std::max(longest, ui::width(l));
    // The box, as whiptail's: the frame, the text's lines, a blank row, the field, a blank row,
    // the buttons and a blank row; a blank column each side; wide enough for the title on its
    // top edge and the buttons; the shadow two columns right and a row below.
    const int textRows = static_cast<int>(lines.size());
    const int needed = textRows + 7;
    const int rows = std::max(needed, boxHeight);
    const int inner = boxWidth > 0 ? std::max(boxWidth - 2, shown + 2)
                                   : std::min(76, std::max({shown + 2, ui::width(title) + 4,
                                                            longest + 2, buttons.width() + 2}));
    const int windowWidth = inner + 2;
    // Centred, or at the top left with --topleft.
    ui::Rect box =
        options.topLeft ? ui::Rect{1, 1, rows, windowWidth} : ui::centred(rows, windowWidth);
    if (row)
        box = {*row - 2 - textRows, *column - 2, *row - 2 - textRows + rows - 1,
               *column - 2 + windowWidth - 1};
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
    std::optional<ui::Window> window(std::in_place,
                                     ui::WindowOptions{.rect = box,
                                                       .colour = static_cast<std::uint8_t>(colour),
                                                       .frame = ui::Frame::Double,
                                                       .shadow = true,
                                                       .title = title,
                                                       .help = {}});
    for (std::size_t i = 0; i < lines.size(); ++i)
        window->put(static_cast<int>(i) + 1, 2, lines[i]);
    ui::LineEdit line({.row = box.top + textRows + 2,
                       .column = box.left + 2,
                       .width = shown,
                       .maxLength = maxLength,
                       .text = text,
                       .allowed = allowed,
                       .masked = masked,
                       .colour = static_cast<std::uint8_t>(fieldColour)});
    // The buttons in the box's colour, the focused one black on grey (white on blue in a grey
    // box, as the message boxes have it); their first letters yellow, or red on grey.
    const auto inBox = static_cast<std::uint8_t>(colour);
    const bool grey = inBox == 0x70;
    const ui::Look look{.colour = inBox,
                        .bar = static_cast<std::uint8_t>(grey ? 0x1F : 0x70),
                        .hot = static_cast<std::uint8_t>((inBox & 0xF0) | (grey ? 0x04 : 0x0E)),
                        .hotBar = static_cast<std::uint8_t>(grey ? 0x1E : 0x74),
                        .button = inBox};
    const bool wasVisible = console::cursorVisible();
    const Ending ending = runEntry(line, buttons, *window, rows - 3, look, exitKeys, escapeClears);
    console::locate(std::nullopt, std::nullopt, wasVisible ? 1 : 0);
    window.reset();
    finishSession(options.session);
    releaseDisplay();

    if (!keyOutput.empty()) {
        std::string named = "{";
        named.append(ending.key.name()).append("}\n");
        writeFileChecked(keyOutput, named);
    }
    if (ending.key == Key::Escape) return exitEscape; // cancelled: nothing is delivered
    if (ending.button && *ending.button != 0) return exitCancel;
    int status = exitOk;
    if (!ending.button) {
        const std::size_t at = exitKeys.find(static_cast<char>(ending.key.scan()));
        status = at == std::string::npos ? exitOk : exitExitKey + static_cast<int>(at) + 1;
    }
    // whiptail writes the text as it is; the command's own form ends it with a newline.
    std::string result = line.text();
    if (!options.whiptailForm) {
        // Built in a buffer of its final size: growing would leave a copy behind.
        std::string ended;
        ended.reserve(result.size() + 1);
        ended.append(result).push_back('\n');
        if (masked) wipe(result);
        result.swap(ended);
    }
    if (!masked) return deliverBytes(options, result, status, false);
    line.clear();
    // The value leaves no copy of its own behind, whether its write succeeds or not.
    struct Wiped {
        std::string& value;
        ~Wiped() { wipe(value); }
    } wiped{result};
    return deliverBytes(options, result, status, true);
}

} // namespace

int inputMain(const Arguments& args, Options& options) {
    return editMain(args, options, false);
}

int passwordMain(const Arguments& args, Options& options) {
    return editMain(args, options, true);
}

} // namespace pctext::cli
