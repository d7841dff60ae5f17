// tmux as a real terminal for the tests: a server of its own, panes of any size, and what a pane
// shows read back cell by cell.
#pragma once

#include <string>
#include <vector>

#include "vterm_screen.hpp"

namespace tmuxtest {

using pctext::terminal::test::Look;

inline constexpr std::uint32_t defaultColour = 0x2000000; // as vterm_screen.hpp reports it
inline constexpr std::uint32_t rgb = 0x1000000;

double seconds();

// Runs a program with its standard output read back; its exit status, or -1 if it could not run.
int runProgram(const std::vector<std::string>& argv, std::string* out);

bool tmuxInstalled();

// A tmux server of its own (its own socket), with one pane and no status line.
class Tmux {
  public:
    Tmux();
    ~Tmux();
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    // A session "t" whose one pane is `columns` x `rows` and runs `command`.
    bool start(const std::vector<std::string>& command, int columns = 80, int rows = 25);
    // Makes the pane `columns` x `rows`.
    bool resize(int columns, int rows) const;
    int tmux(const std::vector<std::string>& args, std::string* out = nullptr) const;
    std::string display(const std::string& format) const;
    std::string capture() const;
    // The pane's text, trailing blanks and empty rows left out.
    std::string text() const;
    // Waits up to `seconds` for `wanted` in the pane's text.
    bool waitForText(const std::string& wanted, double seconds = 15) const;
    // Sends keys written as the emulated PC's key script writes them ("Ali{Down}").
    void send(const std::string& keys) const;

  private:
    std::string socket_, config_;
};

// What a pane shows, `rows` x `columns` cells.
struct Grid {
    Grid(int r, int c)
        : rows(r), columns(c), cells(static_cast<std::size_t>(r * c),
                                     Look{U' ', 0, defaultColour, false, false, false}) {}
    int rows, columns;
    std::vector<Look> cells;
    Look& at(int r, int c) { return cells[static_cast<std::size_t>(r * columns + c)]; }
    const Look& at(int r, int c) const { return cells[static_cast<std::size_t>(r * columns + c)]; }
};

// capture-pane -e output as a grid.
Grid parseCapture(const std::string& text, int rows = 25, int columns = 80);
// The grid's characters as code page 437 text in UTF-8 ('?' where there is none), a row a line.
std::string gridText(const Grid& g);

} // namespace tmuxtest
