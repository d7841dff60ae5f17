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
//
// The first call of any routine that addresses cells (PUTTEXT, FILLRECT, PAINTRCT, DRAWBOX,
// SAVERECT, RESTRECT) detects the display adapter, once per run; the column count is asked of the
// BIOS on every call. On the colour graphics adapter every store (and every word a region save
// reads) waits for the start of a fresh horizontal retrace, with interrupts masked only from the
// retrace start to the store; on every other adapter stores are made at once.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pctext {

// ---- Windows ------------------------------------------------------------------------------------

// Opens (action > 0), closes (action 0) or only draws (action < 0) a window in slot 1-10, or, with
// windowNumber 0, an automatically numbered window (a stack). See the implementation notes below
// the declarations for the choices made where the behaviour is open.
void WINDOMGR(const std::int16_t& windowNumber, const std::int16_t& action,
              const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              const std::int16_t& colour, std::int16_t& frameStyle, const std::int16_t& shadow);
// The same with a constant frame style: the lowering of 10-14 is then not written back.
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

// Clears rows topRow..bottomRow, columns leftColumn..rightColumn to blanks in `colour`; with the
// keep-attribute value only the characters become blanks. Row and column counts are taken modulo
// 256, so a rectangle of 1 to 255 rows and columns is served.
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
// draws every border cell as character s. The frame is drawn in `colour`, or with the
// keep-attribute value as characters only; the cells inside are not touched. Draws nothing when the
// inner width or height (rightColumn - leftColumn - 1, bottomRow - topRow - 1) is below 1.
void DRAWBOX(const std::int16_t& topRow, const std::int16_t& leftColumn,
             const std::int16_t& bottomRow, const std::int16_t& rightColumn,
             const std::int16_t& frameStyle, const std::int16_t& colour);

// ---- Region save and restore --------------------------------------------------------------------

// Number of cells of the rectangle: ((bottomRow - topRow + 1) mod 256) x
// ((rightColumn - leftColumn + 1) mod 256).
std::uint16_t RECTSIZE(const std::int16_t& topRow, const std::int16_t& leftColumn,
                       const std::int16_t& bottomRow, const std::int16_t& rightColumn);
// Copies the rectangle's cells row by row into `buffer`, one element per cell (character in the low
// byte, attribute in the high byte); a cell off the visible screen is saved as 0. Only as many
// cells as `buffer` holds are moved; the rest of the rectangle is not read, and elements past
// RECTSIZE are not written.
void SAVERECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              std::span<std::int16_t> buffer);
// Lays the elements of `buffer` onto the rectangle's cells row by row, from the first element,
// whatever rectangle they were saved from. Only as many cells as `buffer` holds are written; the
// rest of the rectangle is left as it is.
void RESTRECT(const std::int16_t& topRow, const std::int16_t& leftColumn,
              const std::int16_t& bottomRow, const std::int16_t& rightColumn,
              std::span<const std::int16_t> buffer);

// ---- Keyboard, tone and pause --------------------------------------------------------------------

// Empties the keyboard buffer, waits for the next key and returns its character code (1-255), or
// minus its scan code for a key without one (F1 -59, Up -72, ...).
std::int16_t GETKEY();
// Sounds the PC speaker at `frequency` Hz (read as unsigned; below 37 nothing sounds) for `ticks`
// clock ticks and returns when the tone has ended.
void SPKTONE(const std::int16_t& frequency, const std::int16_t& ticks);
// Waits for `ticks` changes of the clock tick counter (none for 0 or less).
void TICKWAIT(const std::int16_t& ticks);

// ---- Text helpers -------------------------------------------------------------------------------

// `s` without its trailing blanks (codes 32 and 0).
std::string TRIMEND(const std::string& s);
// -1 when `s` is empty or holds only codes 32 and 0, else 0.
std::int16_t ISBLANK(const std::string& s);
// The 1-based position of the first character of `s`, at or after `start`, that occurs in `set`;
// 0 when there is none.
std::int16_t FINDANY(const std::int16_t& start, const std::string& s, const std::string& set);

// ---- Error stop ---------------------------------------------------------------------------------

// The console services stop the program on a bad argument with one of these messages:
// "Illegal function call", "Subscript out of range", "Out of memory". The default stop gives the
// terminal back, writes the message on standard error and exits with status 3. A handler installed
// here runs instead; it should not return (it may throw: the exception passes through the
// routine). If it returns, the default stop follows. Returns the previous handler (nullptr: the
// default).
using StopHandler = void (*)(const char* message);
StopHandler setStopHandler(StopHandler handler);

} // namespace pctext
