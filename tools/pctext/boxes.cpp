// pctext msgbox, yesno and infobox: message boxes (ui::MessageBox) for shell scripts.
#include <cstdio>
#include <new>

#include "cli.hpp"
#include "dialog.hpp"
#include "pctext/ui.hpp"

namespace pctext::cli {

namespace {

// Three commands turn a TEXT, HEIGHT and WIDTH into a box on the screen and an exit status. msgbox
// and yesno share boxMain(), which waits for an answer; infobox draws its window and leaves
// without reading a key. All of them read the command line and work out their settings before
// startSession(), so a usage error ends the command before the display is touched.
constexpr const char* msgboxHelp =
    "usage: pctext msgbox TEXT HEIGHT WIDTH [COMMON OPTIONS]\n"
    "Shows TEXT in a box with an OK button (--ok-button T) and waits. A text longer than\n"
    "the box holds, or any with --scrolltext, scrolls with Up, Down, PgUp and PgDn.\n"
    "Exit status: 0 OK, 255 Escape.\n"
    "examples:\n"
    "  pctext msgbox 'Backup finished.' 0 0\n"
    "  pctext --title Done --msgbox 'All files copied.\\nYou may switch off.' 10 40\n";

constexpr const char* yesnoHelp =
    "usage: pctext yesno TEXT HEIGHT WIDTH [--defaultno] [--yes-button T] [--no-button T]\n"
    "                    [COMMON OPTIONS]\n"
    "Asks TEXT with Yes and No buttons; Left, Right and Tab move, Y and N press them.\n"
    "Exit status: 0 Yes, 1 No, 255 Escape.\n"
    "examples:\n"
    "  pctext yesno 'Delete the file?' 0 0 && rm -f file\n"
    "  pctext --defaultno --yesno 'Format the disk?' 8 40\n";

constexpr const char* infoboxHelp =
    "usage: pctext infobox TEXT HEIGHT WIDTH [COMMON OPTIONS]\n"
    "Draws TEXT in a box and exits at once (status 0), leaving the box on the terminal.\n"
    "examples:\n"
    "  pctext infobox 'Copying files...' 0 0; cp -r src dst\n";

int boxMain(const char* name, const char* help, const Arguments& args, Options& options,
            ui::Buttons kind) {
    const Arguments positionals = parseArguments(name, args, options, help);
    const BoxArguments box = boxArguments(name, positionals, 3, "TEXT HEIGHT WIDTH");
    std::vector<std::string> buttons = ui::labels(kind);
    if (kind == ui::Buttons::Ok && options.okButton) buttons[0] = *options.okButton;
    if (kind == ui::Buttons::YesNo) {
        if (options.yesButton) buttons[0] = *options.yesButton;
        if (options.noButton) buttons[1] = *options.noButton;
    }
    ui::MessageBox dialog{.text = box.text, .title = options.title, .buttons = buttons};
    dialog.defaultButton = kind == ui::Buttons::YesNo && options.defaultNo ? 1 : 0;
    // HEIGHT and WIDTH are the box's, frame included; 0 sizes it to the text.
    dialog.rows = box.height;
    dialog.columns = box.width;
    if (options.topLeft) dialog.top = dialog.left = 1;
    if (options.colour) dialog.look.colour = static_cast<std::uint8_t>(*options.colour);

    // A text longer than a message box holds (or --scrolltext) scrolls in a text view instead
    // of being cut, above its OK button as whiptail has it; Enter closes it as OK would. The box
    // holds HEIGHT - 5 lines (frame, blank rows above and below the text, the buttons).
    const int mostLines = box.height > 0 ? std::max(1, box.height - 5) : 24 - 7;
    const bool scrolled =
        kind == ui::Buttons::Ok &&
        (options.scrollText ||
         static_cast<int>(ui::wrap(box.text, textWidth(box.width, 70)).size()) > mostLines);
    startSession(options.session);
    drawBacktitle(options);
    if (scrolled) {
        ui::TextView view{.text = box.text, .title = options.title, .buttons = {buttons[0]}};
        view.rect =
            boxRect(options, box.height > 0 ? box.height : 24, box.width > 0 ? box.width : 78);
        view.look = dialog.look;
        const Key ended = view.run();
        finishSession(options.session);
        releaseDisplay();
        return ended == Key::Escape ? exitEscape : exitOk;
    }
    const std::optional<std::size_t> pressed = dialog.run();
    finishSession(options.session);
    releaseDisplay();
    if (!pressed) return exitEscape;
    return *pressed == 0 ? exitOk : exitCancel;
}

} // namespace

int msgboxMain(const Arguments& args, Options& options) {
    return boxMain("msgbox", msgboxHelp, args, options, ui::Buttons::Ok);
}

int yesnoMain(const Arguments& args, Options& options) {
    return boxMain("yesno", yesnoHelp, args, options, ui::Buttons::YesNo);
}

int infoboxMain(const Arguments& args, Options& options) {
    const Arguments positionals = parseArguments("infobox", args, options, infoboxHelp);
    const BoxArguments box = boxArguments("infobox", positionals, 3, "TEXT HEIGHT WIDTH");
    const std::vector<std::string> lines = ui::wrap(box.text, textWidth(box.width, 70));
    int widest = ui::width(options.title) + 2;
    for (const std::string& l : lines) widest = std::max(widest, ui::width(l));
    const int rows = box.height > 0 ? box.height : static_cast<int>(lines.size()) + 4;
    // A WIDTH given: one blank column each side of the text, as whiptail has it; else two.
    const int pad = box.width > 0 ? 1 : 2;
    const int columns = box.width > 0 ? box.width : widest + 6;

    startSession(options.session);
    drawBacktitle(options);
    // The box is never closed: it stays on the screen, and a Window's destructor would take
    // the terminal again at exit to close it. So it lives in storage that is never destroyed.
    alignas(ui::Window) static unsigned char storage[sizeof(ui::Window)];
    const ui::Window* shown = new (storage) ui::Window({.rect = boxRect(options, rows, columns),
                                                        .colour = boxColour(options),
                                                        .frame = ui::Frame::Double,
                                                        .shadow = true,
                                                        .title = options.title,
                                                        .help = {}});
    for (std::size_t i = 0; i < lines.size(); ++i)
        shown->put(static_cast<int>(i) + 2, pad + 1, lines[i]);
    noteScreen();
    finishSession(options.session);
    leaveOnTerminal(shown->rect().bottom + 1);
    return exitOk;
}

} // namespace pctext::cli
