// Pieces that the dialogs of the pctext command share: their positional arguments, sizes,
// colours, the back title, and a screen left on the terminal after exit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli.hpp"
#include "pctext/ui.hpp"

namespace pctext::cli {

// The first arguments of a box, as whiptail takes them: TEXT HEIGHT WIDTH, and the rest.
// HEIGHT and WIDTH count the box with its frame; 0 means "size to fit", and a size larger than
// the screen is taken as the largest that fits (the box and its shadow on the 80 x 25 screen).
struct BoxArguments {
    std::string text; // code page 437, "\n" a line break
    int height = 0;
    int width = 0;
    std::vector<std::string> rest; // the arguments after WIDTH
};
// `least` is how many positionals the command needs at least; `form` names them for the error.
BoxArguments boxArguments(const std::string& command, const std::vector<std::string>& positionals,
                          std::size_t least, const char* form);
// A size argument such as HEIGHT or MENU-HEIGHT, by its name in the error: 0 or more, one past
// 32767 (any number of digits) taken as 32767, which every box fits to the screen.
int countArgument(const std::string& command, const char* name, const std::string& text);

// The width of a box's text lines for a box WIDTH, as whiptail has it: its frame and one blank
// column each side off; `fit` for a WIDTH of 0.
int textWidth(int boxWidth, int fit = 0);

// Where a box of `rows` x `columns` (frame included) goes: centred, or at the top left with
// --topleft.
ui::Rect boxRect(const Options& options, int rows, int columns);

// The colour of a dialog's box: --colour, else black on light grey.
std::uint8_t boxColour(const Options& options);

// --backtitle: a line across the top of the screen, the backdrop's title row (ui::drawBackdrop).
void drawBacktitle(const Options& options);

// Paints the screen as it stands once more on the terminal's own screen, after the terminal has
// been given back (the dialogs draw on its alternate screen, which goes away at exit), and leaves
// the cursor at the start of row `row` (1-based, kept on the terminal). Nothing happens on the
// emulated PC.
void leaveOnTerminal(int row);

} // namespace pctext::cli
