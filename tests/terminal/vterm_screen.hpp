// libvterm as an independent terminal emulator for the tests: feed it bytes, read its grid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/render.hpp"

struct VTerm;
struct VTermScreen;

namespace pctext::terminal::test {

// How one cell looks, reduced to what the mode can show. Two cells that look the same to a
// person compare equal: a blank shows only its background.
struct Look {
    char32_t character;                   // ' ' for a blank
    std::uint32_t foreground, background; // palette index, or 0x1000000 | RGB
    bool bold, blink, reverse;
    int width = 1; // 2: the left half of a wide character
    bool operator==(const Look&) const = default;
};
// What the terminal shows in the right half of a wide character: the left half's glyph.
inline constexpr char32_t rightHalf = 0xFFFFFFFF;
inline constexpr Look rightHalfLook{rightHalf, 0, 0, false, false, false, 1};

class Emulator {
  public:
    Emulator(int rows, int columns);
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(std::string_view bytes);
    // What the terminal has answered to the bytes fed so far (reports), once.
    std::string answers();
    Look look(int row, int column) const; // 0-based
    int cursorRow() const;
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }
    bool alternateScreen() const { return alternate_; }
    std::string text() const; // the grid as UTF-8 lines

    bool cursorVisible_ = true;
    bool alternate_ = false;

  private:
    ::VTerm* vt_;
    ::VTermScreen* screen_;
    int rows_, columns_;
};

// Code page 437 as the PC's ROM font shows it, one character per code (0 a blank, 255 the
// no-break space), and the ASCII stand-in of each code for a terminal without UTF-8: tables of
// the tests' own, the first checked against iconv in cp437_test.cpp.
extern const char32_t pcGlyphs[256];
extern const char asciiGlyphs[257];

// How video memory cell (code, attribute) should look on a terminal with these capabilities.
Look expected(std::uint8_t code, std::uint8_t attribute, const Caps& caps);

// Compares the emulator's grid with rows x columns cells of video memory; empty when they agree,
// else a readable account of the first differences and both screens.
std::string compare(const Emulator& e, const std::uint8_t* video, int rows, int columns,
                    const Caps& caps);

// Video memory as text rows, each followed by a row of attribute bytes in hex.
std::string dump(const std::uint8_t* video, int rows, int columns);

} // namespace pctext::terminal::test
