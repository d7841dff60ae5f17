// pctext/pctext.hpp: the routines a host program calls.
//
// Every argument passes by reference. An argument a routine writes back is a non-const
// reference; every other one is a const reference, so a literal may be passed. Integers are
// 16-bit; strings hold code page 437 bytes. Rows and columns count from 1 at the top left.
//
// Colour attribute: one byte, foreground in bits 0-3, background in bits 4-6, blink in bit 7. Only
// the low byte of a colour argument counts. The keep-attribute value 255 (or -1) makes PUTTEXT,
// FILLRECT and DRAWBOX write characters only.
//
// Arguments off the screen: the primitives compute counts and offsets exactly as on the PC
// (8-bit row and column counts, a one-byte row stride, 16-bit offsets that wrap within the video
// segment) and then skip, with no store and no retrace wait, every cell that lies outside the
// visible screen (the rows x columns cells from offset 0 of the segment). A region save stores 0
// for such a cell. Nothing ever touches memory outside the video segment.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pctext {

// ---- Windows ------------------------------------------------------------------------------------

// Opens (action > 0), closes (action 0) or only draws (action < 0) a window in slot 1-10, or, with
// windowNumber 0, an automatically numbered window (a stack: an automatic open raises the counter
// and uses it as the slot, an automatic close uses it and then lowers it).
//
// The window is rows topRow..bottomRow, columns leftColumn..rightColumn; with a non-zero `shadow`
// the saved rectangle grows by one row below and two columns to the right. An open saves that
// rectangle into the slot's save buffer (RECTSIZE + 1 elements, the last one spare) and stores it
// in the slot's row of the window table, then draws; a close puts the cells back and frees the
// buffer; a draw-only call saves nothing and touches no state. Drawing: frameStyle 10-14 is first
// lowered by 10 in the caller's variable (the only argument written back, and only when drawing);
// below 0 nothing is drawn; otherwise the shadow (PAINTRCT with attribute 8) when asked for, the
// window cleared in `colour` (FILLRECT), and for a style above 0 the frame (DRAWBOX). A close with
// topRow, leftColumn and the grown bottom row and right column all non-zero restores into that
// rectangle; otherwise into the one stored at the open. The window table is created by the first
// call of any kind. A windowNumber outside 0-10 with action >= 0 is refused silently.
//
// Behaviour chosen where the routine's rules leave it open:
// - A close of a slot that is not open restores nothing; the counter step of an automatic close
//   still happens.
// - A close whose rectangle holds more cells than were saved restores only the saved cells (never
//   the spare element), from the start of that rectangle row by row, and leaves its other cells.
// - An automatic open while ten automatic windows are open is refused but still raises the
//   counter; its paired automatic close lowers it again and restores nothing. Pairs of automatic
//   opens and closes thus stay in step past the limit: eleven opens and eleven closes leave the
//   counter at 0 with slots 10 to 1 restored, and automatic windows work again afterwards.
// - Windows and shadows reaching past the screen are neither clipped nor refused: their cells are
//   addressed and skipped as the region and rectangle routines do, so an open and its close still
//   give back the screen exactly.
// - A save buffer that cannot be had stops the program with "Out of memory".
void WINDOMGR(const std::int16_t& windowNumber, const std::int16_t& action,
              const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& colour, std::int16_t& frameStyle, const std::int16_t& shadow);
// The same with a constant frame style: the lowering of 10-14 then reaches no caller's variable.
void WINDOMGR(const std::int16_t& windowNumber, const std::int16_t& action,
              const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& colour, std::int16_t&& frameStyle, const std::int16_t& shadow);

// ---- Message prompt -----------------------------------------------------------------------------

// Shows `text` (cut to 75 characters in the caller's variable) on the bottom row or rows, sounds a
// tone, waits for Enter and puts the screen and the cursor back.
void MESSAGE(std::string& text, const std::int16_t& colour);
// The same with a constant text: the cut is not written back.
void MESSAGE(std::string&& text, const std::int16_t& colour);

// ---- Field editor -------------------------------------------------------------------------------

// Edits one line of text in place at the cursor; writes back the edited `text` and the ending
// `key` (13 for Enter and Tab, or the two-character form of an exit key).
void ALPHA(const std::int16_t& maxLength, const std::int16_t& displayWidth, std::string& key,
           std::string& text, const std::string& exitKeys, const std::int16_t& colour,
           const std::string& allowedChars, const std::int16_t& exitAtEdges,
           const std::int16_t& masked);

// ---- Colours ------------------------------------------------------------------------------------

// Splits an attribute into a foreground number (0-15, plus 16 when blinking) and a background
// number (0-7), written into `foreground` and `background`. Bits above bit 7 are ignored.
void ATTRSPLT(const std::int16_t& attribute, std::int16_t& foreground, std::int16_t& background);
// Joins a foreground number (bits 0-3 the colour, bit 4 blink) and a background number (bits 0-2)
// into an attribute byte, 0-255.
std::int16_t ATTRJOIN(const std::int16_t& foreground, const std::int16_t& background);

// ---- String output ----------------------------------------------------------------------------

// Writes the bytes of `text` into consecutive cells from (row, column) in the attribute `colour`,
// without interpreting control codes and without moving the cursor. A text running past the end
// of a row goes on at column 1 of the next row; its cells past the visible screen are skipped.
void PUTTEXT(const std::string& text, const std::int16_t& row, const std::int16_t& column,
             const std::int16_t& colour);

// ---- Rectangles ---------------------------------------------------------------------------------

// Clears rows topRow..bottomRow, columns leftColumn..rightColumn to blanks in `colour`.
void FILLRECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& colour);
// Sets the attribute of every cell of the rectangle to the low byte of `attribute` (255 included);
// characters stay.
void PAINTRCT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& attribute);
// Draws a frame on the border cells of the rectangle: style 1 single, 2 double, 3 double
// horizontal and single vertical, 4 single horizontal and double vertical; any other low byte s
// draws every border cell as character s. Draws nothing when the inner width or height
// (rightColumn - leftColumn - 1, bottomRow - topRow - 1) is below 1.
void DRAWBOX(const std::int16_t& topRow, const std::int16_t& leftColumn,
             const std::int16_t& bottomRow, const std::int16_t& rightColumn,
             const std::int16_t& frameStyle, const std::int16_t& colour);

// ---- Region save and restore --------------------------------------------------------------------

// Number of cells of the rectangle: ((bottomRow - topRow + 1) mod 256) x
// ((rightColumn - leftColumn + 1) mod 256).
std::uint16_t RECTSIZE(const std::int16_t& topRow, const std::int16_t& leftColumn,
                       const std::int16_t& bottomRow, const std::int16_t& rightColumn);
// Copies the rectangle's cells row by row into `buffer`, one element per cell. Only as many cells
// as `buffer` holds are moved; the rest of the rectangle is not read.
void SAVERECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              std::span<std::int16_t> buffer);
// Lays the elements of `buffer` onto the rectangle's cells row by row. Only as many cells as
// `buffer` holds are written; the rest of the rectangle is left as it is.
void RESTRECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              std::span<const std::int16_t> buffer);

// ---- Keyboard, tone and pause --------------------------------------------------------------------

// Empties the keyboard buffer (keys typed ahead are dropped), waits for the next key and returns
// its character code (1-255), or minus its scan code for a key without one (F1 -59, F10 -68, Up
// -72, ...); a key word of 0 gives 0. The grey keys of an enhanced keyboard give their keypad
// twins' codes. The wait is the console's one key wait: on the emulated PC the next scripted key
// arrives there (emulator::KeyScriptExhausted when none is left); it takes no clock ticks.
std::int16_t GETKEY();
// Sounds the PC speaker at `frequency` Hz for `ticks` clock ticks and returns when the tone has
// ended. Every call first writes the mode byte 0xB6 to port 0x43; the frequency is read as
// unsigned (-1 is 65535), and below 37 nothing sounds and nothing waits. Otherwise the divisor
// 1190000 / frequency goes to port 0x42 (low byte, then high byte), bits 0 and 1 of port 0x61 are
// set (the other bits kept), TICKWAIT(ticks) runs, and bits 0 and 1 are cleared again, even when
// they were set before the call. Does not wait for the console tone, nor it for this one.
void SPKTONE(const std::int16_t& frequency, const std::int16_t& ticks);
// Waits for `ticks` changes of the low byte of the clock tick counter (none for 0 or less): on a
// running clock between ticks - 1 and ticks ticks, on the emulated PC's virtual clock exactly
// `ticks`.
void TICKWAIT(const std::int16_t& ticks);

// ---- Text helpers -------------------------------------------------------------------------------

// `s` without its trailing blanks (codes 32 and 0); leading and inner blanks stay.
std::string TRIMEND(const std::string& s);
// -1 when `s` is empty or holds only codes 32 and 0, else 0.
std::int16_t ISBLANK(const std::string& s);
// The 1-based position of the first character of `s`, at or after `start`, that occurs in `set`
// (compared by code, no case folding); 0 when there is none, when `start` is below 1 or past the
// end, or when `s` or `set` is empty.
std::int16_t FINDANY(const std::int16_t& start, const std::string& s, const std::string& set);

// ---- Error stop ---------------------------------------------------------------------------------

// The console services stop the program on a bad argument with one of these messages:
// "Illegal function call", "Subscript out of range", "Out of memory". Storage that cannot be had
// is always "Out of memory", never an exception of its own, and an element outside an array's
// bounds is "Subscript out of range". The default stop gives the terminal back, writes the message
// and a newline on standard error and exits with status 3. A handler installed here runs instead;
// it should not return (it may throw: the exception passes through the routine). If it returns,
// the default stop follows. Returns the previous handler (nullptr: the default).
using StopHandler = void (*)(const char* message);
StopHandler setStopHandler(StopHandler handler);

} // namespace pctext
