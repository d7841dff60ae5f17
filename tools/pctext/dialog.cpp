// Shared pieces of the dialogs: positional arguments, sizes, the back title, a screen left behind.
#include "dialog.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "pctext/display.hpp"
#include "pctext/pctext.hpp"

namespace pctext::cli {

BoxArguments boxArguments(const std::string& command, const std::vector<std::string>& positionals,
                          std::size_t least, const char* form) {
    // The code below reads three positionals without a further check, so least must be 3 or more.
    if (positionals.size() < least)
        throw UsageError(command + ": give " + form + " (pctext " + command + " --help)");
    BoxArguments box;
    box.text = textArgument(positionals[0]);
    // Sizes beyond the screen are the screen's (a script may pass $(tput lines)).
    box.height = std::min(countArgument(command, "HEIGHT", positionals[1]), 24);
    // The minimum only lowers a value, so a 0 for "size to fit" passes through unchanged.
    box.width = std::min(countArgument(command, "WIDTH", positionals[2]), 78);
    box.rest.assign(positionals.begin() + 3, positionals.end());
    return box;
}

int countArgument(const std::string& command, const char* name, const std::string& text) {
    // Decimal digits are a size however many there are: one beyond the screen is fitted to it,
    // so that 32768 or a number past 64 bits is no error (whiptail takes any such number, and
    // fails on it). Signs, hexadecimal and the rest go through the usual check.
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
        const std::size_t first = std::min(text.find_first_not_of('0'), text.size());
        if (text.size() - first > 5) return 32767;
        return std::min(std::stoi(text), 32767);
    }
    return parseNumber(command + ": " + name, text, 0, 32767);
}

int textWidth(int boxWidth, int fit) {
    return boxWidth > 0 ? std::max(1, boxWidth - 4) : fit;
}

ui::Rect boxRect(const Options& options, int rows, int columns) {
    const ui::Rect centred = ui::centred(rows, columns);
    if (!options.topLeft) return centred;
    return {1, 1, 1 + centred.bottom - centred.top, 1 + centred.right - centred.left};
}

std::uint8_t boxColour(const Options& options) {
    return static_cast<std::uint8_t>(options.colour.value_or(0x70));
}

void drawBacktitle(const Options& options) {
    if (options.backtitle.empty()) return;
    ui::drawBackdrop({.title = options.backtitle, .fill = false});
}

void leaveOnTerminal(int row) {
    if (display::current() != display::Kind::Terminal) return;
    const display::Size size = display::terminalSize();
    display::Mirror mirror(size.rows, size.columns);
    // The picture is taken before release() but written after it, so that it lands on the
    // terminal's own screen.
    std::string bytes = mirror.update();
    display::release();
    const int line = std::clamp(row, 1, size.rows);
    // Resets the attributes, shows the cursor and moves it to column 1 of the clamped row; row 30
    // on a 24-row terminal becomes 24.
    bytes += "\x1b[0m\x1b[?25h\x1b[" + std::to_string(line) + ";1H";
    const int tty = ::open("/dev/tty", O_WRONLY | O_CLOEXEC | O_NOCTTY);
    // Without a terminal to open, the repaint is skipped silently, and the command's result is not
    // affected.
    if (tty < 0) return;
    std::string_view left = bytes;
    while (!left.empty()) {
        const ssize_t n = ::write(tty, left.data(), left.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        left.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(tty);
}

} // namespace pctext::cli
